/*
 * Starts the game in a fresh folder with hand-made steps and checks their order, the log they
 * leave, the stop on an error and the settings that come back after a second start. The fixture
 * points process-wide state (writable path, log level, settings layers) at the test's own folder
 * and puts it back afterwards, so each test begins without another's files. A last test, outside
 * the fixture, checks how config derives a version number, a resolution policy and the database
 * encryption flag.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/db/GlobalSwitch.h"
#include "app/db/PermKV.h"
#include "app/db/dbManager.h"
#include "app/gameMain.h"
#include "app/utilities/qvLog.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"

namespace {

namespace fs = std::filesystem;

class GameMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("gamemain_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The name is the same on each run, so a run that died before TearDown may have left files
    // here; they would show up as old log lines or settings.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::FileUtils::getInstance()->setWritablePath(dir_.string());
    config::QVLOG_LEVEL = 3;
  }
  void TearDown() override {
    config::QVLOG_LEVEL = 0;
    // The log file lies inside dir_, so it is closed before the folder is removed.
    qv::log::close();
    // The settings test lends a MemKV from its own stack, which is gone by now, so the pointer
    // must be dropped before a later test reads through it.
    GlobalSwitch::setMemKV(nullptr);
    GlobalSwitch::setPermKV(nullptr);
    engine::FileUtils::getInstance()->reset();
    fs::remove_all(dir_);
  }
  std::vector<std::string> logLines() {
    std::ifstream in(dir_ / "qvlog.txt");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  fs::path dir_;
};

TEST_F(GameMainTest, TwoStartsLeaveOneLogWithOnlyTheSecondRunsLines) {
  std::vector<std::string> order;
  gameMain::Steps steps;
  steps.serviceLoads = [&] { order.push_back("loads"); };
  steps.serviceStartSteps = [&] {
    order.push_back("start steps");
    // Logs how far the sequence has come: 2 in the first start and 5 in the second (three steps,
    // then two more). The final 5 below therefore proves that the remaining line is the second
    // run's.
    qv::log::info("run", order.size());
  };
  steps.runApp = [&] { order.push_back("app"); };
  ASSERT_TRUE(gameMain::start(steps));
  ASSERT_TRUE(gameMain::start(steps));
  EXPECT_EQ(order, (std::vector<std::string>{"loads", "start steps", "app", "loads", "start steps", "app"}));
  auto lines = logLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("main - start game at:"), std::string::npos);
  EXPECT_TRUE(lines[1].ends_with("[\"run\",5]")) << lines[1];
  // Added once, in order, however often the game starts.
  EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), (std::vector<std::string>{"res/", "splash/"}));
}

TEST_F(GameMainTest, AnErrorInAStepSkipsEveryLaterStep) {
  bool appCreated = false;
  gameMain::Steps steps;
  // serviceLoads stays empty here; the error that comes out is still this one, so an unset step is
  // passed over.
  steps.serviceStartSteps = [] { throw std::runtime_error("database failed"); };
  steps.runApp = [&] { appCreated = true; };
  EXPECT_FALSE(gameMain::start(steps));
  EXPECT_FALSE(appCreated);
  EXPECT_EQ(gameMain::lastError(), "database failed");
}

TEST_F(GameMainTest, ALogThatCannotBeOpenedStopsTheProgramBeforeTheSequence) {
  fs::create_directories(dir_ / "qvlog.txt");  // a folder in the file's place
  bool ran = false;
  gameMain::Steps steps;
  steps.serviceStartSteps = [&] { ran = true; };
  EXPECT_FALSE(gameMain::start(steps));
  EXPECT_FALSE(ran);
}

TEST_F(GameMainTest, SettingsTravelThroughTheDatabaseAcrossARestart) {
  gameMain::Steps steps;
  MemKV mem;
  steps.serviceStartSteps = [&] {
    ASSERT_TRUE(dbManager::init());
    GlobalSwitch::setMemKV(&mem);
    GlobalSwitch::setPermKV(&PermKV::layer());
    GlobalSwitch::loadFromDb();
  };
  ASSERT_TRUE(gameMain::start(steps));
  GlobalSwitch::set("kMainSceneWhich", {{"scene", "sMainEasy2"}});
  GlobalSwitch::set("music_is_on", false);
  GlobalSwitch::set("steps", 12);
  GlobalSwitch::set("ratio", 0.5);
  GlobalSwitch::set("effect_ext", "m4a");
  GlobalSwitch::setMem("WhichMain", "sMainEasy2");
  GlobalSwitch::set("gone", 1);
  GlobalSwitch::set("gone");
  // Stands for the end of the process: what loadFromDb brings back in the second start can only
  // come from the permanent layer.
  mem.clear();
  ASSERT_TRUE(gameMain::start(steps));
  EXPECT_EQ(GlobalSwitch::get("kMainSceneWhich")["scene"], "sMainEasy2");
  // The defaults differ from the stored values, so a setting that was lost would show.
  EXPECT_EQ(GlobalSwitch::get("music_is_on", true), false);
  EXPECT_EQ(GlobalSwitch::get<int>("steps", 0), 12);
  EXPECT_EQ(GlobalSwitch::get<double>("ratio", 0), 0.5);
  EXPECT_EQ(GlobalSwitch::get<std::string>("effect_ext", ""), "m4a");
  // setMem writes to memory only, and set without a value removes the key; both read as null after
  // the restart.
  EXPECT_TRUE(GlobalSwitch::get("WhichMain").is_null());
  EXPECT_TRUE(GlobalSwitch::get("gone").is_null());
}

TEST(ConfigTest, ClientVersionsAndFlags) {
  struct Case {
    const char* text;
    long version;
  };
  // The number is a leading 1, then two digits each for up to three parts, then 00: "2.1.7" gives
  // 1 02 01 07 00. Absent parts count as zero; empty text, an empty part, a letter or a fourth
  // part gives -1.
  for (const auto& c : std::vector<Case>{{"3.2", 103020000},
                                         {"2.1.7", 102010700},
                                         {"2.0.17", 102001700},
                                         {"4", 104000000},
                                         {"", -1},
                                         {"1.x", -1},
                                         {"1.2.3.4", -1},
                                         {"1..2", -1}})
    EXPECT_EQ(config::clientVersion(c.text), c.version) << c.text;
  EXPECT_EQ(config::clientVersion(config::QV_BUILD_VERSION), config::QV_CLIENT_VERSION);
  EXPECT_EQ(config::clientVersion(config::QV_BUILD_VERSION_ANDROID), config::QV_CLIENT_VERSION_ANDROID);
  EXPECT_EQ(config::clientVersion(config::QV_BUILD_VERSION_IOS), config::QV_CLIENT_VERSION_IOS);
  // Height over width is about 1.78, 2.22 and 1.33 in these cases; only the tallest screen is
  // fitted by width.
  EXPECT_EQ(config::resolutionPolicyFor(720, 1280), config::ResolutionPolicy::FixedHeight);
  EXPECT_EQ(config::resolutionPolicyFor(1080, 2400), config::ResolutionPolicy::FixedWidth);
  EXPECT_EQ(config::resolutionPolicyFor(1536, 2048), config::ResolutionPolicy::FixedHeight);
  engine::platform::reset();
  EXPECT_FALSE(config::isSqliteEncrypted());
  engine::platform::setCurrent(engine::platform::Kind::Android);
  EXPECT_TRUE(config::isSqliteEncrypted());
  engine::platform::setCurrent(engine::platform::Kind::Mac);
  EXPECT_FALSE(config::isSqliteEncrypted());
  // The platform is process-wide, so it is put back for the tests that follow.
  engine::platform::reset();
}

}  // namespace
