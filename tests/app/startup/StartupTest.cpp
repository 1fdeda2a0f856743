// The start sequence for real on a fresh temporary data folder: the desktop's
// road, a fresh and an existing install, two starts and one log, a failing
// step that stops the rest, and the loading-scene road of the Mac desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ServiceStartup.h"
#include "app/StartGame.h"
#include "app/config.h"
#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/libs/persistent/Connection.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/GlobalSwitch.h"
#include "app/model/User.h"
#include "app/net/Request.h"
#include "app/utilities/qvLog.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "support/EngineFixture.h"

namespace {

class StartupTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    level_ = config::QVLOG_LEVEL;
    config::QVLOG_LEVEL = 3;
    engine::FileUtils::getInstance()->addSearchPath(PALACE_RES_DIR);
    ConfigManager::getInstance().reset();
    forgetRun();
  }
  void TearDown() override {
    forgetRun();
    qv::log::close();
    config::QVLOG_LEVEL = level_;
    ConfigManager::getInstance().reset();
    EngineTest::TearDown();
  }
  // What a process exit would drop between two starts.
  void forgetRun() {
    persistent::closeAllConnections();
    Request::setHandler(nullptr);
    CurUser.reset();
    if (GlobalSwitch::memKV()) GlobalSwitch::clearMem();
    GlobalSwitch::setPermKV(nullptr);
    GlobalSwitch::setMemKV(nullptr);
    quenlo::resetForTests();
  }
  std::string logText() const {
    std::ifstream in(std::filesystem::path(tmp_.path()) / "qvlog.txt", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  int level_ = 0;
};

TEST_F(StartupTest, FreshInstallTakesTheDesktopRoadToTheLightMainScene) {
  auto scene = startup::startGame();
  ASSERT_EQ(scene, "sMainEasy2");
  EXPECT_TRUE(startup::isNewlyInstalled());
  ASSERT_NE(Request::getHandler(), nullptr);
  ASSERT_NE(CurUser, nullptr);
  EXPECT_GE(CurUser->getId(), 0);
  EXPECT_TRUE(CurUser->isGuankaUnlocked(101004014)) << "the tutorial mode is always open";
  EXPECT_EQ(CurUser->countForItemid(101016001), 1);
  EXPECT_EQ(CurUser->countForItemid(101015001), 1);
  EXPECT_EQ(GlobalSwitch::get(startup::kForumEnabled), false);
  EXPECT_EQ(GlobalSwitch::get(startup::kOldEndingEnabled), false);
  EXPECT_EQ(GlobalSwitch::get(startup::kAchievementEnabled), false);
  EXPECT_EQ(GlobalSwitch::get(startup::kEnableShowCardnameInGame), true);
  EXPECT_EQ(GlobalSwitch::get(kvq::KEFFECT_EXT), "m4a");
  EXPECT_FALSE(CurUser->isLoggedIn()) << "the desktop SDK stand-in logs nobody in";
  EXPECT_NE(logText().find("main - start game at:"), std::string::npos);
}

TEST_F(StartupTest, SecondStartResumesKeepsTheStoredChoiceAndLeavesOneLog) {
  ASSERT_TRUE(startup::startGame());
  const long long firstId = CurUser->getId();
  GlobalSwitch::set(startup::kMainSceneWhich, nlohmann::json{{"scene", "sMainEasy"}});
  GlobalSwitch::set(startup::kAchievementEnabled, true);
  qv::log::info("first run marker");
  forgetRun();

  auto scene = startup::startGame();
  ASSERT_EQ(scene, "sMainEasy");
  EXPECT_FALSE(startup::isNewlyInstalled());
  EXPECT_EQ(CurUser->getId(), firstId) << "resumed, not registered again";
  EXPECT_EQ(GlobalSwitch::get(startup::kAchievementEnabled), true) << "an existing install keeps its settings";
  EXPECT_EQ(CurUser->countForItemid(101016001), 1) << "default items stay at one";
  const std::string log = logText();
  EXPECT_EQ(log.find("first run marker"), std::string::npos);
  EXPECT_NE(log.find("main - start game at:"), std::string::npos);
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(tmp_.path()))
    if (e.path().filename().string().rfind("qvlog", 0) == 0) ++files;
  EXPECT_EQ(files, 1u);
}

TEST_F(StartupTest, AFailingStepStopsTheRestAndNamesNoScene) {
  // A file where the database folder should be: the folder cannot be made.
  std::ofstream(std::filesystem::path(tmp_.path()) / "wdata") << "in the way";
  auto scene = startup::startGame();
  EXPECT_FALSE(scene.has_value());
  EXPECT_EQ(Request::getHandler(), nullptr);
  EXPECT_EQ(CurUser, nullptr);
  EXPECT_EQ(GlobalSwitch::memKV(), nullptr) << "the settings store was never given its layers";
}

TEST_F(StartupTest, MacDesktopLeavesTheLoadingWorkToTheLoadingScene) {
  engine::platform::setCurrent(engine::platform::Kind::Mac);
  auto scene = startup::startGame();
  ASSERT_EQ(scene, "sLoadGame");
  EXPECT_EQ(Request::getHandler(), nullptr);
  EXPECT_EQ(CurUser, nullptr);
  EXPECT_EQ(GlobalSwitch::get(startup::kEnableShowCardnameInGame), true);
  EXPECT_EQ(startup::getMainSceneWhich(), "sMainEasy2");
}

}  // namespace
