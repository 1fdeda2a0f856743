/*
 * Exercises the board's grid and a variant whose map forbids some cells. Cells count from 1, with
 * x as the row and y as the column. The grid and each tile's own position must agree after a
 * change, and a refused change must leave both as they were. The count of free cells serves as a
 * cross-check throughout.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/model/boards/mGrid.h"
#include "app/model/boards/mGrid13.h"
#include "engine/Random.h"

namespace {
// Each tile gets the same value, so the tests tell tiles apart by pointer.
TilePtr tile(int x, int y) { return mTile::create(x, y, "1112163745"); }
}  // namespace

TEST(Grid, SwapTradesTheCellsOfTwoTilesOrChangesNothing) {
  mGrid g(4, 4);
  auto a = tile(1, 1), b = tile(3, 4);
  g.insertTile(a);
  g.insertTile(b);
  EXPECT_TRUE(g.swapTiles({1, 1}, {3, 4}));
  EXPECT_EQ(g.getCellContent({1, 1}), b);
  EXPECT_EQ(g.getCellContent({3, 4}), a);
  // The tiles' own coordinates must follow the swap, since insertTile takes no cell and relies on
  // them.
  EXPECT_EQ(a->position(), (CellPoint{3, 4}));
  EXPECT_EQ(b->position(), (CellPoint{1, 1}));
  // The same cell, an empty cell, a cell off the board: refused.
  for (auto [p, q] : {std::pair<CellPoint, CellPoint>{{1, 1}, {1, 1}}, {{1, 1}, {2, 2}}, {{1, 1}, {0, 1}}}) {
    // The swap above left b at (1,1), and 16 cells less two tiles leave 14 free.
    EXPECT_FALSE(g.swapTiles(p, q));
    EXPECT_EQ(g.getCellContent({1, 1}), b);
    EXPECT_EQ(g.emptyCellCount(), 14);
  }
}

TEST(Grid, MoveTakesATileIntoAnEmptyCellOrChangesNothing) {
  mGrid g(4, 4);
  auto a = tile(1, 1), b = tile(2, 2);
  g.insertTile(a);
  g.insertTile(b);
  EXPECT_TRUE(g.moveTile({1, 1}, {1, 4}));
  EXPECT_EQ(g.getCellContent({1, 4}), a);
  EXPECT_EQ(g.getCellContent({1, 1}), nullptr);
  EXPECT_EQ(a->position(), (CellPoint{1, 4}));
  EXPECT_EQ(g.emptyCellCount(), 14);
  // From an empty cell, onto a taken cell, onto itself, off the board: refused.
  for (auto [p, q] : {std::pair<CellPoint, CellPoint>{{1, 1}, {3, 3}},
                      {{1, 4}, {2, 2}},
                      {{1, 4}, {1, 4}},
                      {{1, 4}, {1, 5}},
                      {{0, 4}, {3, 3}}}) {
    EXPECT_FALSE(g.moveTile(p, q));
    EXPECT_EQ(g.getCellContent({1, 4}), a);
    EXPECT_EQ(g.getCellContent({2, 2}), b);
    EXPECT_EQ(a->position(), (CellPoint{1, 4}));
    EXPECT_EQ(g.emptyCellCount(), 14);
  }
}

TEST(Grid, CountsCellsThroughInsertRemoveAndClear) {
  mGrid g(4, 4);
  EXPECT_TRUE(g.empty());
  EXPECT_EQ(g.emptyCellCount(), 16);
  auto t = tile(2, 3);
  EXPECT_TRUE(g.insertTile(t));
  EXPECT_EQ(g.getCellContent({2, 3}), t);
  EXPECT_EQ(g.emptyCellCount(), 15);
  EXPECT_EQ(g.removeTile({1, 1}), nullptr);  // empty cell: nothing changes
  EXPECT_EQ(g.emptyCellCount(), 15);
  EXPECT_EQ(g.removeTile(*t), t);
  EXPECT_EQ(g.emptyCellCount(), 16);

  // Placing checks the cell is on the board and free.
  EXPECT_TRUE(g.insertTile(tile(1, 1)));
  EXPECT_FALSE(g.insertTile(tile(1, 1)));
  EXPECT_FALSE(g.insertTile(tile(0, 1)));
  EXPECT_FALSE(g.insertTile(tile(5, 1)));
  EXPECT_FALSE(g.insertTile(nullptr));
  // Of the five inserts above only the first counts: 16 - 1 = 15.
  EXPECT_EQ(g.emptyCellCount(), 15);

  // For a cell off the board this only says that no tile is there, so a caller needs withinBounds
  // as well.
  EXPECT_TRUE(g.cellAvailable({0, 1}));
  EXPECT_FALSE(g.withinBounds({0, 1}));
  EXPECT_EQ(g.getCellContent({9, 9}), nullptr);
  g.clear();
  EXPECT_TRUE(g.empty());
}

TEST(Grid, LinesAndListingsFollowTheirOrders) {
  mGrid g(5, 5);
  auto a = tile(2, 1), b = tile(2, 3), top = tile(1, 4), bottom = tile(5, 4);
  for (auto& t : {a, b, top, bottom}) g.insertTile(t);
  // With false the line runs from the highest column or row down, with true from the lowest up.
  // Empty cells are left out.
  EXPECT_EQ(g.rowAt(2, false), (std::vector<TilePtr>{b, a}));
  EXPECT_EQ(g.rowAt(2, true), (std::vector<TilePtr>{a, b}));
  EXPECT_EQ(g.colAt(4, false), (std::vector<TilePtr>{bottom, top}));
  EXPECT_EQ(g.colAt(4, true), (std::vector<TilePtr>{top, bottom}));
  std::vector<mTile*> raw;
  // This overload fills the caller's vector with plain pointers, which do not keep the tiles
  // alive.
  g.rowAt(2, false, raw);
  EXPECT_EQ(raw, (std::vector<mTile*>{b.get(), a.get()}));

  auto recs = g.serialize();
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(*recs[0].x, 1);  // (1,4) first
  EXPECT_EQ(*recs[1].y, 1);  // then (2,1)

  auto band = g.availableCellsForRowRange(4, 5);
  // Rows 4 and 5 are both included: 10 cells less the tile at (5,4) make 9.
  EXPECT_EQ(band.size(), 9u);
  for (auto p : band) EXPECT_GE(p.x, 4);
  EXPECT_EQ(g.availableCells().size(), 21u);
  EXPECT_EQ(g.availableCells().front(), (CellPoint{1, 1}));

  int seen = 0;
  g.traverse([&](int r, int c, const TilePtr& t) {
    if (seen == 0) {
      EXPECT_EQ((CellPoint{r, c}), (CellPoint{1, 1}));
    }
    seen++;
    // Empty cells are visited too, with a null tile, which is why all 25 cells are counted.
    if (t) {
      EXPECT_EQ(t->position(), (CellPoint{r, c}));
    }
  });
  EXPECT_EQ(seen, 25);
}

TEST(Grid, RandomFreeCellIsUniformAndNothingWhenFull) {
  mGrid g(2, 2);
  g.insertTile(tile(1, 1));
  g.insertTile(tile(1, 2));
  g.insertTile(tile(2, 1));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(g.randomAvailableCell(), (CellPoint{2, 2}));
  g.insertTile(tile(2, 2));
  EXPECT_FALSE(g.randomAvailableCell().has_value());
  EXPECT_FALSE(g.cellsAvailable());

  mGrid h(4, 4);
  std::set<std::pair<int, int>> hit;
  // With 16 cells and 400 even draws, the chance of missing some cell is about 1 in 10 billion, so
  // a failure points to a cell that cannot be drawn.
  for (int i = 0; i < 400; ++i) {
    auto p = h.randomAvailableCell();
    ASSERT_TRUE(p);
    hit.insert({p->x, p->y});
  }
  EXPECT_EQ(hit.size(), 16u);
}

TEST(Grid13, MapForbidsCells) {
  // The function returns true for a usable cell. Only (2,2) is refused, which leaves 9 - 1 = 8.
  mGrid13 g(3, 3, [](CellPoint p) { return !(p.x == 2 && p.y == 2); });
  EXPECT_EQ(g.emptyCellCount(), 8);
  EXPECT_FALSE(g.withinBounds({2, 2}));
  // Unlike a cell off a plain grid, a forbidden cell is not available.
  EXPECT_FALSE(g.cellAvailable({2, 2}));
  EXPECT_FALSE(g.insertTile(tile(2, 2)));
  EXPECT_EQ(g.availableCells().size(), 8u);
  EXPECT_TRUE(g.insertTile(tile(1, 1)));
  EXPECT_FALSE(g.empty());
  g.clear();
  // The forbidden cell does not count as taken, so a cleared grid is empty.
  EXPECT_TRUE(g.empty());
  EXPECT_EQ(mGrid13::dirAlong({1, 1}, {3, 1}), (CellPoint{1, 0}));
  // Each axis keeps only the sign of its difference: (1 - 3, 2 - 3) is (-2, -1) and becomes (-1,
  // -1).
  EXPECT_EQ(mGrid13::dirAlong({3, 3}, {1, 2}), (CellPoint{-1, -1}));
}
