// The loading scene: its timeline to the tenth of a second under tick(dt) on
// the simulator's and Android's roads (splashes), the required login that
// succeeds, fails or never answers, the settings and clothes it leaves, and
// the what's-new tip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/User.h"
#include "app/model/player/mPlayer.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/net/Request.h"
#include "app/utilities/cloudKV.h"
#include "app/views/layers/newVersionTip.h"
#include "app/views/scenes/meta/sLoadGame.h"
#include "app/views/scenes/meta/sLoadGameSteps.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "support/RequestTestSupport.h"

namespace {

// Runs the loading scene against a login made of counters and kept callbacks. A test sets
// needLogin_ before start(), answers through pendingOk_ or pendingFail_ when it likes, and moves
// the clock with until().
class LoadGame : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    engine::FileUtils::getInstance()->addSearchPath(PALACE_RES_DIR);
    // Mac takes the simulator's road, where loading starts without splashes; the splash test
    // switches to Android itself.
    engine::platform::setCurrent(engine::platform::Kind::Mac);
    app_ = std::make_unique<AppBase>();
    login_.needToLogin = [this] { return needLogin_; };
    // Neither callback is called here, so the login stays unanswered until the test calls one of
    // the two.
    login_.loginSync = [this](std::function<void()> ok, std::function<void()> fail) {
      pendingOk_ = std::move(ok);
      pendingFail_ = std::move(fail);
    };
    login_.init = [this] { ++backgroundLogins_; };
    login_.watchForRelogin = [this] { ++watches_; };
    sLoadGame::setLogin(login_);
  }
  void TearDown() override {
    // The login's functions capture this fixture, so they are taken out of the scene class before
    // the fixture goes. The director then drops its scenes while the app that entered them still
    // exists.
    sLoadGame::setLogin(std::nullopt);
    director().reset();
    app_.reset();
    engine::platform::reset();
    RequestWorld::TearDown();
  }
  // Enters the loading scene as the first scene after a new install (the
  // start-up's own steps done).
  sLoadGame* start(bool newInstall = true) {
    mPlayer::init();
    // With false no main style is stored, and the scene has to fall back to its own choice.
    if (newInstall) mPlayerSettings::setMainScene("sMainEasy2");
    view_ = app_->enterSceneWithOptionsDirectly("sLoadGame");
    tick(0);
    // Time counts from here, after the scene has been entered, so every until() is measured from
    // entry.
    elapsed_ = 0;
    return dynamic_cast<sLoadGame*>(view_.get());
  }
  // Moves time on to t seconds after entry in frames of 1/60 s.
  void until(double t) {
    constexpr double kFrame = 1.0 / 60;
    // The half frame makes the loop stop at the frame nearest to t despite rounding: until(0.05)
    // ticks three times. t is absolute, so a time already reached ticks nothing.
    while (elapsed_ + kFrame / 2 < t) {
      tick(static_cast<float>(kFrame));
      elapsed_ += kFrame;
    }
  }
  std::string running() { return director().getRunningScene()->getName(); }
  std::string text(sLoadGame* s) { return s->lblInfo()->getString(); }

  std::unique_ptr<AppBase> app_;
  std::shared_ptr<QVView> view_;
  sLoadGame::Login login_;
  bool needLogin_ = false;
  std::function<void()> pendingOk_, pendingFail_;
  int backgroundLogins_ = 0;
  int watches_ = 0;
  double elapsed_ = 0;
};

TEST_F(LoadGame, TheSimulatorRoadLoadsInNineTenthsAndEntersTheChosenStyleAtOneSecond) {
  auto* s = start();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(running(), "sLoadGame");
  EXPECT_EQ(backgroundLogins_, 1) << "the login runs in the background";
  EXPECT_EQ(watches_, 0);
  ASSERT_NE(CurUser, nullptr) << "registered at once";
  std::vector<int> percents;
  for (int k = 1; k <= 9; ++k) {
    // Step 1 is looked at by 0.05 s and step 9 by 0.85 s, half a tenth away from either neighbour,
    // so a frame of rounding cannot change the count.
    until(0.1 * (k - 1) + 0.05);  // the middle of the tenth in which step k runs
    EXPECT_EQ(s->stepsRun(), k) << "at " << elapsed_;
    if (k <= 2) {
      EXPECT_EQ(text(s), "正在加载..");
    }
    // rfind with position 0 matches only at the start of the text. stoi then stops at the percent
    // sign, so 加载30% gives 30.
    if (text(s).rfind("加载", 0) == 0 && text(s) != "正在加载..")
      percents.push_back(std::stoi(text(s).substr(std::string("加载").size())));
  }
  EXPECT_EQ(text(s), "加载100%");
  ASSERT_FALSE(percents.empty());
  // The first two samples still show the plain text, so the first number is read at step 3, and
  // either value is accepted there.
  EXPECT_TRUE(percents.front() == 20 || percents.front() == 30) << percents.front();
  for (std::size_t i = 1; i < percents.size(); ++i) EXPECT_GE(percents[i], percents[i - 1]);
  // The samples at 0.95 and 1.05 enclose the change of scene at one second.
  until(0.95);
  EXPECT_EQ(running(), "sLoadGame");
  until(1.05);
  EXPECT_EQ(running(), "sMainEasy2");

  // What the road leaves: settings switched off, the extension, level records
  // with the newcomer open, the default clothes worn.
  EXPECT_FALSE(mPlayerSettings::isForumEnabled());
  EXPECT_FALSE(mPlayerSettings::isOldEndingEnabled());
  EXPECT_FALSE(mPlayerSettings::isAchievementEnabled());
  EXPECT_EQ(GlobalSwitch::get(kvq::KEFFECT_EXT), "m4a");
  EXPECT_TRUE(GlobalSwitch::get("pluginUM::umMarkFirstTimeEnterGame").get<bool>());
  EXPECT_TRUE(CurUser->isGuankaUnlocked(101004014));
  const auto slots = cloudKV::getInstance().get(kvq::kHuanzhuangSlots, nlohmann::json::object());
  // The default 0 turns a slot that was not filled into a failed comparison.
  EXPECT_EQ(slots.value("101016", 0LL), 101016001);
  EXPECT_EQ(slots.value("101015", 0LL), 101015001);
}

TEST_F(LoadGame, ASecondRunKeepsOtherHairReopensTheTutorialAndEntersTheRichStyleWhenNoneIsStored) {
  // The player exists before start(), which makes this a second run. The state set up next is what
  // the load must change (mode 14 locked, achievements on) or keep (the other hair in slot
  // 101016).
  registerPlayer();
  bool ok = false;
  Request::unlockGamemode(14, false, [&](const Request::Response&) { ok = true; }, {});
  ASSERT_TRUE(ok);
  cloudKV::getInstance().set(kvq::kHuanzhuangSlots, {{"101016", 101016002}});
  mPlayerSettings::enableAchievement(true);
  auto* s = start(false);
  EXPECT_FALSE(GlobalSwitch::get("pluginUM::umMarkFirstTimeEnterGame").get<bool>());
  until(1.05);
  // start(false) stored no style, so the rich one is entered.
  EXPECT_EQ(running(), "sMainEasy");
  (void)s;
  EXPECT_TRUE(CurUser->isGuankaUnlocked(101004014));
  EXPECT_FALSE(mPlayerSettings::isAchievementEnabled());
  const auto slots = cloudKV::getInstance().get(kvq::kHuanzhuangSlots, nlohmann::json::object());
  EXPECT_EQ(slots.value("101016", 0LL), 101016002);
  EXPECT_EQ(slots.value("101015", 0LL), 101015001);
  // The default hair is still given to the player, though the slot keeps the other one.
  EXPECT_EQ(CurUser->countForItemid(101016001), 1);
}

// Splashes are looked for by number from 1 on. With images 1 and 3 the search ends at the missing
// 2, so one is shown.
TEST_F(LoadGame, AndroidShowsEachSplashForASecondAndStopsAtTheFirstMissingNumber) {
  struct Case {
    std::vector<int> images;
    int shown;  // splashes shown, one second each
  };
  const Case cases[] = {{{1, 2, 3}, 3}, {{}, 0}, {{1, 3}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.images.size());
    // The image counts 3, 0 and 2 differ, so each case has a directory of its own.
    const std::string dir = "splash" + std::to_string(c.images.size()) + "/";
    for (int n : c.images) writePng(dir + "splash_" + std::to_string(n) + ".png", 72, 128, {200, 30, 30, 255});
    // Replaces the whole list, so the splashes of the case before can no longer be found.
    engine::FileUtils::getInstance()->setSearchPaths({tmp_.file(dir), PALACE_RES_DIR});
    engine::platform::setCurrent(engine::platform::Kind::Android);
    auto* s = start();
    for (int k = 1; k <= c.shown; ++k) {
      // The middle of the k-th second, while splash k is on screen and k + 1 is next.
      until(k - 0.5);
      ASSERT_NE(s->splashOnScreen(), nullptr) << k;
      EXPECT_EQ(s->nextSplash(), k + 1);
      // The picture is 72 wide and must fill the 720 of the screen, a scale of 10.
      EXPECT_FLOAT_EQ(s->splashOnScreen()->getScaleX() * 72, 720);
      EXPECT_EQ(s->stepsRun(), 0);
    }
    // Without a splash the load still waits one second; otherwise it begins when the last splash
    // ends, at 3 for three images.
    const double goOn = c.shown == 0 ? 1.0 : c.shown;
    until(goOn - 0.05);
    EXPECT_EQ(s->stepsRun(), 0);
    EXPECT_EQ(text(s), "正在加载");
    until(goOn + 0.05);
    EXPECT_EQ(s->splashOnScreen(), nullptr);
    EXPECT_EQ(s->stepsRun(), 1);
    EXPECT_EQ(GlobalSwitch::get(kvq::KEFFECT_EXT), "aac");
    // From here the load takes one second, as on the simulator's road.
    until(goOn + 1.05);
    EXPECT_EQ(running(), "sMainEasy2");
    // Next case from a clean slate.
    director().end();
    tick(0);
    Request::setHandler(nullptr);
    CurUser.reset();
  }
}

TEST_F(LoadGame, ARequiredLoginIsWaitedForUntilItSucceeds) {
  // Set before start(), because the scene asks on entry whether a login is needed.
  needLogin_ = true;
  auto* s = start();
  ASSERT_TRUE(pendingOk_);
  // Five seconds lie within the wait's limit, so no step may have run yet.
  until(5);
  EXPECT_TRUE(s->waitingForLogin());
  EXPECT_EQ(s->stepsRun(), 0);
  EXPECT_EQ(text(s), "正在加载");
  pendingOk_();
  EXPECT_EQ(watches_, 1);
  EXPECT_EQ(text(s), "正在加载..");
  // The login has just been made, so none is started in the background.
  EXPECT_EQ(backgroundLogins_, 0);
  // The load's one second counts from the answer, not from entry.
  until(5 + 1.05);
  EXPECT_EQ(running(), "sMainEasy2");
}

TEST_F(LoadGame, ARequiredLoginThatFailsOrNeverAnswersGoesOnWithTheReloginWatch) {
  // Fails at once.
  needLogin_ = true;
  auto* s = start();
  // Called before any time has passed, so the load runs as if no login had been needed and enters
  // at one second.
  pendingFail_();
  EXPECT_EQ(watches_, 1);
  EXPECT_FALSE(s->waitingForLogin());
  until(1.05);
  EXPECT_EQ(running(), "sMainEasy2");
  director().end();
  tick(0);
  Request::setHandler(nullptr);
  CurUser.reset();

  // Never answers: the wait ends after its limit, then the normal load.
  watches_ = 0;
  s = start();
  // Taken from the scene's own constant, so the test follows a changed limit.
  const double limit = sLoadGameSteps::kLoginWait;
  until(limit - 0.05);
  EXPECT_TRUE(s->waitingForLogin());
  EXPECT_EQ(watches_, 0);
  until(limit + 0.05);
  EXPECT_FALSE(s->waitingForLogin());
  EXPECT_EQ(watches_, 1);
  EXPECT_EQ(s->stepsRun(), 1);
  // An answer that comes late only records the login: nothing starts twice.
  pendingOk_();
  EXPECT_EQ(watches_, 1);
  until(limit + 1.05);
  EXPECT_EQ(running(), "sMainEasy2");
}

TEST_F(LoadGame, TheSoundsPreloadedDependOnANewInstall) {
  // A new install preloads the newcomer's sound alone; the ends of the longer list fix its order.
  EXPECT_EQ(sLoadGame::audiosToPreload(true), (std::vector<std::string>{"yindao_xinxiugong"}));
  const auto second = sLoadGame::audiosToPreload(false);
  EXPECT_EQ(second.size(), 14u);
  EXPECT_EQ(second.front(), "yindao_jingrengong");
  EXPECT_EQ(second.back(), "intro_davuduzi");
}

TEST_F(LoadGame, TheWhatsNewTipShowsOncePerBuildVersionOnAndroidAndTheSimulator) {
  // The tip is added to the running scene, so there has to be one.
  runScene();
  const std::string key = newVersionTip::shownKey();
  // The key carries the build's version, so a new version has a fresh mark and can show its tip
  // once.
  EXPECT_EQ(key, "newVersionTip:2.0.17");
  // This build's Android version names no tip: nothing shown, nothing written.
  EXPECT_EQ(newVersionTip::showIfAny(), nullptr);
  EXPECT_TRUE(GlobalSwitch::get(key).is_null());
  // Neither Android nor the simulator: nothing.
  engine::platform::setCurrent(engine::platform::Kind::IPhone);
  EXPECT_EQ(newVersionTip::showIfAny("2.0.15.6"), nullptr);
  EXPECT_TRUE(GlobalSwitch::get(key).is_null());
  // A matching build on Android: once.
  engine::platform::setCurrent(engine::platform::Kind::Android);
  newVersionTip::Tip tip{"2.0.15.6", "标题", {std::string("一"), std::nullopt, std::string("三")}};
  // Called directly because no tip is listed for this build. It writes the shown mark itself,
  // which is why showIfAny returns nothing afterwards.
  engine::Node* shown = newVersionTip::_showTipAndroid(tip);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(GlobalSwitch::get(key), true);
  EXPECT_EQ(newVersionTip::showIfAny("2.0.15.6"), nullptr) << "shown already";
  // The lines wrap at 500; the missing line shows empty.
  std::vector<std::string> texts;
  std::function<void(engine::Node*)> collect = [&](engine::Node* n) {
    if (auto* l = dynamic_cast<engine::Label*>(n)) texts.push_back(l->getString());
    for (const auto& c : n->getChildren()) collect(c.get());
  };
  collect(shown);
  // The walk goes through children in order: the three lines come first, with the missing one as
  // an empty string, and the title last.
  EXPECT_EQ(texts, (std::vector<std::string>{"一", "", "三", "标题"}));
  // A tap anywhere, on the text too, removes it.
  tick(0);
  auto& d = director().getEventDispatcher();
  d.handleTouchBegan(3, {360, 640});
  // The same touch id and point as the start, in the middle of the screen where the text lies.
  d.handleTouchEnded(3, {360, 640});
  EXPECT_EQ(director().getRunningScene()->getChildByName("newVersionTip"), nullptr);
}

}  // namespace
