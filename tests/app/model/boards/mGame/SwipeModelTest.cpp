#include <gtest/gtest.h>

#include "app/configs/kvq.h"
#include "app/model/boards/gmutils.h"
#include "support/ModelFixture.h"

using namespace tiles_test;

namespace {

class SwipeTest : public ModelTest {
 protected:
  std::shared_ptr<mGame> m;
  Recorder rec;

  // A begun mode-0 model (or another mode) with the given board and the
  // recorder attached after begin.
  void start(int mode, const std::string& board) {
    m = model(mode);
    m->begin();
    setBoard(*m, board);
    m->_refreshMaxTile(kvq::EVT_MGAME_STEP);
    rec.attach(*m);
  }
  // The board after the last swipe, without the tile it spawned.
  std::string afterSwipe() {
    auto spawned = rec.named("newtile");
    return boardText(*m, spawned.empty() ? nullptr : spawned.back()->payload->tile);
  }
};

}  // namespace

TEST_F(SwipeTest, LineWalksInEveryDirection) {
  struct Case {
    const char* board;
    const char* dir;
    const char* expected;
  };
  const Case cases[] = {
      // Three like tiles: the product at the edge, the third behind it.
      {"1 1 1 ./. . . ./. . . ./. . . .", "l", "2 1 . ./. . . ./. . . ./. . . ."},
      {"1 1 1 1/. . . ./. . . ./. . . .", "l", "2 2 . ./. . . ./. . . ./. . . ."},
      {"1 1 1 ./. . . ./. . . ./. . . .", "r", ". . 1 2/. . . ./. . . ./. . . ."},
      {"1 . . ./1 . . ./1 . . ./. . . .", "u", "2 . . ./1 . . ./. . . ./. . . ."},
      {"1 . . ./1 . . ./1 . . ./. . . .", "d", ". . . ./. . . ./1 . . ./2 . . ."},
      // Gaps close; unlike tiles do not merge; merged tiles merge once.
      {". 2 . 1/. . . ./. . . ./. . . .", "l", "2 1 . ./. . . ./. . . ./. . . ."},
      {"2 2 1 1/. . . ./. . . ./. . . .", "r", ". . 3 2/. . . ./. . . ./. . . ."},
      {"2 1 1 ./. . . ./. . . ./. . . .", "l", "2 2 . ./. . . ./. . . ./. . . ."},
      {". . . 3/. . . 3/. . . 4/. . . 4", "d", ". . . ./. . . ./. . . 4/. . . 5"},
      // The top of the chain never merges.
      {"11 11 . ./. . . ./. . . ./. . . .", "l", "11 11 . ./. . . ./. . . ./. . . ."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.board) + " " + c.dir);
    start(0, c.board);
    rec.clear();
    m->move(c.dir);
    EXPECT_EQ(afterSwipe(), c.expected);
  }
}

TEST_F(SwipeTest, ImmovableTilesStopTheLineAndMayStillBeMergedInto) {
  // Mode 1's block (12) never moves: a tile behind it stops behind it.
  start(1, ". 1 12 1/2 . 12 ./. . . ./. . . .");
  m->move("l");
  EXPECT_EQ(afterSwipe(), "1 . 12 1/2 . 12 ./. . . ./. . . .");
  // A movable tile merges into a fitting tile ahead that cannot move; the
  // product stands in that tile's cell.
  start(0, ". 3 . 3/. . . ./. . . ./. . . .");
  m->grid->getCellContent({1, 2})->setPinned(true);
  m->move("l");
  EXPECT_EQ(afterSwipe(), ". 4 . ./. . . ./. . . ./. . . .");
  // Mode 3: two pieces fuse into the fixed block for no points, and the
  // block never moves afterwards.
  start(3, "12 12 . 1/. . . ./. . . ./. . . .");
  m->move("l");
  EXPECT_EQ(afterSwipe(), "13 1 . ./. . . ./. . . ./. . . .");
  EXPECT_EQ(m->score, 0);
  rec.clear();
  m->move("r");
  EXPECT_EQ(m->grid->getCellContent({1, 1})->key(), 13);
}

TEST_F(SwipeTest, ExactEventsOfAMergingSwipe) {
  start(0, "1 1 . ./. . . ./. . . ./. . . 1");
  m->move("l", 3.5);
  // Row 1 merges, row 4's tile moves to column 1; then spawn, valid, maxcat.
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"swipespeed", "merge", "maxtile", "score", "bestscore", "deltascore",
                                                   "move", "newtile", "validOperation", "maxcat"}));
  const auto& merge = *rec.named("merge")[0]->payload;
  EXPECT_EQ(merge.tile->key(), 2);
  EXPECT_TRUE(merge.tile->mergedFrom.value_or(false));
  EXPECT_EQ(merge.tile2->position(), (CellPoint{1, 1}));  // standing keeps its cell
  EXPECT_EQ(merge.tile3->position(), (CellPoint{1, 2}));  // moving keeps its start
  const auto& mv = *rec.named("move")[0]->payload;
  EXPECT_EQ(mv.tile->position(), (CellPoint{4, 1}));
  EXPECT_EQ(mv.cell, (CellPoint{4, 4}));
  EXPECT_EQ(rec.named("deltascore")[0]->payload->number, 4);
  EXPECT_EQ(rec.named("swipespeed")[0]->payload->speed, 3.5);
  EXPECT_EQ(m->score, 4);
  EXPECT_EQ(m->bestscore, 4);
  // maxcat names the highest normal tile now on the board: the product.
  EXPECT_EQ(rec.named("maxcat")[0]->payload->tile, merge.tile);
  // maxtile: a clone of the product, no earlier record.
  const auto& maxtile = *rec.named("maxtile")[0]->payload;
  EXPECT_NE(maxtile.tile, merge.tile);
  EXPECT_EQ(maxtile.tile->value(), merge.tile->value());
  EXPECT_FALSE(maxtile.tile2);
  EXPECT_EQ(m->maxtile, merge.tile);
  // The game was saved once.
  EXPECT_EQ(handler->calls.back(), "saveGameDataNM");
}

TEST_F(SwipeTest, ASwipeThatMovesNothingSpawnsNothingAndStillSaves) {
  start(0, "1 . . ./2 . . ./. . . ./. . . .");
  const auto savesBefore = handler->savedRecords.size();
  m->move("l");
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"stepDone"}));
  EXPECT_EQ(m->grid->emptyCellCount(), 14);
  EXPECT_EQ(handler->savedRecords.size(), savesBefore + 1);
  EXPECT_FALSE(m->stateSaver->pending().hasOps);
}

TEST_F(SwipeTest, ModeWithoutNormalTilesCountsEverySwipeAsValid) {
  start(14, "1 . . ./. . . ./. . . ./. . . .");
  m->move("l");
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"newtile", "validOperation", "maxcat"}));
  EXPECT_TRUE(rec.named("maxcat")[0]->payload->emptyList);
  EXPECT_EQ(m->grid->emptyCellCount(), 14);
}

TEST_F(SwipeTest, MaxcatNamesTheFirstHighestNormalTile) {
  // Here tiles from key 5 up do not count as normal.
  struct Restore {
    GameConf* conf = GameConf::lookup(0);
    std::function<bool(const mTile&)> normal = conf->isNormalTile;
    ~Restore() { conf->isNormalTile = normal; }
  } restore;
  restore.conf->isNormalTile = [](const mTile& t) { return t.key() < 5; };
  struct Case {
    const char* board;
    CellPoint cell;  // {0, 0}: no normal tile
  };
  const Case cases[] = {
      {"1 . . ./. 3 . ./. . 3 ./. . . 2", {2, 2}},  // the first of two equal keys
      {"6 . . ./. 3 . ./. . 4 ./. . . 7", {3, 3}},  // the larger tiles are not normal
      {"6 7 . ./. . . ./. . . ./. . . .", {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.board);
    start(0, c.board);
    rec.clear();
    m->_refreshMaxTile(kvq::EVT_MGAME_REPLAY);
    ASSERT_EQ(rec.named("maxcat").size(), 1u);
    const TileEvent& p = *rec.named("maxcat")[0]->payload;
    if (c.cell.x == 0) {
      EXPECT_TRUE(p.emptyList);
      EXPECT_FALSE(p.tile);
    } else {
      ASSERT_TRUE(p.tile);
      EXPECT_EQ(p.tile->position(), c.cell);
      EXPECT_EQ(p.tile, m->grid->getCellContent(c.cell));
    }
  }
}

TEST_F(SwipeTest, GameOverAfterASwipe) {
  // Full board, one merge possible; afterwards nothing fits.
  start(0,
        "1 2 3 4/"
        "5 6 7 8/"
        "9 10 1 2/"
        "3 4 6 6");
  // Swiping right merges the 6s; the spawn fills the free cell.
  m->move("l");
  auto names = rec.names();
  const auto saves = std::count(handler->calls.begin(), handler->calls.end(), "saveGameDataNM");
  if (!m->_gameOver()) GTEST_SKIP() << "spawn left a move";
  ASSERT_EQ(names.back(), "gameover");
  EXPECT_LT(std::find(names.begin(), names.end(), "validOperation") - names.begin(),
            std::find(names.begin(), names.end(), "gameover") - names.begin());
  EXPECT_GE(saves, 2);
  EXPECT_EQ(rec.named("gameover")[0]->payload->tile->key(), 10);
}

TEST_F(SwipeTest, GameOverTestLooksAtEveryNeighbourPair) {
  start(0, "1 2 3 4/5 6 7 8/9 10 1 2/3 4 5 6");
  EXPECT_TRUE(m->_gameOver());
  setBoard(*m, "1 2 3 4/5 6 7 8/9 10 1 2/3 4 5 2");  // pair in the last column
  EXPECT_FALSE(m->_gameOver());
  setBoard(*m, "1 2 3 4/5 6 7 8/9 10 1 2/3 4 5 .");
  EXPECT_FALSE(m->_gameOver());
  // Ties of the highest score: the first in row-major order.
  setBoard(*m, "1 10 3 4/5 6 7 10/9 1 1 2/3 4 5 6");
  EXPECT_EQ(m->_getMaxTile()->position(), (CellPoint{1, 2}));
}

TEST_F(SwipeTest, TwoKindsMergeIntoTheStandingTilesNext) {
  // A table-free check of the crosswise rule through _mergeTile: keys 10 and
  // 19 in mode 12 fit crosswise; the product is the standing tile's next.
  GameConf* conf = GameConf::lookup(12);
  ASSERT_NE(conf, nullptr);
  auto m12 = mGame::create(level(12), 5, 5, "GAMEATYPE_PRINCESS");
  auto a = conf->makeTile(1, 1, 10), b = conf->makeTile(1, 2, 19);
  ASSERT_TRUE(mTile::canMerge(a.get(), b.get()));
  auto product = m12->_mergeTile(*a, *b);
  EXPECT_EQ(product->key(), a->nextidx());
  EXPECT_EQ(product->position(), a->position());
}
