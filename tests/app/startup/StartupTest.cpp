// The game's start for real on a fresh temporary data folder: the desktop's
// road on a fresh and on an existing install, two starts and one log, a
// failing step that stops the rest and leaves no scene, and the loading-scene
// road of the Mac desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppBase.h"
#include "app/config.h"
#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/gameMain.h"
#include "app/installSceneLinks.h"
#include "app/layouts/LayoutLoader.h"
#include "app/libs/bridges/bridgeSupport.h"
#include "app/libs/persistent/Connection.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/ItemBase.h"
#include "app/model/player/User.h"
#include "app/model/player/mAchievements.h"
#include "app/model/player/mPlayer.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/net/Request.h"
#include "app/utilities/AudioHelper.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/cloudKV.h"
#include "app/utilities/playerNotices.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVButton.h"
#include "app/views/kit/gUtils.h"
#include "app/views/layers/Toast.h"
#include "app/views/scenes/BaseScene.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingBackend.h"
#include "support/StartedGame.h"

namespace {

// A full scene of the game's base, to watch what entering one reports.
class sPageProbe : public BaseScene {};
QV_REGISTER_VIEW(sPageProbe)

class StartupTest : public testsupport::StartedGame {};

TEST_F(StartupTest, FreshInstallTakesTheDesktopRoadToTheLightMainScene) {
  auto scene = gameMain::run();
  ASSERT_EQ(scene, "sMainEasy2") << gameMain::lastError();
  EXPECT_EQ(runningSceneName(), "sMainEasy2");
  EXPECT_TRUE(mPlayer::isNewlyInstalled());
  ASSERT_NE(Request::getHandler(), nullptr);
  ASSERT_NE(CurUser, nullptr);
  EXPECT_TRUE(CurUser->isGuankaUnlocked(101004014)) << "the tutorial mode is always open";
  EXPECT_EQ(CurUser->countForItemid(101016001), 1);
  EXPECT_EQ(CurUser->countForItemid(101015001), 1);
  EXPECT_EQ(equipped("101016"), 101016001);
  EXPECT_EQ(equipped("101015"), 101015001);
  EXPECT_FALSE(mPlayerSettings::isForumEnabled());
  EXPECT_FALSE(mPlayerSettings::isOldEndingEnabled());
  EXPECT_FALSE(mPlayerSettings::isAchievementEnabled());
  EXPECT_EQ(uifunc::listenerCount(kvq::EVT_GAME_NM_GAMEOVER), 0) << "achievements started on a new install";
  EXPECT_TRUE(mPlayerSettings::isShowNamecardEnabledInGame());
  EXPECT_EQ(GlobalSwitch::get(kvq::KEFFECT_EXT), "m4a");
  EXPECT_TRUE(AudioHelper::musicon());
  EXPECT_TRUE(AudioHelper::effecton());
  EXPECT_FALSE(CurUser->isLoggedIn()) << "the desktop SDK stand-in logs nobody in";

  // The sequence's order, as the log shows it.
  const std::string log = logText();
  std::size_t at = 0;
  for (const std::string mark :
       {"main - start game at:", "mPlayer::init", "register_or_login", "addGuankas", "migrateData",
        "unlock gamemode\",14", "syncItems", "\"preload\",\"yindao_xinxiugong\"", "\"preload\",\"intro_davuduzi\""}) {
    const auto found = log.find(mark, at);
    ASSERT_NE(found, std::string::npos) << mark << " missing or out of order";
    at = found;
  }
}

// The layers below the views reach them only through links; the game's own
// start installs the real ones, so a purchase's toast reaches the screen.
TEST_F(StartupTest, TheStartInstallsTheLinksThroughWhichTheLowerLayersReachTheViews) {
  playerNotices::install({});
  Request::setAnswerMerger(nullptr);
  layouts::setButtonMaker(nullptr);
  ASSERT_TRUE(gameMain::run()) << gameMain::lastError();
  tick(0);
  engine::Scene* scene = director().getRunningScene();
  ASSERT_NE(scene, nullptr);

  Toast::reset();
  TOAST("购买成功~", 1.f, std::string("shopBuyItem"));
  EXPECT_NE(scene->getChildByName("Toast"), nullptr) << "the toast did not reach the running scene";
  EXPECT_EQ(Toast::curKey(), std::optional<std::string>("shopBuyItem"));

  const std::size_t children = scene->getChildren().size();
  playerNotices::goldTip(50);
  EXPECT_GT(scene->getChildren().size(), children) << "the gold tip did not reach the running scene";

  ASSERT_TRUE(Request::getAnswerMerger());
  auto* merger = Request::getAnswerMerger().target<void (*)(const nlohmann::json&)>();
  ASSERT_NE(merger, nullptr);
  EXPECT_EQ(*merger, &mergeRequestAnswer);

  ASSERT_TRUE(layouts::getButtonMaker());
  auto button = layouts::getButtonMaker()();
  EXPECT_NE(dynamic_cast<QVButton*>(button.get()), nullptr) << "layout buttons are not the game's buttons";
}

// Every link of the one list, emptied first, holds its part once the game
// has started as the program starts it.
TEST_F(StartupTest, TheStartFillsEveryLinkOfTheOneList) {
  for (const auto& row : sceneLinks::rows()) row.clear();
  for (const auto& row : sceneLinks::rows()) ASSERT_FALSE(row.linked()) << row.name << " still holds a part";
  ASSERT_TRUE(gameMain::run()) << gameMain::lastError();
  for (const auto& row : sceneLinks::rows()) EXPECT_TRUE(row.linked()) << row.name << " is left empty by the start";
}

TEST_F(StartupTest, ScenesReportTheirPageViewsToTheAnalyticsBridge) {
  ASSERT_TRUE(gameMain::run()) << gameMain::lastError();
  AppBase app;
  app.enterSceneWithOptionsDirectly("sPageProbe");
  tick(0);
  app.enterSceneWithOptionsDirectly("sPageProbe");
  tick(0);
  const std::string log = logText();
  const auto begun = log.find("\"umeng simulator -\",\"beginLogPageView\"");
  ASSERT_NE(begun, std::string::npos) << "no page view began";
  EXPECT_NE(log.find("\"umeng simulator -\",\"endLogPageView\"", begun), std::string::npos) << "no page view ended";
}

TEST_F(StartupTest, SecondStartResumesKeepsTheStoredChoicesAndLeavesOneLog) {
  ASSERT_TRUE(gameMain::run()) << gameMain::lastError();
  const long long firstId = CurUser->getId();
  mPlayerSettings::setMainScene("sMainEasy");
  mPlayerSettings::enableAchievement(true);
  GlobalSwitch::set("music_is_on", false);
  // The player wears other hair: the default is not put back on.
  cloudKV::getInstance().set(kvq::kHuanzhuangSlots, {{"101016", 101016002}, {"101015", 101015001}});
  qv::log::info("first run marker");
  forgetRun();

  auto scene = gameMain::run();
  ASSERT_EQ(scene, "sMainEasy") << gameMain::lastError();
  EXPECT_EQ(runningSceneName(), "sMainEasy");
  EXPECT_FALSE(mPlayer::isNewlyInstalled());
  EXPECT_EQ(CurUser->getId(), firstId) << "resumed, not registered again";
  EXPECT_TRUE(mPlayerSettings::isAchievementEnabled()) << "an existing install keeps its settings";
  EXPECT_GT(uifunc::listenerCount(kvq::EVT_GAME_NM_GAMEOVER), 0) << "achievements are on, so they started";
  EXPECT_FALSE(AudioHelper::musicon());
  EXPECT_EQ(CurUser->countForItemid(101016001), 1) << "default items stay at one";
  EXPECT_EQ(equipped("101016"), 101016002);
  const std::string log = logText();
  EXPECT_EQ(log.find("first run marker"), std::string::npos);
  EXPECT_NE(log.find("main - start game at:"), std::string::npos);
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(tmp_.path()))
    if (e.path().filename().string().rfind("qvlog", 0) == 0) ++files;
  EXPECT_EQ(files, 1u);
}

TEST_F(StartupTest, AFailingStepStopsTheRestAndCreatesNoScene) {
  // A file where the database folder should be: the folder cannot be made.
  std::ofstream(std::filesystem::path(tmp_.path()) / "wdata") << "in the way";
  auto scene = gameMain::run();
  EXPECT_FALSE(scene.has_value());
  EXPECT_FALSE(gameMain::lastError().empty());
  EXPECT_EQ(runningSceneName(), "");
  EXPECT_EQ(Request::getHandler(), nullptr);
  EXPECT_EQ(CurUser, nullptr);
  EXPECT_EQ(GlobalSwitch::memKV(), nullptr) << "the settings store was never given its layers";
}

TEST_F(StartupTest, MacDesktopLeavesTheLoadingWorkToTheLoadingScene) {
  engine::platform::setCurrent(engine::platform::Kind::Mac);
  auto scene = gameMain::run();
  ASSERT_EQ(scene, "sLoadGame") << gameMain::lastError();
  // The start-up left the player to the loading scene...
  EXPECT_EQ(Request::getHandler(), nullptr);
  EXPECT_EQ(CurUser, nullptr);
  EXPECT_TRUE(mPlayerSettings::isShowNamecardEnabledInGame());
  EXPECT_EQ(mPlayerSettings::getMainSceneWhich(), "sMainEasy2");
  // ...which takes it up as soon as it is shown.
  EXPECT_EQ(runningSceneName(), "sLoadGame");
  EXPECT_NE(Request::getHandler(), nullptr);
  EXPECT_NE(CurUser, nullptr);
}

}  // namespace
