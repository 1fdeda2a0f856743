/*
 * Keeps tiles in a row-major store and counts the empty cells alongside. insertTile and removeTile
 * adjust that count, while swapTiles and clear go through them, so cellsAvailable can answer
 * without a scan. Lists and records are read straight from the store, and row-major order fixes
 * both the saved sequence and which cell a random draw picks.
 */
#include "app/model/boards/mGrid.h"

#include <algorithm>

#include "engine/Random.h"

mGrid::mGrid(int rows, int cols) : mGrid(rows, cols, rows * cols) {}

// cellCount must be the number of cells that really exist, since it is also the starting empty
// count.
mGrid::mGrid(int rows, int cols, int cellCount)
    : Matrix(rows, cols), cellCount_(cellCount), emptyCellCount_(cellCount) {}

std::vector<TilePtr> mGrid::rowAt(int row, bool ascending) const {
  std::vector<TilePtr> out;
  for (int i = 0; i < cols_; ++i) {
    const int c = ascending ? i + 1 : cols_ - i;
    if (const auto& t = get(row, c)) out.push_back(t);
  }
  return out;
}

std::vector<TilePtr> mGrid::colAt(int col, bool ascending) const {
  std::vector<TilePtr> out;
  for (int i = 0; i < rows_; ++i) {
    const int r = ascending ? i + 1 : rows_ - i;
    if (const auto& t = get(r, col)) out.push_back(t);
  }
  return out;
}

void mGrid::rowAt(int row, bool ascending, std::vector<mTile*>& out) const {
  out.clear();
  // The walk below indexes the store directly, so a row off the board has to be turned away first.
  if (row < 1 || row > rows_) return;
  // Walks the store from the first or last cell of the row.
  const int first = ascending ? index(row, 1) : index(row, cols_);
  const int stride = ascending ? 1 : -1;
  for (int i = 0, at = first; i < cols_; ++i, at += stride)
    if (mTile* t = v_[static_cast<std::size_t>(at)].get()) out.push_back(t);
}

void mGrid::colAt(int col, bool ascending, std::vector<mTile*>& out) const {
  out.clear();
  if (col < 1 || col > cols_) return;
  const int first = ascending ? index(1, col) : index(rows_, col);
  // Cells of one column lie cols_ apart: with 4 columns, column 2 is at offsets 1, 5, 9 and so on.
  const int stride = ascending ? cols_ : -cols_;
  for (int i = 0, at = first; i < rows_; ++i, at += stride)
    if (mTile* t = v_[static_cast<std::size_t>(at)].get()) out.push_back(t);
}

bool mGrid::insertTile(TilePtr tile) {
  if (!tile || !inStore(tile->x, tile->y) || get(tile->x, tile->y)) return false;
  // Copied out first, because the tile pointer is moved away in the same call that needs its cell.
  const int r = tile->x, c = tile->y;
  set(r, c, std::move(tile));
  --emptyCellCount_;
  return true;
}

TilePtr mGrid::removeTile(CellPoint p) {
  if (!inStore(p.x, p.y)) return nullptr;
  TilePtr& slot = v_[static_cast<std::size_t>(index(p.x, p.y))];
  if (!slot) return nullptr;
  TilePtr out = std::move(slot);
  slot.reset();
  ++emptyCellCount_;
  return out;
}

bool mGrid::swapTiles(CellPoint a, CellPoint b) {
  if (a == b || !getCellContent(a) || !getCellContent(b)) return false;
  // Both tiles leave before either returns, since insertTile refuses an occupied cell and places a
  // tile by its own x and y.
  TilePtr ta = removeTile(a);
  TilePtr tb = removeTile(b);
  ta->setPosition(b);
  tb->setPosition(a);
  insertTile(std::move(ta));
  insertTile(std::move(tb));
  return true;
}

void mGrid::clear() {
  for (int r = 1; r <= rows_; ++r)
    for (int c = 1; c <= cols_; ++c) removeTile(CellPoint{r, c});
  emptyCellCount_ = cellCount_;
}

std::vector<CellPoint> mGrid::availableCells() const { return availableCellsForRowRange(1, rows_); }

std::vector<CellPoint> mGrid::availableCellsForRowRange(int firstRow, int lastRow) const {
  std::vector<CellPoint> out;
  for (int r = std::max(firstRow, 1); r <= std::min(lastRow, rows_); ++r)
    for (int c = 1; c <= cols_; ++c)
      if (!get(r, c)) out.push_back({r, c});
  return out;
}

std::optional<CellPoint> mGrid::randomAvailableCell() const {
  int count = 0;
  for (const auto& t : v_)
    if (!t) ++count;
  if (count == 0) return std::nullopt;
  // Counting down k while passing empty cells stops at the k-th one. With 4 columns, offset 6
  // becomes row 6 / 4 + 1 = 2, column 6 % 4 + 1 = 3.
  int k = engine::random::uniformInt(1, count);
  const int n = static_cast<int>(v_.size());
  for (int i = 0; i < n; ++i)
    if (!v_[static_cast<std::size_t>(i)] && --k == 0) return CellPoint{i / cols_ + 1, i % cols_ + 1};
  return std::nullopt;
}

std::vector<TileRecord> mGrid::serialize() const {
  std::vector<TileRecord> out;
  serializeInto(out);
  return out;
}

void mGrid::serializeInto(std::vector<TileRecord>& out) const {
  std::size_t n = 0, have = out.size();
  for (const auto& t : v_) {
    if (!t) continue;
    // Old records are overwritten in place; the list grows only when there are more tiles than
    // records, and the resize at the end cuts off leftovers.
    if (n == have) {
      out.emplace_back();
      ++have;
    }
    t->serializeInto(out[n++]);
  }
  out.resize(n);
}
