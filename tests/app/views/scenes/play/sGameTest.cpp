// The swipe scene off screen: what it builds, the input gate, the unlock
// test and its celebrations, game over, replay, a saved game that fails to
// load, name cards and the heads-up's hiding.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/QVView.h"
#include "app/components/ui/UIQueue.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/boards/mGame.h"
#include "app/model/game/GameConf.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/model/rules/GameSceneRules.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/views/kit/qvGestures.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/layers/uiGameOverNm.h"
#include "app/views/scenes/play/GameSceneLinks.h"
#include "app/views/scenes/play/sGame.h"
#include "app/views/scenes/play/uiGame.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "support/RequestTestSupport.h"
#include "support/SavedGameLayout.h"

namespace {

using nlohmann::json;

class SwipeSceneTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    registerPlayer();
    GameSceneLinks::resetAll();
    qv::ui::installDialogCloseNotifier();
  }
  void TearDown() override {
    // The scene leaves (saving and reporting) while the player data stands.
    leaveScene();
    scene.reset();
    GameSceneLinks::resetAll();
    RequestWorld::TearDown();
  }

  // A saved game of the mode: rows of keys (0: empty), top row first.
  json saved(int mode, const std::vector<std::vector<int>>& keys, long long score = 0) {
    return testsupport::savedGame(mode, keys, score);
  }

  sGame& enter(int mode, std::optional<json> savedGame = std::nullopt) {
    if (scene) {  // the last scene leaves first: it saves its own game
      leaveScene();
    }
    if (savedGame) Request::saveGameDataNM(101004000 + mode, *savedGame);
    auto row = jxUtils::guankaConf(mode);
    scene = QVView::create<sGame>(nullptr, std::string("sGame"), json{{"conf", row->data()}});
    runScene(scene->wrapScene());
    tick(0.f);
    return *scene;
  }

  engine::Node* find(const std::string& name) const { return scene->findDescendantByName(name); }
  std::string text(const std::string& name) const {
    auto* label = dynamic_cast<engine::Label*>(find(name));
    return label ? label->getString() : "<none>";
  }
  std::vector<json> seenOf(const std::string& name) const {
    std::vector<json> out;
    for (const auto& s : seen)
      if (s.name == name) out.push_back(s.payload);
    return out;
  }

  std::shared_ptr<sGame> scene;
};

TEST_F(SwipeSceneTest, StartBuildsTheBoardTheDetectorAndTheHeadsUp) {
  listen("SetTileScale");
  auto& s = enter(0);
  ASSERT_NE(s.game, nullptr);
  EXPECT_EQ(s.rows, 4);
  EXPECT_FLOAT_EQ(static_cast<float>(s.scale), 0.95f);
  for (const char* name :
       {"uigrid", "ges", "hudStrip", "spScorePanel", "hudBottom", "btnSettings", "levelmenu/fengjing", "lblTip"})
    EXPECT_NE(find(name), nullptr) << name;
  EXPECT_EQ(text("lblscore"), "0");
  EXPECT_EQ(text("lblbestscore"), "0");
  // The board: 140 x 120 cells at 0.95, rows 170 x 0.95 apart, centred at
  // 0.45 of the height; one background per cell.
  EXPECT_NEAR(s.uigrid->getContentSize().width, 4 * 140 * 0.95f, 0.01f);
  EXPECT_NEAR(s.uigrid->getContentSize().height, 4 * 170 * 0.95f, 0.01f);
  EXPECT_FLOAT_EQ(s.uigrid->getPosition().y, 1280 * 0.45f);
  EXPECT_EQ(s.uigrid->findAllByName("cellbg").size(), 16u);
  // The detector: the visible width, 0.7 of its height, on the bottom.
  EXPECT_FLOAT_EQ(s.ges->getContentSize().height, 1280 * 0.7f);
  EXPECT_FLOAT_EQ(s.ges->getPosition().y, 0.f);
  // Every model tile has its sprite.
  int tiles = 0;
  s.game->grid->traverse([&](int x, int y, const TilePtr& t) {
    if (!t) return;
    ++tiles;
    auto* sprite = s.getTileAt({x, y});
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(tileOfSprite(sprite), t);
  });
  EXPECT_GT(tiles, 0);
  ASSERT_EQ(seenOf("SetTileScale").size(), 1u);
  EXPECT_NEAR(seenOf("SetTileScale")[0].get<double>(), 0.95, 1e-6);
  EXPECT_FALSE(s.pause);
}

TEST_F(SwipeSceneTest, ASwipeDuringAnAnimationIsDroppedAndANoMoveSwipeClearsAtOnce) {
  auto& s = enter(0, saved(0, {{1, 1, 0, 0}}));
  s.onSwipe("l", std::nullopt);
  EXPECT_TRUE(s.pause);
  auto merged = s.game->getTileAt({1, 1});
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->key(), 2);
  // A second swipe while the step animates changes nothing.
  const int round = s.game->round();
  s.onSwipe("r", std::nullopt);
  EXPECT_EQ(s.game->round(), round);
  EXPECT_EQ(s.game->getTileAt({1, 1}), merged);
  // The step's first animation to end (the merge, 0.18 s; the new tile's
  // pop-in, 0.24 s) opens the gate.
  tick(0.17f);
  EXPECT_TRUE(s.pause);
  tick(0.02f);
  EXPECT_FALSE(s.pause);
  // A swipe that moves nothing: the model's stepDone opens the gate before
  // move returns.
  auto& t = enter(0, saved(0, {{4, 0, 0, 0}}));
  tick(0.5f);
  for (const char* dir : {"l", "u"}) {
    t.onSwipe(dir, std::nullopt);
    EXPECT_FALSE(t.pause) << dir;
  }
}

TEST_F(SwipeSceneTest, AFullBoardThatMovesNothingInTheTutorialModeStillOpensTheGate) {
  // Keys 1 and 2 in a checkerboard: nothing can move or merge. The tutorial
  // table names no normal tiles, so the model reports the swipe as valid and
  // sends no stepDone; the animator ends the step itself.
  auto& s = enter(14, saved(14, {{1, 2, 1, 2}, {2, 1, 2, 1}, {1, 2, 1, 2}, {2, 1, 2, 1}}));
  tick(0.5f);
  for (const char* dir : {"l", "r", "u", "d"}) {
    s.onSwipe(dir, std::nullopt);
    EXPECT_FALSE(s.pause) << dir;
  }
}

TEST_F(SwipeSceneTest, ASavedGameThatFailsToLoadStartsAFreshBoard) {
  json broken = saved(0, {{1, 2, 3, 4}});
  broken["layout"].push_back({{"x", 2}, {"y", 2}, {"value", "not a tile"}});
  auto& s = enter(0, broken);
  EXPECT_TRUE(s.game->loadFailed());
  tick(0.5f);
  EXPECT_FALSE(s.pause);
  // The board shows what the model holds, nothing of the broken layout.
  int tiles = 0;
  s.game->grid->traverse([&](int x, int y, const TilePtr& t) {
    EXPECT_EQ(tileOfSprite(s.getTileAt({x, y})), t);
    tiles += t != nullptr;
  });
  EXPECT_EQ(static_cast<int>(s.uiGame_->getAllChars().size()), tiles);
  EXPECT_LT(tiles, 4);
}

TEST_F(SwipeSceneTest, GameOverSavesReportsAndTellsTheAchievements) {
  listen(kvq::EVT_GAME_NM_GAMEOVER);
  // A stuck board, saved: the model finds it over as it begins.
  auto& s = enter(0, saved(0, {{1, 2, 1, 2}, {2, 1, 2, 1}, {1, 2, 1, 2}, {2, 1, 2, 1}}, 48));
  ASSERT_EQ(seenOf(kvq::EVT_GAME_NM_GAMEOVER).size(), 1u);
  EXPECT_EQ(seenOf(kvq::EVT_GAME_NM_GAMEOVER)[0][0]["id"], 101004000);
  EXPECT_FALSE(s.anyValidOperation);
  auto row = guankaRow(0);
  EXPECT_FALSE(row["savedNm"].get<std::string>().empty());
  EXPECT_EQ(row["hisBestScoreNm"], 48);
}

TEST_F(SwipeSceneTest, TheGameOverDialogStandsAboveTheBoardAndTakesTheSwipes) {
  listen(kvq::EVT_GAME_NM_GAMEOVER);
  auto& s = enter(0, saved(0, {{1, 2, 1, 2}, {2, 1, 2, 1}, {1, 2, 1, 2}, {2, 1, 2, 1}}, 48));
  tick(0.5f);
  auto dialogs = [&s] {
    int n = 0;
    for (const auto& c : s.getChildren()) n += dynamic_cast<uiGameOverNm*>(c.get()) != nullptr;
    return n;
  };
  ASSERT_EQ(dialogs(), 1);
  EXPECT_NE(dynamic_cast<uiGameOverNm*>(s.getChildren().back().get()), nullptr);  // drawn last, on top
  // A swipe over the board goes to the dialog, not to the detector.
  auto& events = director().getEventDispatcher();
  events.handleTouchBegan(0, {360, 400});
  events.handleTouchMoved(0, {360, 600});
  events.handleTouchEnded(0, {360, 650});
  tick(0.1f);
  EXPECT_EQ(dialogs(), 1);
  EXPECT_EQ(seenOf(kvq::EVT_GAME_NM_GAMEOVER).size(), 1u);
}

TEST_F(SwipeSceneTest, ReplayResetsTheBoardAndTheItemsUsability) {
  listen("MakeDaojuUsable");
  auto& s = enter(0, saved(0, {{1, 2, 3, 0}}, 28));
  tick(0.5f);
  s._onReplay("gameover_replay");
  auto usable = seenOf("MakeDaojuUsable");
  ASSERT_EQ(usable.size(), 3u);
  EXPECT_EQ(usable[0], (json{{"usable", false}, {"itemid", kvq::ITEMID_HM}}));
  EXPECT_EQ(usable[1], (json{{"usable", true}, {"itemid", kvq::ITEMID_JH}}));
  EXPECT_EQ(usable[2], (json{{"usable", true}, {"itemid", kvq::ITEMID_HDH}}));
  EXPECT_EQ(s.maxTile, nullptr);
  EXPECT_EQ(s.game->score, 0);
  tick(0.5f);
  EXPECT_EQ(text("lblscore"), "0");
  // The first valid step makes the undo item usable again.
  seen.clear();
  for (const char* dir : {"l", "u", "r", "d"}) {
    s.onSwipe(dir, std::nullopt);
    tick(0.5f);
  }
  EXPECT_FALSE(seenOf("MakeDaojuUsable").empty());
  EXPECT_EQ(seenOf("MakeDaojuUsable")[0], (json{{"usable", true}, {"itemid", kvq::ITEMID_HM}}));
}

// A celebration that stays until the test closes it.
class StayingCelebration : public GameSceneLinks::UnlockCelebration {
 public:
  std::shared_ptr<engine::Node> node_ = engine::Node::create();
  int shown = 0;
  std::shared_ptr<engine::Node> node() override { return node_; }
  void show() override { ++shown; }
};

TEST_F(SwipeSceneTest, UnlockingByBestScoreOneLevelAtATimeAndNoCelebrationOutsideTheQueue) {
  std::vector<std::shared_ptr<StayingCelebration>> made;
  std::vector<int> modes;
  GameSceneLinks::setUnlockCelebration([&](GameBaseScene&, int mode) {
    modes.push_back(mode);
    made.push_back(std::make_shared<StayingCelebration>());
    return made.back();
  });
  auto& s = enter(0);
  // Mode 0 unlocks modes 2 (2000) and 3 (1500), in that list order.
  struct Case {
    long long score;
    std::optional<int> unlocks;
  };
  for (const Case& c : {Case{1000, std::nullopt}, Case{2100, 2}, Case{2100, 3}, Case{2100, std::nullopt}}) {
    const std::size_t before = modes.size();
    const bool unlocked = s._testIfUnlockNewMode(c.score);
    EXPECT_EQ(unlocked, c.unlocks.has_value()) << c.score;
    if (c.unlocks) {
      ASSERT_EQ(modes.size(), before + 1);
      EXPECT_EQ(modes.back(), *c.unlocks);
      EXPECT_TRUE(CurUser->isGuankaUnlocked(101004000 + *c.unlocks));
    }
  }
  ASSERT_EQ(made.size(), 2u);
  // The first is shown on the scene; the second, dropped by the queue under
  // the same key, never joins the scene.
  EXPECT_EQ(made[0]->shown, 1);
  EXPECT_EQ(made[0]->node_->getParent(), engine::Director::getInstance()->getRunningScene());
  EXPECT_EQ(made[1]->shown, 0);
  EXPECT_EQ(made[1]->node_->getParent(), nullptr);
}

TEST_F(SwipeSceneTest, TheStandInCelebrationLetsTheQueueMoveOn) {
  auto& s = enter(0);
  EXPECT_TRUE(s._testIfUnlockNewMode(1600));
  tick(0.f);
  tick(0.1f);
  auto* queue = s.component<components::UIQueue>();
  ASSERT_NE(queue, nullptr);
  EXPECT_FALSE(queue->isShowing());
  EXPECT_TRUE(s._testIfUnlockNewMode(2100));  // a new celebration is queued and shown
}

TEST_F(SwipeSceneTest, NameCardsHangOnlyWhenThePlayerShowsThem) {
  for (bool on : {false, true}) {
    mPlayerSettings::showNamecardInGame(on);
    auto& s = enter(0, saved(0, {{3, 0, 0, 0}}));
    auto* sprite = s.getTileAt({1, 1});
    ASSERT_NE(sprite, nullptr);
    auto* card = sprite->getChildByName("namecard");
    EXPECT_EQ(card != nullptr, on);
    if (card) {
      EXPECT_EQ(card->getAnchorPoint(), (engine::Vec2{1, 0}));
      EXPECT_EQ(card->getPosition(), (engine::Vec2{0, sprite->getContentSize().height / 2}));
    }
  }
}

TEST_F(SwipeSceneTest, MissingTileArtShowsTheLabelledSquare) {
  auto& s = enter(0, saved(0, {{2, 0, 0, 0}}));
  auto* sprite = s.getTileAt({1, 1});
  ASSERT_NE(sprite, nullptr);
  auto* square = sprite->getChildByName("__missing_image");
  ASSERT_NE(square, nullptr);
  auto* label = dynamic_cast<engine::Label*>(square->findDescendantByName("__missing_image"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "0/2");
}

TEST_F(SwipeSceneTest, TheColdPalaceVariantBuildsItsMovePanelFromTheLayouts) {
  auto& s = enter(0);
  s.setupUIAroundLG();
  for (const char* name : {"xian", "lCurMove", "lBestMove"}) EXPECT_NE(find(name), nullptr) << name;
  s._setCurScore(7);
  s._setBestScore(12);
  auto* cur = dynamic_cast<engine::Label*>(find("lCurMove")->getChildByName("lblscore"));
  ASSERT_NE(cur, nullptr);
  EXPECT_EQ(cur->getString(), "7");
  EXPECT_EQ(dynamic_cast<engine::Label*>(s.lblbestscore)->getString(), "12");

  // The fan with its cat, and the spider on top that says one of its lines.
  for (const char* name : {"shan", "cat", "zhizhuren"}) EXPECT_NE(find(name), nullptr) << name;
  engine::Node* spider = find("zhizhuren");
  const engine::Size size = spider->getContentSize();
  const engine::Vec2 at = spider->convertToWorldSpace({size.width / 2, size.height / 2});
  tick(0);
  director().getEventDispatcher().handleTouchBegan(41, at);
  director().getEventDispatcher().handleTouchEnded(41, at);
  std::vector<std::string> said;
  for (const auto& c : director().getRunningScene()->getChildren())
    if (c->getName() == "Toast")
      for (const auto& l : c->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(l.get())) said.push_back(label->getString());
  ASSERT_EQ(said.size(), 1u);
  const auto& lines = gameSceneRules::spiderLines();
  EXPECT_EQ(lines.size(), 7u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), said[0]), lines.end()) << said[0];
}

TEST_F(SwipeSceneTest, TheSettingsButtonSlidesAwayWhileAnItemIsInUse) {
  auto& s = enter(0);
  auto* button = s.settingsButton();
  ASSERT_NE(button, nullptr);
  const float x0 = button->getPosition().x;
  const float distance =
      button->convertToWorldSpace({button->getContentSize().width, 0}).x + button->getContentSize().width;
  s.onDaojuClicked();
  tick(0.2f);
  EXPECT_GT(button->getPosition().x, x0 - distance);
  tick(0.2f);
  EXPECT_NEAR(button->getPosition().x, x0 - distance, 0.5f);
  s.onDaojuCancelled();
  tick(0.3f);
  EXPECT_NEAR(button->getPosition().x, x0, 0.5f);
}

TEST_F(SwipeSceneTest, AnItemUseCountsAsPlayAndASwapThatLeavesNoMoveEndsTheGame) {
  listen(kvq::EVT_ON_DAOJU_USED);
  listen(kvq::EVT_GAME_NM_GAMEOVER);
  auto& s = enter(0, saved(0, {{1, 2, 1, 2}, {2, 1, 2, 1}, {1, 2, 1, 2}, {2, 1, 2, 0}}));
  seen.clear();
  s.onDaojuReallyUsed(kvq::ITEMID_HDH);
  EXPECT_TRUE(s.anyValidOperation);
  EXPECT_TRUE(seenOf(kvq::EVT_GAME_NM_GAMEOVER).empty());  // a free cell is left
  ASSERT_EQ(seenOf(kvq::EVT_ON_DAOJU_USED).size(), 1u);
  EXPECT_EQ(seenOf(kvq::EVT_ON_DAOJU_USED)[0], kvq::ITEMID_HDH);
  // Fill the last cell by a swipe-free way: the model's own board, then the swap's check.
  s.game->grid->insertTile(GameConf::lookup(0)->makeTile(4, 4, 1));
  s.onDaojuReallyUsed(kvq::ITEMID_JH);
  EXPECT_EQ(seenOf(kvq::EVT_GAME_NM_GAMEOVER).size(), 1u);
}

}  // namespace
