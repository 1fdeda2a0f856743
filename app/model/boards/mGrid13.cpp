/*
 * Narrows the plain board to the cells a map accepts, by checking the map before handing work to
 * mGrid. Its functions hide those of mGrid, which are not virtual, so the map is consulted only in
 * calls made through an mGrid13.
 */
#include "app/model/boards/mGrid13.h"

#include <algorithm>

#include "engine/Random.h"

namespace {

int cellsOnMap(int rows, int cols, const mGrid13::CellMap& map) {
  int n = 0;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c)
      if (!map || map({r, c})) ++n;
  return n;
}

}  // namespace

mGrid13::mGrid13(int rows, int cols, CellMap isCellAvailable)
    : mGrid(rows, cols, cellsOnMap(rows, cols, isCellAvailable)), map_(std::move(isCellAvailable)) {}

bool mGrid13::withinBounds(CellPoint p) const { return mGrid::withinBounds(p) && (!map_ || map_(p)); }

bool mGrid13::cellAvailable(CellPoint p) const { return withinBounds(p) && !getCellContent(p); }

bool mGrid13::insertTile(TilePtr tile) {
  if (!tile || !withinBounds(tile->position())) return false;
  return mGrid::insertTile(std::move(tile));
}

std::vector<CellPoint> mGrid13::availableCells() const {
  std::vector<CellPoint> out;
  for (int r = 1; r <= rows_; ++r)
    for (int c = 1; c <= cols_; ++c)
      if (cellAvailable({r, c})) out.push_back({r, c});
  return out;
}

std::optional<CellPoint> mGrid13::randomAvailableCell() const {
  auto cells = availableCells();
  if (cells.empty()) return std::nullopt;
  const int k = engine::random::uniformInt(1, static_cast<int>(cells.size()));
  return cells[static_cast<std::size_t>(k - 1)];
}

// From (2, 5) to (1, 9) the differences -1 and 4 give the step (-1, 1).
CellPoint mGrid13::dirAlong(CellPoint a, CellPoint b) {
  return {std::clamp(b.x - a.x, -1, 1), std::clamp(b.y - a.y, -1, 1)};
}
