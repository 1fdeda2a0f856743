// The in-level dialogs in a running swipe game: the level menu from the
// settings button, every restart confirmed, the replay lottery after a game
// over, and the god killer in the item bar. Each dialog is opened, closed,
// and the game goes on.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/QVView.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/boards/mGame.h"
#include "app/model/game/GameConf.h"
#include "app/model/player/User.h"
#include "app/model/rules/godKillerRules.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/views/layers/uiKillGodTip.h"
#include "app/views/layers/uiLevelMenu.h"
#include "app/views/layers/uiLotteryOnReplay.h"
#include "app/views/layers/uiLotteryPicked.h"
#include "app/views/layers/uiReplayConfirm.h"
#include "app/views/plugins/levelMenuLinks.h"
#include "app/views/plugins/pluginGodKiller.h"
#include "app/views/scenes/play/GameSceneLinks.h"
#include "app/views/scenes/play/sGame.h"
#include "app/views/scenes/play/uiGame.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "support/RequestTestSupport.h"
#include "support/SavedGameLayout.h"

namespace {

using nlohmann::json;

// Drives a running swipe game by taps and ticks and reads the outcome back from the node tree, the
// board grid, the player's gold and the recorded events. A test enters a level with a saved board,
// taps nodes by name, lets time pass until a dialog has opened or closed, then checks that the
// board still answers. Entering comes first, because lookups by name search the running scene. The
// scene links are shared by the whole process, so they are put back before and after each test.
class GameSceneDialogsTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    registerPlayer();
    GameSceneLinks::resetAll();
    levelMenuLinks::install();
  }
  void TearDown() override {
    // The scene is left and the view released while the request world still stands; the base
    // TearDown comes last for that reason.
    leaveScene();
    scene.reset();
    // A test may unlink the lottery, and the links are static, so without this reset the next test
    // would start with the changed link.
    GameSceneLinks::resetAll();
    levelMenuLinks::install();
    RequestWorld::TearDown();
  }
  json saved(int mode, const std::vector<std::vector<int>>& keys, long long score = 0) {
    return testsupport::savedGame(mode, keys, score);
  }
  // Starts the level of a mode, optionally on a stored board. The save goes in before the view is
  // created, under the level id 101004000 + mode, so mode 0 uses 101004000. The mode needs a level
  // row, as its data is read straight away.
  sGame& enter(int mode, std::optional<json> savedGame = std::nullopt) {
    if (savedGame) Request::saveGameDataNM(101004000 + mode, *savedGame);
    auto row = jxUtils::guankaConf(mode);
    scene = QVView::create<sGame>(nullptr, std::string("sGame"), json{{"conf", row->data()}});
    runScene(scene->wrapScene());
    tick(0.f);
    tick(0.5f);
    return *scene;
  }
  engine::Node* find(const std::string& name) const {
    return engine::Director::getInstance()->getRunningScene()->findDescendantByName(name);
  }
  void tap(engine::Vec2 p) {
    // The empty tick gives the scene a frame before the touch, so nodes added since the last tick
    // have had an update. Began and ended share one touch id, and the next tap takes a new one.
    tick(0.f);
    auto& d = director().getEventDispatcher();
    d.handleTouchBegan(++touch_, p);
    d.handleTouchEnded(touch_, p);
  }
  void tapNode(const engine::Node* n) {
    // A failed assertion leaves this helper but not the calling test, which runs on without the
    // tap.
    ASSERT_NE(n, nullptr);
    const engine::Size s = n->getContentSize();
    tap(n->convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  // Returns the payloads of one event name in the order received. Tests clear `seen` just before
  // the action they measure, so that index 0 is the first event of that action.
  std::vector<json> seenOf(const std::string& name) const {
    std::vector<json> out;
    for (const auto& s : seen)
      if (s.name == name) out.push_back(s.payload);
    return out;
  }
  int tilesOnBoard(sGame& s) {
    int n = 0;
    s.game->grid->traverse([&](int, int, const TilePtr& t) { n += t ? 1 : 0; });
    return n;
  }

  std::shared_ptr<sGame> scene;
  int touch_ = 0;
};

TEST_F(GameSceneDialogsTest, TheSettingsButtonOpensTheMenuWhoseRestartAsksFirstAndKeepPlayingChangesNothing) {
  // Three tiles and an empty cell with score 28: both numbers are compared again after the
  // cancelled restart.
  auto& s = enter(0, saved(0, {{1, 2, 3, 0}}, 28));
  tapNode(find("btnSettings"));
  auto* menu = dynamic_cast<uiLevelMenu*>(find("uiLevelMenu"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getLocalZOrder(), levelMenuLinks::kDialogZOrder);
  // Waits out the menu's pop-in before tapping its button; the same 0.4 s is given to the
  // confirmation below.
  tick(0.4f);
  tapNode(menu->button("btnReplay"));
  tick(0.4f);
  EXPECT_EQ(find("uiLevelMenu"), nullptr) << "the menu closes";
  auto* confirm = dynamic_cast<uiReplayConfirm*>(find("uiReplayConfirm"));
  ASSERT_NE(confirm, nullptr);
  tapNode(confirm->btnHoldon());
  tick(0.3f);
  EXPECT_EQ(find("uiReplayConfirm"), nullptr);
  EXPECT_EQ(s.game->score, 28) << "the game goes on unchanged";
  EXPECT_EQ(tilesOnBoard(s), 3);
  s.onSwipe("l", std::nullopt);
  tick(0.5f);
  EXPECT_FALSE(s.pause);

  // Restart from the menu never offers the lottery.
  tapNode(find("btnSettings"));
  tick(0.4f);
  tapNode(dynamic_cast<uiLevelMenu*>(find("uiLevelMenu"))->button("btnReplay"));
  tick(0.4f);
  tapNode(dynamic_cast<uiReplayConfirm*>(find("uiReplayConfirm"))->btnReplay());
  tick(0.3f);
  EXPECT_EQ(find("uiLotteryOnReplay"), nullptr);
  EXPECT_EQ(find("uiReplayConfirm"), nullptr);
  EXPECT_EQ(s.game->score, 0) << "a new game";
}

TEST_F(GameSceneDialogsTest, ARestartAfterGameOverIsConfirmedThenDrawnFromTheBoxAndStartsWithTheDrawnCharacter) {
  listen("MakeDaojuUsable");
  // Makes the draw repeatable. The checks below accept whichever key from 1 to 3 comes out, so
  // they do not depend on this seed's result.
  engine::random::seed(3);
  auto& s = enter(0, saved(0, {{1, 1, 2, 0}, {3, 0, 0, 0}}, 12));
  // This reason string is what leads to the lottery; the menu's restart in the test above ends
  // without one.
  s.onReplay("gameover_replay");
  auto* confirm = dynamic_cast<uiReplayConfirm*>(find("uiReplayConfirm"));
  ASSERT_NE(confirm, nullptr) << "a restart from the game-over dialog asks too";
  tick(0.4f);
  tapNode(confirm->btnReplay());
  auto* box = dynamic_cast<uiLotteryOnReplay*>(find("uiLotteryOnReplay"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(s.game->score, 12) << "nothing resets before the draw";
  // The box goes through timed stages: 0.31 s for its entrance, 0.51 s for the characters to fly
  // in and arm it, 0.61 s until it takes a tap, then 1.1 s for the shakes before the card appears.
  // Shortening a step makes the next check or tap come too early.
  tick(0.31f);
  EXPECT_NE(box->findDescendantByName("flower_6"), nullptr);
  tick(0.51f);
  ASSERT_TRUE(box->isArmed()) << "armed once the characters have flown in";
  // The highest key on the saved board is 3, which also bounds the drawn key.
  EXPECT_EQ(box->maxkey(), 3);
  // The board's own sprites stay hidden once their characters have flown to the box.
  for (auto* sprite : s.uiGame_->getAllChars()) EXPECT_FALSE(sprite->isVisible());
  tick(0.61f);
  tapNode(box->box());
  tick(1.1f);
  ASSERT_NE(box->card(), nullptr);
  const int key = box->drawnKey();
  EXPECT_GE(key, 1);
  EXPECT_LE(key, 3);
  // Cleared before the start button is tapped, so the first payload checked below belongs to the
  // new game and not to the earlier entry.
  seen.clear();
  tick(0.3f);
  tapNode(box->card()->btnStart());
  tick(0.5f);
  EXPECT_EQ(find("uiLotteryOnReplay"), nullptr) << "dismissed";
  auto usable = seenOf("MakeDaojuUsable");
  ASSERT_GE(usable.size(), 3u);
  EXPECT_EQ(usable[0], (json{{"usable", false}, {"itemid", kvq::ITEMID_HM}}));
  // The drawn character is on the new board and its score counted.
  bool found = false;
  // Empty cells come as null tiles, so the tile is tested before its key is read.
  s.game->grid->traverse([&](int, int, const TilePtr& t) { found = found || (t && t->key() == key); });
  EXPECT_TRUE(found);
  EXPECT_GT(s.game->score, 0) << "the drawn character's score counts";
  // The game goes on.
  s.onSwipe("r", std::nullopt);
  tick(0.5f);
  EXPECT_FALSE(s.pause);
}

TEST_F(GameSceneDialogsTest, WithoutTheLotteryLinkedEveryRestartTakesThePlainRoad) {
  GameSceneLinks::setReplayLottery(nullptr);
  auto& s = enter(0, saved(0, {{1, 2, 0, 0}}, 6));
  // The same reason as in the lottery test, so the missing link alone makes the difference: the
  // score is 0 right after the tap, with no draw in between.
  s.onReplay("gameover_replay");
  tick(0.4f);
  tapNode(dynamic_cast<uiReplayConfirm*>(find("uiReplayConfirm"))->btnReplay());
  EXPECT_EQ(find("uiLotteryOnReplay"), nullptr);
  EXPECT_EQ(s.game->score, 0);
}

TEST_F(GameSceneDialogsTest, TheGodKillerPaysTheGodsInReadingOrderAfterItsConfirmation) {
  listen("MakeDaojuUsable");
  // The gold row is in place before the level is entered, and the god tiles are those of key 11.
  setTable("client_config/godkiller.json",
           json::array({{{"id", 101011000}, {"gamemode", 0}, {"god1", 20}, {"god2", 35}, {"god3", 50}}}));
  auto& s = enter(0, saved(0, {{0, 11, 0, 0}, {11, 1, 0, 0}}, 0));
  auto* button = find("btnGodKiller");
  ASSERT_NE(button, nullptr) << "mode 0's item bar has the killer";
  EXPECT_NE(find("btnGodKillerHelp"), nullptr);
  auto* killer = s.component<pluginGodKiller>();
  ASSERT_NE(killer, nullptr);
  const auto row = godKillerRules::goldRow(0);
  ASSERT_NE(row, nullptr);
  // The first god met pays god1 and the second god2: 20 + 35 = 55. With two gods on the board,
  // god3 is not used.
  const long long expected = 20 + 35;
  EXPECT_EQ(killer->countGold(), expected);
  const long long gold = CurUser->gold();
  tapNode(button);
  auto* tip = dynamic_cast<uiKillGodTip*>(find("uiKillGodTip"));
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->gold(), expected);
  seen.clear();
  tapNode(tip->layout()->findDescendantByName("btnConfirm"));
  EXPECT_EQ(find("uiKillGodTip"), nullptr);
  EXPECT_EQ(CurUser->gold(), gold + expected);
  // One event for each of the two gods removed; the tile of key 1 is the one left on the board.
  EXPECT_EQ(seenOf("MakeDaojuUsable").size(), 2u);
  EXPECT_EQ(seenOf("MakeDaojuUsable")[0], (json{{"usable", false}, {"itemid", kvq::ITEMID_HM}}));
  EXPECT_EQ(tilesOnBoard(s), 1);
  tick(0.5f);
  // The help opens over the scene and closes on a tap.
  tapNode(find("btnGodKillerHelp"));
  ASSERT_NE(find("uiGodKillerHelp"), nullptr);
  tap({20, 20});
  EXPECT_EQ(find("uiGodKillerHelp"), nullptr);
  s.onSwipe("l", std::nullopt);
  tick(0.5f);
  EXPECT_FALSE(s.pause);
}

// No god tile, or gods but no gold row for the mode: the toast and nothing
// else.
TEST_F(GameSceneDialogsTest, NoGodOnTheBoardOrNoGoldRowToastsAndOpensNothing) {
  auto& s = enter(0, saved(0, {{11, 2, 0, 0}}, 0));
  // The table is emptied after the level has been entered. The board does hold a god, so a count
  // of 0 shows that the row is looked up when the gold is counted.
  setTable("client_config/godkiller.json", json::array());
  EXPECT_EQ(s.component<pluginGodKiller>()->countGold(), 0);
  const long long gold = CurUser->gold();
  tapNode(find("btnGodKiller"));
  EXPECT_EQ(find("uiKillGodTip"), nullptr);
  EXPECT_EQ(CurUser->gold(), gold);
  auto* scene0 = engine::Director::getInstance()->getRunningScene();
  bool toast = false;
  // A std::function because the lambda calls itself through its captured name. It searches the
  // whole running scene, so the check does not depend on which node the toast hangs from.
  std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
    if (auto* l = dynamic_cast<engine::Label*>(n); l && l->getString() == pluginGodKiller::kNoGodToast) toast = true;
    for (const auto& c : n->getChildren()) walk(c.get());
  };
  walk(scene0);
  EXPECT_TRUE(toast);
  // Calls the kill directly, past the button and its confirmation: without a row it pays 0 and
  // leaves both tiles.
  EXPECT_EQ(s.component<pluginGodKiller>()->kill(), 0);
  EXPECT_EQ(tilesOnBoard(s), 2) << "no gold row removes nothing";
}

}  // namespace
