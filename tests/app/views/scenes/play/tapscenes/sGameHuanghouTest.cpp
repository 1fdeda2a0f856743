// The tap-converge scene off screen: the lattice, a step's exact times with
// taps between dropped, a tap on a taken point, replay with passes still
// queued, an item's reset during a slide, and a full saved board.
#include <gtest/gtest.h>

#include "TapSceneFixture.h"
#include "app/configs/kvq.h"
#include "app/model/boards/mGame3.h"
#include "app/views/kit/SpritePool.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/scenes/play/GameController.h"
#include "app/views/scenes/play/sGameHuanghou.h"
#include "engine/Sprite.h"

namespace {

using namespace taptest;

class TapConvergeSceneTest : public TapSceneWorld {
 protected:
  sGameHuanghou& enterWith(const std::vector<std::vector<int>>& keys, long long score = 0) {
    Request::saveGameDataNM(101004007, saved(7, keys, score));
    return enter<sGameHuanghou>("sGameHuanghou", 7);
  }
};

// Two equal tiles either side of the empty point (1, 2).
const std::vector<std::vector<int>> kPair = {
    {1, 0, 1, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 3}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};

TEST_F(TapConvergeSceneTest, EntryDrawsTheLatticeAndEveryTile) {
  auto& s = enterWith(kPair);
  play(0.2f);
  EXPECT_NEAR(s.uigrid->getContentSize().width, 600.f, 0.01f);
  EXPECT_NEAR(s.uigrid->getContentSize().height, 720.f, 0.01f);
  EXPECT_EQ(s.uigrid->findAllByName("dadian").size(), 25u);
  EXPECT_EQ(s.uigrid->findAllByName("xiaodian").size(), 2u * 5 * 4 * 5);
  EXPECT_NE(s.findDescendantByName("cell_3_3"), nullptr);
  expectBoardAgrees(s);
  EXPECT_FALSE(s.pause);
}

TEST_F(TapConvergeSceneTest, AMergeSlidesThenAppearsAndOnlyThenReopensTheLattice) {
  auto& s = enterWith(kPair);
  play(0.2f);
  s.onCellTouched({1, 2});
  EXPECT_TRUE(s.pause);
  EXPECT_EQ(s.game->getTileAt({1, 2})->key(), 2);
  // One step: a slide of 0.12 s, the new tile's 0.2 s, then the closing group.
  play(0.2f);
  s.onCellTouched({5, 5});  // dropped
  play(0.1f);
  EXPECT_TRUE(s.pause);
  play(0.04f);
  EXPECT_FALSE(s.pause);
  expectBoardAgrees(s);
  EXPECT_TRUE(s.anyValidOperation);
}

TEST_F(TapConvergeSceneTest, ATapOnATakenPointOrOffTheLatticeReopensAtOnce) {
  listen("MakeDaojuUsable");
  auto& s = enterWith(kPair);
  play(0.2f);
  s.onCellTouched({1, 1});
  EXPECT_FALSE(s.pause);
  // The model records nothing for it: the undo item stays as it was.
  EXPECT_TRUE(seenOf("MakeDaojuUsable").empty());
  s.onCellTouched({0, 2});
  s.onCellTouched({2, 6});
  EXPECT_FALSE(s.pause);
  s._enableTouchOrSwipeEvents(false);
  s.onCellTouched({1, 2});
  EXPECT_FALSE(s.pause);
  EXPECT_EQ(s.game->getTileAt({1, 2}), nullptr);
}

TEST_F(TapConvergeSceneTest, ReplayWhilePassesAreQueuedLeavesOnlyTheNewBoard) {
  auto& s = enterWith(kPair, 12);
  play(0.2f);
  s.onCellTouched({1, 2});
  play(0.05f);
  s._onReplay();
  EXPECT_FALSE(s.pause);
  expectBoardAgrees(s);
  play(1.f);
  expectBoardAgrees(s);
  EXPECT_EQ(s.board().bridge->inFlightCount(), 0);
  EXPECT_EQ(s.score(), 0);
}

TEST_F(TapConvergeSceneTest, AnItemResettingASlidingTileDoesNotLockTheLattice) {
  auto& s = enterWith(kPair);
  play(0.2f);
  s.onCellTouched({1, 2});
  play(0.05f);
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c) s.resetTileAt(r, c);
  play(0.5f);
  EXPECT_FALSE(s.pause);
  expectBoardAgrees(s);
}

TEST_F(TapConvergeSceneTest, AFullSavedBoardOpensTheGameOverDialogAndKeepsTheLatticeClosed) {
  std::vector<std::vector<int>> full(5, std::vector<int>(5));
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) full[r][c] = 1 + (r * 5 + c) % 3;
  auto& s = enterWith(full, 20);
  play(0.3f);
  expectOneGameOverDialog(s);
}

}  // namespace
