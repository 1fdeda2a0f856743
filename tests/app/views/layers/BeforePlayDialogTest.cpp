// The pre-game dialog, built off screen.
#include <gtest/gtest.h>

#include "DialogWorld.h"
#include <fstream>
#include <sstream>

#include "app/config.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiBeforePlayNm.h"
#include "app/views/plugins/pluginAudio.h"

namespace {

// Gives the level rows unlock texts of a known length: five parts separated by $ for all but mode
// 0, which gets a single one. The panel heights checked below depend on these texts, so changing
// them changes the expected numbers.
class BeforePlayDialogTest : public dialogtest::DialogWorld {
 protected:
  void SetUp() override {
    DialogWorld::SetUp();
    auto tables = requesttest::defaultTables();
    auto& rows = tables["client_config/guankaIOS.json"];
    for (auto& row : rows) row["charUnlockedDesc"] = "一$二$三$四$五";
    rows[1]["charUnlockedDesc"] = "独一行";  // mode 0
    setTable("client_config/guankaIOS.json", rows);
  }
  std::shared_ptr<uiBeforePlayNm> open(int mode, bool inGuide = false) {
    auto row = jxUtils::guankaConf(mode);
    auto d = uiBeforePlayNm::create({{"scenename", "sGame"}, {"conf", row->data()}, {"isInGuide", inGuide}});
    qv::ui::addToCenter(d, scene_);
    d->show();
    // A step of zero length lets the dialog start without any of its opening time passing; the
    // animation test relies on finding the panels still at scale 0.
    tick(0.f);
    return d;
  }
};

TEST_F(BeforePlayDialogTest, LinesAndHeightsByMode) {
  // Mode 0: one unlock line; collection, score, next level (2 and 3 locked), rank.
  auto d = open(0);
  // One unlock line gives 140 here and the tutorial's five give 300 below, which fits 40 for each
  // further line.
  EXPECT_FLOAT_EQ(d->topPanel()->getContentSize().height, 140);
  EXPECT_FLOAT_EQ(d->bottomPanel()->getContentSize().height, 430);
  EXPECT_NE(d->findDescendantByName("collectionBar"), nullptr);
  ASSERT_NE(d->findDescendantByName("lblNextUnlock"), nullptr);
  // Nothing has been scored yet, so the whole 1500 points remain.
  EXPECT_EQ(textOf(d->findDescendantByName("lblNextUnlock")), "距离解锁名meizhuang还有1500分");
  EXPECT_EQ(textOf(d->findDescendantByName("lblIntro")), "关卡简介:intro");
  EXPECT_EQ(textOf(d->findDescendantByName("lblCnName")), "名davuduzi");

  // The tutorial: intro, collection and start only, no rank request.
  auto t = open(kvq::GAMEMODE_XINXIU);
  EXPECT_FLOAT_EQ(t->topPanel()->getContentSize().height, 300);
  EXPECT_FLOAT_EQ(t->bottomPanel()->getContentSize().height, 350);
  EXPECT_NE(t->findDescendantByName("collectionBar"), nullptr);
  EXPECT_EQ(t->findDescendantByName("lblCurScore"), nullptr);
  EXPECT_EQ(t->findDescendantByName("lblNextUnlock"), nullptr);
  EXPECT_EQ(t->rankLine(), nullptr);

  // A tower floor: no collection line; with every next level unlocked (the
  // empress included) no points line either.
  Request::unlockGamemode(7, true);
  auto m = open(kvq::GAMEMODE_MOSHEN_DAVUDUZI);
  EXPECT_EQ(m->findDescendantByName("collectionBar"), nullptr);
  EXPECT_EQ(m->findDescendantByName("lblNextUnlock"), nullptr);
  EXPECT_FLOAT_EQ(m->bottomPanel()->getContentSize().height, 350);
}

TEST_F(BeforePlayDialogTest, ScoreLineWithAndWithoutASavedGame) {
  auto d = open(0);
  EXPECT_EQ(textOf(d->findDescendantByName("lblCurScore")), "--");
  EXPECT_EQ(textOf(d->findDescendantByName("lblBestScore")), "0");
  // The saved game carries a best of 800 and a current score of 512, and the dialog shows them on
  // separate lines.
  Request::saveGameDataNM(101004000, game(800, 512));
  auto e = open(0);
  EXPECT_EQ(textOf(e->findDescendantByName("lblCurScore")), "512");
  EXPECT_EQ(textOf(e->findDescendantByName("lblBestScore")), "800");
  // The distance is counted from the current score and not from the best: 1500 - 512 = 988.
  EXPECT_EQ(textOf(e->findDescendantByName("lblNextUnlock")), "距离解锁名meizhuang还有988分");
  // The saved game dropped: the record's best still shows.
  Request::saveGameDataNM(101004000, nullptr);
  auto f = open(0);
  EXPECT_EQ(textOf(f->findDescendantByName("lblCurScore")), "--");
  EXPECT_EQ(textOf(f->findDescendantByName("lblBestScore")), "800");
}

// A cached rank is shown as soon as the dialog is built. Without one the line holds dots until the
// update event brings the number, so the dialog has to listen for as long as it is open and stop
// when it closes.
TEST_F(BeforePlayDialogTest, RankFromTheCacheOrTheEventWhileTheDialogLives) {
  cacheRank("davuduzi_zongbang", 5);
  auto d = open(0);
  EXPECT_EQ(textOf(d->rankLine()), "后宫排名：5");
  auto e = open(2);
  EXPECT_EQ(textOf(e->rankLine()), "后宫排名：...");
  InfoManager::getInstance().events()->dispatchEvent(InfoManager::kRankUpdated, 9);
  EXPECT_EQ(textOf(e->rankLine()), "后宫排名：9");
  e->onClose();
  InfoManager::getInstance().events()->dispatchEvent(InfoManager::kRankUpdated, 1);  // reaches no one
  // Closing the second dialog took its listener away; the first dialog is still open and keeps the
  // one that is left. A listener that outlived its dialog would raise this count.
  EXPECT_EQ(InfoManager::getInstance().events()->listenerCount(InfoManager::kRankUpdated), 1);
}

TEST_F(BeforePlayDialogTest, PopInThenPanelTapsKeepItAndTheBackgroundClosesIt) {
  auto d = open(0);
  int started = 0;
  d->setCallback([&] { ++started; });
  EXPECT_FLOAT_EQ(d->topPanel()->getScale(), 0.f);
  EXPECT_FALSE(d->findDescendantByName("topFlower")->isVisible());
  tick(0.2f);
  // The panel grows past its full size, to 1.1 at 0.2 s, and settles at 1 afterwards. The fan is
  // visible by 0.45 s, and at 0.75 s everything stands at its final scale.
  EXPECT_NEAR(d->topPanel()->getScale(), 1.1f, 1e-3);
  tick(0.25f);
  EXPECT_TRUE(d->findDescendantByName("topFan")->isVisible());
  tick(0.05f, 6);
  EXPECT_FLOAT_EQ(d->topPanel()->getScale(), 1.f);
  EXPECT_FLOAT_EQ(d->bottomPanel()->getScale(), 1.f);
  EXPECT_NEAR(d->findDescendantByName("topFlower")->getScale(), 1.f, 1e-3);

  tap(centre(d->topPanel()));
  EXPECT_EQ(d->getParent(), scene_);
  // The position is read once, before the first tap, and used for both. The second tap must not
  // start the game again.
  const engine::Vec2 start = centre(d->findDescendantByName("btnStart"));
  tap(start);
  tap(start);
  EXPECT_EQ(started, 1);
  // A point in the corner of the screen, clear of both panels, so the tap lands on the background.
  tap({10, 1270});
  EXPECT_EQ(d->getParent(), nullptr);
}

TEST_F(BeforePlayDialogTest, NoIntroVoiceWhileAGuideRuns) {
  const int level = config::QVLOG_LEVEL;
  // The test reads the log file to learn whether a voice was tried, so the level is opened up to
  // debug and the log is written to the temporary folder.
  config::QVLOG_LEVEL = qv::log::kDebug;
  qv::log::open(tmp_.path());
  auto logText = [] {
    std::ifstream in(qv::log::filePath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  // The test package has no voices: an attempt to play one leaves a warning.
  pluginAudio::forgetNotedEffects();
  // The silent case has to run first: the log only grows, and a warning left by the other dialog
  // would still be found in it.
  open(0, true);
  EXPECT_EQ(logText().find("pluginAudio::effect not exists!"), std::string::npos);
  open(0, false);
  EXPECT_NE(logText().find("pluginAudio::effect not exists!"), std::string::npos);
  qv::log::close();
  // The level is a global setting, and the tests that follow would inherit debug.
  config::QVLOG_LEVEL = level;
}

}  // namespace
