/*
 * Holds the tiles of a board with 1-based cells and a running count of the free ones. A tile
 * carries its own cell, x as the row and y as the column, and insertTile files it there.
 * insertTile and removeTile adjust the count with the slot they change, and clear works through
 * removeTile.
 */
#include "app/model/mGrid.h"

#include <algorithm>

#include "engine/Random.h"

mGrid::mGrid(int rows, int cols) : Matrix(rows, cols), emptyCellCount_(rows * cols) {}

// Gaps are skipped, so positions in the result are not columns: tiles in columns 1 and 3 come out
// as 3, 1 when descending.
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

// Same walk into the caller's buffer, which keeps its capacity between calls. The raw pointers do
// not own the tiles.
void mGrid::rowAt(int row, bool ascending, std::vector<mTile*>& out) const {
  out.clear();
  for (int i = 0; i < cols_; ++i) {
    const int c = ascending ? i + 1 : cols_ - i;
    if (mTile* t = tileAt(row, c)) out.push_back(t);
  }
}

void mGrid::colAt(int col, bool ascending, std::vector<mTile*>& out) const {
  out.clear();
  for (int i = 0; i < rows_; ++i) {
    const int r = ascending ? i + 1 : rows_ - i;
    if (mTile* t = tileAt(r, col)) out.push_back(t);
  }
}

bool mGrid::insertTile(TilePtr tile) {
  if (!tile || !inStore(tile->x, tile->y) || get(tile->x, tile->y)) return false;
  // Read before the move, which leaves tile null.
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

void mGrid::clear() {
  for (int r = 1; r <= rows_; ++r)
    for (int c = 1; c <= cols_; ++c) removeTile(CellPoint{r, c});
  emptyCellCount_ = rows_ * cols_;
}

std::vector<CellPoint> mGrid::availableCells() const { return availableCellsForRowRange(1, rows_); }

std::vector<CellPoint> mGrid::availableCellsForRowRange(int firstRow, int lastRow) const {
  std::vector<CellPoint> out;
  // The range is clamped to the board; a reversed range gives an empty list.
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
  // Picks the k-th free cell in row order without building a list: with k = 2 the first free cell
  // lowers it to 1 and the second to 0, which ends the search.
  int k = engine::random::uniformInt(1, count);
  for (int r = 1; r <= rows_; ++r)
    for (int c = 1; c <= cols_; ++c)
      if (!get(r, c) && --k == 0) return CellPoint{r, c};
  return std::nullopt;
}

std::vector<TileRecord> mGrid::serialize() const {
  std::vector<TileRecord> out;
  serializeInto(out);
  return out;
}

void mGrid::serializeInto(std::vector<TileRecord>& out) const {
  std::size_t n = 0;
  for (const auto& t : v_) {
    if (!t) continue;
    // Existing records are overwritten and new ones added only when they run out; the final resize
    // drops leftovers, so five old records and three tiles leave three.
    if (n == out.size()) out.emplace_back();
    t->serializeInto(out[n++]);
  }
  out.resize(n);
}
