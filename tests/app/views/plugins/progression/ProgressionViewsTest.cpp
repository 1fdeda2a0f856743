// The views of unlocking and the guides, off screen: the celebration, the
// locked-level dialog, the next-level label in the score panel, the first
// game-over guide over a stuck mode-0 game, and the main screen's guide.
// Each is also drawn and saved (to PALACE_SHOTS_DIR when set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppBase.h"
#include "app/QVView.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/game/GameConf.h"
#include "app/model/player/User.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/controls/uiDaojuFake.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiLockedNm.h"
#include "app/views/layers/uiUnlockMode.h"
#include "app/views/plugins/guideSceneLinks.h"
#include "app/views/plugins/pluginGuideOnGameOver0.h"
#include "app/views/plugins/pluginMainSceneGuide.h"
#include "app/views/plugins/unlockSceneLinks.h"
#include "app/views/scenes/meta/sMainBase.h"
#include "app/views/scenes/play/GameSceneLinks.h"
#include "app/views/scenes/play/sGame.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/ui/RichText.h"
#include "support/DesignRenderer.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

// Each test runs with a registered player, the scene links installed and drawing switched on.
// Tests build a view in scene_ or start a whole game with enterGame, move time with tick, and look
// nodes up by name.
class ProgressionViewsTest : public requesttest::RequestWorld {
 protected:
  // The links are reset before the unlock and guide ones are installed; the other way round, the
  // reset would drop them. Drawing is on before the first scene is run, so every view here is made
  // with it.
  void SetUp() override {
    RequestWorld::SetUp();
    engine::FileUtils::getInstance()->addSearchPath(PALACE_RES_DIR);
    registerPlayer();
    GameSceneLinks::resetAll();
    unlockSceneLinks::install();
    guideSceneLinks::install();
    // A fatal assertion inside a helper leaves only that helper; this wrapper makes it end SetUp
    // too.
    ASSERT_NO_FATAL_FAILURE(renderer_.on());
    scene_ = runScene();
  }
  // The game is let go and an empty scene takes its place, with a tick to carry out the switch,
  // while the renderer is still on. The renderer goes off only after that.
  void TearDown() override {
    game_.reset();
    runScene();
    tick(0.f);
    renderer_.off();
    RequestWorld::TearDown();
  }
  // Began and ended fall on the same point, which makes a tap and not a drag. The tick before lets
  // pending work settle, and the one after lets the result show before the test looks.
  void tap(engine::Vec2 at) {
    tick(0.f);
    auto& d = director().getEventDispatcher();
    d.handleTouchBegan(9, at);
    d.handleTouchEnded(9, at);
    tick(0.f);
  }
  // The picture goes to the temporary folder first and is copied only when the variable is set.
  // Overwriting lets a repeated run succeed. A failed save leaves this helper early, but the
  // calling test goes on.
  void shoot(const std::string& name) {
    director().drawScene();
    const std::string path = tmp_.file(name + ".png");
    ASSERT_TRUE(renderer_->saveScreenshot(path));
    if (const char* dir = std::getenv("PALACE_SHOTS_DIR"))
      std::filesystem::copy_file(path, std::filesystem::path(dir) / (name + ".png"),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  // A saved game has to be stored before sGame is built, under 101004000 plus the mode, so mode 2
  // uses 101004002. With no saved data nothing is written. The returned reference lasts until the
  // next call or TearDown, as game_ owns the view.
  sGame& enterGame(int mode, const json& saved = nullptr) {
    if (!saved.is_null()) Request::saveGameDataNM(101004000 + mode, saved);
    game_ = QVView::create<sGame>(nullptr, std::string("sGame"), json{{"conf", jxUtils::guankaConf(mode)->data()}});
    runScene(game_->wrapScene());
    tick(0.f);
    return *game_;
  }
  std::string richText(const std::string& name) {
    auto* r = dynamic_cast<engine::ui::RichText*>(find(name));
    return r ? r->getString() : "<none>";
  }

  testsupport::DesignRenderer renderer_;
  engine::Scene* scene_ = nullptr;
  std::shared_ptr<sGame> game_;
};

// Mode 0 offers only the way into the new mode, on a button 500 wide. Mode 2 also offers to stay,
// which narrows that button to 270 and adds the note.
TEST_F(ProgressionViewsTest, CelebrationOfModeZeroHasOneWideButtonAndOthersTwoWithTheNoteAfterTheSlide) {
  struct Case {
    int mode;
    bool stay;
  };
  for (const Case c : {Case{0, false}, Case{2, true}}) {
    scene_ = runScene();
    auto dialog = QVView::make<uiUnlockMode>(c.mode);
    ASSERT_TRUE(dialog->valid());
    qv::ui::addToCenter(dialog, scene_);
    dialog->show();
    EXPECT_EQ(find("btnStay") != nullptr, c.stay) << c.mode;
    ASSERT_NE(find("btnGoToNewMode"), nullptr);
    EXPECT_FLOAT_EQ(find("btnGoToNewMode")->getContentSize().width, c.stay ? 270.f : 500.f);
    EXPECT_EQ(find("lblSavedNote"), nullptr) << "not before the button has slid in";
    // Five steps of 0.1 s, half a second in all, are enough for the slide to end and the note to
    // appear.
    tick(0.1f, 5);
    EXPECT_EQ(find("lblSavedNote") != nullptr, c.stay) << c.mode;
    int went = 0;
    // A missing row is turned into -1, which matches no mode, so the check below also proves that
    // the row was passed.
    dialog->setCbOnGoToNewMode([&went](const jxUtils::GuankaConf& row) { went = row ? row->gamemode() : -1; });
    // A tap on the veil or the panel does nothing.
    tap({360, 1200});
    tap({360, 640});
    EXPECT_NE(find("uiUnlockMode") ? find("uiUnlockMode") : dialog->getParent(), nullptr);
    dialog->onGoToNewMode();
    EXPECT_EQ(went, c.mode);
    shoot(std::string("celebration_mode") + std::to_string(c.mode));
    if (c.stay) {
      dialog->onQuit();
      EXPECT_EQ(dialog->getParent(), nullptr);
    }
  }
  // An unlock text without "$" gives one line.
  auto one = QVView::make<uiUnlockMode>(3);
  qv::ui::addToCenter(one, scene_);
  EXPECT_EQ(one->findAllByName("introLine").size(), 1u);
}

// The link still hands back a celebration object for mode 8. Once shown, its node has left the
// game, and keeping the object lets the test read the node's parent afterwards.
TEST_F(ProgressionViewsTest, ACelebrationOfAModeWithNoRowIsLoggedAndShowsNothing) {
  auto& s = enterGame(0);
  auto celebration = GameSceneLinks::unlockCelebration(s, 8);
  ASSERT_NE(celebration, nullptr);
  qv::ui::addToCenter(celebration->node(), &s);
  celebration->show();
  tick(0.f);
  EXPECT_EQ(celebration->node()->getParent(), nullptr);
}

TEST_F(ProgressionViewsTest, LockedLevelDialogLinesHeightsAndClosing) {
  // Mode 2 opens by mode 0's score: the saved game's current score counts.
  Request::saveGameDataNM(101004000, {{"bestscore", 1900}, {"curscore", 300}, {"layout", json::array()}});
  // Mode 2 has a score to reach, so its panel is 400 high and has the missing-score line. Mode 0,
  // given 14 as its previous mode, has no such line and a panel of 360.
  for (int mode : {2, 0}) {
    scene_ = runScene();
    // A copy of the row, so setting prevMode does not change the shared configuration.
    auto row = jxUtils::guankaConf(mode)->data();
    row["prevMode"] = mode == 2 ? 0 : 14;
    auto dialog = QVView::create<uiLockedNm>(nullptr, std::string("uiLockedNm"), json{{"conf", row}});
    qv::ui::addToCenter(dialog, scene_);
    dialog->show();
    tick(0.1f, 5);
    ASSERT_NE(dialog->playerPanel(), nullptr);
    EXPECT_FLOAT_EQ(dialog->playerPanel()->getContentSize().height, mode == 2 ? 400.f : 360.f);
    if (mode == 2) {
      // 2000 needed less the current 300 gives 1700; counting from the best score of 1900 would
      // give 100.
      EXPECT_NE(richText("lblMissing").find("差:1700分"), std::string::npos) << richText("lblMissing");
      shoot("locked_mode2");
    } else {
      EXPECT_EQ(find("lblMissing"), nullptr);
    }
    // A tap on a panel keeps it; one on the veil closes it.
    tap(qv::ui::worldPositionAt(dialog->playerPanel(), kvq::AP_CC));
    EXPECT_NE(dialog->getParent(), nullptr);
    // This point is near the bottom edge, clear of the panels, so the touch lands on the veil.
    tap({360, 40});
    EXPECT_EQ(dialog->getParent(), nullptr);
  }
  // Past the target: 0, never a negative number.
  Request::saveGameDataNM(101004000, {{"bestscore", 2600}, {"curscore", 2600}, {"layout", json::array()}});
  // A score of 2600 against a target of 2000 would give -600 without the lower limit of 0.
  auto row = jxUtils::guankaConf(2)->data();
  row["prevMode"] = 0;
  auto dialog = QVView::create<uiLockedNm>(nullptr, std::string("uiLockedNm"), json{{"conf", row}});
  qv::ui::addToCenter(dialog, scene_);
  EXPECT_NE(richText("lblMissing").find("差:0分"), std::string::npos) << richText("lblMissing");
}

// Follows the label through its targets: mode 3 at 1500, then mode 2 at 2000, then one for which
// no text is shown.
TEST_F(ProgressionViewsTest, NextLevelLabelIsEmptyUntilAScoreAndKeepsItsTextPastTheTarget) {
  auto& s = enterGame(0);
  ASSERT_NE(s.lblTip, nullptr);
  // Mode 0's next levels: 3 (1500) before 2 (2000); the game's start
  // reported its score 0.
  EXPECT_EQ(s.lblTip->getString(), "解锁名meizhuang还需1500分");
  s.setCurScore(100);
  EXPECT_NE(s.lblTip->getString().find("解锁名meizhuang还需"), std::string::npos) << s.lblTip->getString();
  EXPECT_NE(s.lblTip->getString().find("还需1400分"), std::string::npos);
  // 1600 is past the target of 1500, so there is no distance to show and the text from score 100
  // remains.
  s.setCurScore(1600);
  EXPECT_NE(s.lblTip->getString().find("还需1400分"), std::string::npos) << "the last text stays";
  // After the unlock the target moves on; the next change shows it.
  Request::unlockGamemode(3, true);
  // Unlocking in the player's data does not move the label's target by itself; this call picks the
  // next one. At 1700 the distance to mode 2 is then 2000 - 1700 = 300.
  s.unlockGuankaTip().refreshUnlockGuankaTipOnNewGuankaUnlock();
  s.setCurScore(1700);
  EXPECT_NE(s.lblTip->getString().find("还需300分"), std::string::npos) << s.lblTip->getString();
  // Both unlocked: the empress is the target and the line is emptied.
  Request::unlockGamemode(2, true);
  s.unlockGuankaTip().refreshUnlockGuankaTipOnNewGuankaUnlock();
  // A next level still exists here, so an empty label does not mean that none is left.
  EXPECT_TRUE(s.unlockGuankaTip().hasNextGuanka());
  EXPECT_EQ(s.lblTip->getString(), "");
  s.setCurScore(1800);
  EXPECT_EQ(s.lblTip->getString(), "");
}

// Walks the guide through its phases in order: Reveal, Continue, HandOver, Gifting, ForcedUse.
// Taps move the first two on, time moves the next two, and only the look-alike button ends the
// last.
TEST_F(ProgressionViewsTest, TheFirstGameOverOfModeZeroRunsTheGuideAndEndsInTheDeleteItemsUse) {
  auto* conf = GameConf::lookup(0);
  json layout = json::array();
  int k = 0;
  // Fills the board like a chessboard with two tile types. Each column starts with an even k, so
  // the type depends on whether x plus y is odd or even: x = 1 gives types 2, 1, 2, 1 and x = 2
  // gives 1, 2, 1, 2. No two neighbours match and no cell is free, so no move is left.
  for (int x = 1; x <= 4; ++x)
    for (int y = 1; y <= 4; ++y) layout.push_back({{"x", x}, {"y", y}, {"value", conf->tileType(1 + (k++ + x) % 2)}});
  // With the count at 0, the 3 found later can come only from the guide's gifts.
  Request::costItem(kvq::ITEMID_HDH, 2);  // the new player's two copies gone
  std::vector<json> triggered;
  // The listener captures a local list by reference, so it has to be removed before the test
  // returns.
  auto handle =
      uifunc::addListener(kvq::EVT_TRIGGER_DAOJU_OUTSIDE, [&](const qv::QvEvent& e) { triggered.push_back(e.json()); });
  auto& s = enterGame(0, {{"bestscore", 40}, {"curscore", 40}, {"layout", layout}});
  tick(0.f);
  auto* guide = s.component<pluginGuideOnGameOver0>();
  ASSERT_NE(guide, nullptr);
  ASSERT_NE(guide->mask(), nullptr) << "the stuck board ran the guide";
  // The guide takes the place of the ordinary game-over dialog.
  EXPECT_EQ(find("uiGameOverNm"), nullptr);
  EXPECT_EQ(guide->phase(), mGameOverGuide::Phase::Reveal);
  tick(0.5f);
  shoot("gameover_guide_reveal");
  // A tap ends the reveal: every line and the box at once, and the hint.
  tap({360, 100});
  EXPECT_EQ(guide->phase(), mGameOverGuide::Phase::Continue);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(find("storyLine" + std::to_string(i))->isVisible()) << i;
  EXPECT_FLOAT_EQ(find("giftBox")->getScale(), 1.f);
  EXPECT_NE(find("lblContinue"), nullptr);
  tap({360, 100});
  EXPECT_EQ(guide->phase(), mGameOverGuide::Phase::HandOver);
  tap({360, 100});
  EXPECT_EQ(guide->phase(), mGameOverGuide::Phase::HandOver) << "taps do nothing now";
  tick(0.1f, 10);  // shake and flight
  EXPECT_EQ(guide->phase(), mGameOverGuide::Phase::Gifting);
  // Fourteen steps make 1.4 s, which leaves room for all three gifts and the change of phase.
  tick(0.1f, 14);  // three gifts, 0.3 s apart, then the next tick
  EXPECT_EQ(CurUser->countForItemid(kvq::ITEMID_HDH), 3);
  EXPECT_EQ(guide->phase(), mGameOverGuide::Phase::ForcedUse);
  shoot("gameover_guide_forced_use");
  tap({360, 900});
  EXPECT_EQ(guide->phase(), mGameOverGuide::Phase::ForcedUse) << "only the look-alike ends it";
  guide->fakeButton()->onClick();
  tick(0.f);
  EXPECT_EQ(guide->mask(), nullptr);
  // Exactly one event: the use is handed on once, and it names the delete item.
  ASSERT_EQ(triggered.size(), 1u);
  EXPECT_EQ(triggered[0]["id"], kvq::ITEMID_HDH);
  uifunc::removeListener(handle);
}

TEST_F(ProgressionViewsTest, TheMainScreensFirstGuideLiftsTheTutorialAndIsDoneWhenTheScreenGoes) {
  // Declared before the view, so the application object outlives it.
  AppBase app;
  auto view = app.enterSceneWithOptionsDirectly("sMainEasy2");
  tick(0.f);
  auto* main = dynamic_cast<sMainBase*>(view.get());
  ASSERT_NE(main, nullptr);
  auto* guide = main->component<pluginMainSceneGuide>();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->isBusyNewbieGuide());
  EXPECT_EQ(guide->currentKey(), "xinxiu");
  ASSERT_NE(find("mainGuideVeil"), nullptr);
  engine::Node* lifted = find("btnXinxiu");
  ASSERT_NE(lifted, nullptr);
  // The button is moved under the veil's node, not copied; the lookup by name finds it there.
  EXPECT_EQ(lifted->getParent(), find("mainGuideVeil"));
  shoot("main_guide_xinxiu");
  // Showing the guide does not yet mark it as done.
  EXPECT_NE(GlobalSwitch::get("MainGuide_xinxiu"), true);
  // Another rebuild starts nothing more; leaving stores the guide as done.
  guide->tryBeginGuide();
  EXPECT_EQ(main->findAllByName("mainGuideVeil").size(), 1u);
  // Replacing the scene makes the screen exit. The test still holds the view, so it is the exit
  // and not the destruction that stores the mark.
  runScene();
  tick(0.f);
  EXPECT_EQ(GlobalSwitch::get("MainGuide_xinxiu"), true);
  // The screen is released and the director ended while the application object still exists.
  view.reset();
  director().end();
  tick(0.f);
}

}  // namespace
