// The tap-group scene off screen: what it builds, the whole step with its
// exact times, dropped taps, replay with batches still queued, an item's
// reset during a batch, the idle tip, game over and the weekly variants.
#include <gtest/gtest.h>

#include "TapSceneFixture.h"
#include "app/configs/kvq.h"
#include "app/model/boards/mGameHedao10.h"
#include "app/views/kit/SpritePool.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/plugins/pluginHedao10Tip.h"
#include "app/views/scenes/play/GameController.h"
#include "app/views/scenes/play/sGameHedao10.h"
#include "engine/Sprite.h"

namespace {

using namespace taptest;

// Keys 1 and 2 in a checkerboard (no pair merges) with a pair of key 3 in
// the two top-left cells.
std::vector<std::vector<int>> pairBoard() {
  std::vector<std::vector<int>> k(5, std::vector<int>(5));
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) k[r][c] = (r + c) % 2 == 0 ? 1 : 2;
  k[0][0] = 3;
  k[0][1] = 3;
  return k;
}

std::vector<std::vector<int>> stuckBoard() {
  auto k = pairBoard();
  k[0][0] = 4;
  return k;
}

class TapGroupSceneTest : public TapSceneWorld {
 protected:
  sGameHedao10& enterWith(const std::vector<std::vector<int>>& keys, long long score = 0) {
    Request::saveGameDataNM(101004011, saved(11, keys, score));
    return enter<sGameHedao10>("sGameHedao10", 11);
  }
};

TEST_F(TapGroupSceneTest, EntryBuildsTheBoardTheButtonsAndTheHeadsUp) {
  listen("SetTileScale");
  listen("setResetTilesDelayTime");
  auto& s = enterWith(pairBoard());
  play(0.2f);
  ASSERT_NE(s.game, nullptr);
  EXPECT_FLOAT_EQ(static_cast<float>(s.scale), 0.8f);
  // 150 x 110 cells and a 30 band at 0.8: 600 x 680, centred at 0.45 of the height.
  EXPECT_NEAR(s.uigrid->getContentSize().width, 600.f, 0.01f);
  EXPECT_NEAR(s.uigrid->getContentSize().height, 680.f, 0.01f);
  EXPECT_FLOAT_EQ(s.uigrid->getPosition().y, 1280 * 0.45f);
  for (const char* name : {"cell_1_1", "cell_5_5", "spScorePanel", "btnSettings"})
    EXPECT_NE(s.findDescendantByName(name), nullptr) << name;
  expectBoardAgrees(s);
  ASSERT_EQ(seenOf("SetTileScale").size(), 1u);
  EXPECT_FLOAT_EQ(seenOf("SetTileScale")[0].get<float>(), 0.8f);
  ASSERT_EQ(seenOf("setResetTilesDelayTime").size(), 1u);
  EXPECT_FLOAT_EQ(seenOf("setResetTilesDelayTime")[0].get<float>(), 0.35f);
  EXPECT_FALSE(s.pause);
}

TEST_F(TapGroupSceneTest, TapHighlightMergeFallIdleWithExactTimesAndTapsBetweenDropped) {
  listen("MakeDaojuUsable");
  auto& s = enterWith(pairBoard());
  play(0.2f);
  // First tap: the group is highlighted over 0.1 s; taps meanwhile are dropped.
  s.onCellTouched({1, 1});
  EXPECT_TRUE(s.pause);
  ASSERT_NE(s.getTileAt({1, 1})->getChildByName("highlight"), nullptr);
  ASSERT_NE(s.getTileAt({1, 2})->getChildByName("highlight"), nullptr);
  play(0.05f);
  s.onCellTouched({3, 3});  // dropped: not an outside-the-group tap
  play(0.06f);
  EXPECT_FALSE(s.pause);
  EXPECT_EQ(s.game->mergableSet.size(), 2u);
  // Second tap inside the group, on the other cell: it merges there.
  s.onCellTouched({1, 2});
  EXPECT_TRUE(s.pause);
  EXPECT_EQ(s.game->getTileAt({1, 2})->key(), 4);  // the model ran the whole step at once
  // merge 0.3 s, then the fall of one row 0.21 s, then the bookkeeping and "IDLE".
  play(0.29f);
  s.onCellTouched({2, 2});  // dropped
  EXPECT_TRUE(s.pause);
  play(0.2f);
  EXPECT_TRUE(s.pause);
  play(0.04f);
  EXPECT_FALSE(s.pause);
  EXPECT_EQ(tileOfSprite(s.getTileAt({1, 2}))->key(), 4);
  expectBoardAgrees(s);
  ASSERT_FALSE(seenOf("MakeDaojuUsable").empty());
  EXPECT_EQ(seenOf("MakeDaojuUsable").back(), (json{{"usable", true}, {"itemid", kvq::ITEMID_HM}}));
}

TEST_F(TapGroupSceneTest, ATapWithoutAGroupOffTheBoardOrWithTapsOffChangesNothing) {
  auto& s = enterWith(pairBoard());
  play(0.2f);
  s.onCellTouched({0, 3});
  s.onCellTouched({3, 6});
  EXPECT_FALSE(s.pause);
  s._enableTouchOrSwipeEvents(false);
  s.onCellTouched({1, 1});
  EXPECT_FALSE(s.pause);
  s._enableTouchOrSwipeEvents(true);
  // A lone tile: the idle event reopens at once.
  s.onCellTouched({3, 3});
  EXPECT_FALSE(s.pause);
  EXPECT_EQ(s.getTileAt({3, 3})->getChildByName("highlight"), nullptr);
}

TEST_F(TapGroupSceneTest, ATapOutsideTheGroupSettlesItThenSelectsNothingNew) {
  auto& s = enterWith(pairBoard());
  play(0.2f);
  s.onCellTouched({1, 1});
  play(0.11f);
  s.onCellTouched({4, 4});  // outside: the highlight fades out in 0.1 s
  EXPECT_TRUE(s.pause);
  play(0.11f);
  EXPECT_FALSE(s.pause);
  EXPECT_EQ(s.getTileAt({1, 1})->getChildByName("highlight"), nullptr);
}

TEST_F(TapGroupSceneTest, ReplayWhileBatchesAreQueuedLeavesOnlyTheNewBoard) {
  auto& s = enterWith(pairBoard(), 40);
  play(0.2f);
  s.onCellTouched({1, 1});
  play(0.11f);
  s.onCellTouched({1, 2});
  play(0.05f);  // the merge is playing; the fall and the idle wait in the queue
  s._onReplay();
  EXPECT_FALSE(s.pause);
  expectBoardAgrees(s);
  play(1.f);  // nothing of the old game arrives late
  expectBoardAgrees(s);
  EXPECT_EQ(s.board().bridge->pendingCount(), 0);
  EXPECT_EQ(s.board().bridge->inFlightCount(), 0);
  EXPECT_EQ(s.score(), 0);
}

TEST_F(TapGroupSceneTest, AnItemResettingTilesDuringABatchDoesNotLockTheBoard) {
  auto& s = enterWith(pairBoard());
  play(0.2f);
  s.onCellTouched({1, 1});
  play(0.11f);
  s.onCellTouched({1, 2});
  play(0.35f);  // the fall is running
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c) s.resetTileAt(r, c);
  play(0.3f);
  EXPECT_FALSE(s.pause);
  expectBoardAgrees(s);
}

TEST_F(TapGroupSceneTest, TheIdleTipHighlightsTheFirstGroupInReadingOrderAfterFiveSeconds) {
  auto& s = enterWith(pairBoard());
  play(4.9f);
  EXPECT_EQ(s.getTileAt({1, 1})->getChildByName("highlight"), nullptr);
  play(0.3f);
  EXPECT_NE(s.getTileAt({1, 1})->getChildByName("highlight"), nullptr);
  EXPECT_NE(s.getTileAt({1, 2})->getChildByName("highlight"), nullptr);
  ASSERT_NE(s.component<pluginHedao10Tip>(), nullptr);
  EXPECT_TRUE(s.component<pluginHedao10Tip>()->isTipOnDisplaying);
  // A tap that does not merge brings no second tip.
  s.onCellTouched({4, 4});
  play(0.2f);
  play(6.f);
  EXPECT_EQ(s.getTileAt({1, 1})->getChildByName("highlight"), nullptr);
}

TEST_F(TapGroupSceneTest, AStuckSavedBoardOpensTheGameOverDialogAboveTheBoard) {
  listen(kvq::EVT_GAME_NM_GAMEOVER);
  auto& s = enterWith(stuckBoard(), 30);
  play(0.3f);
  expectOneGameOverDialog(s);
  EXPECT_EQ(seenOf(kvq::EVT_GAME_NM_GAMEOVER).size(), 1u);
}

}  // namespace
