/*
 * Stores tiles like a plain board, but a cell takes one only if the map allows it. The allowed
 * cells are counted once, at construction, and the free count starts from that number, so the map
 * must keep giving the same answers. A null map allows the whole rectangle.
 */
#include "app/model/mGrid13.h"

#include <algorithm>

#include "engine/Random.h"

mGrid13::mGrid13(int rows, int cols, CellMap isCellAvailable) : Matrix(rows, cols), map_(std::move(isCellAvailable)) {
  for (int r = 1; r <= rows_; ++r)
    for (int c = 1; c <= cols_; ++c)
      if (!map_ || map_({r, c})) ++allowed_;
  emptyCellCount_ = allowed_;
}

// The store bounds come first, so the map is not asked about cells outside them.
bool mGrid13::withinBounds(CellPoint p) const { return inStore(p.x, p.y) && (!map_ || map_(p)); }

bool mGrid13::cellAvailable(CellPoint p) const { return withinBounds(p) && !getCellContent(p); }

bool mGrid13::insertTile(TilePtr tile) {
  if (!tile || !withinBounds(tile->position()) || get(tile->x, tile->y)) return false;
  const int r = tile->x, c = tile->y;
  set(r, c, std::move(tile));
  --emptyCellCount_;
  return true;
}

TilePtr mGrid13::removeTile(CellPoint p) {
  // The map is not consulted, since insertTile already refuses the cells it excludes.
  if (!inStore(p.x, p.y)) return nullptr;
  TilePtr& slot = v_[static_cast<std::size_t>(index(p.x, p.y))];
  if (!slot) return nullptr;
  TilePtr out = std::move(slot);
  slot.reset();
  ++emptyCellCount_;
  return out;
}

void mGrid13::clear() {
  for (int r = 1; r <= rows_; ++r)
    for (int c = 1; c <= cols_; ++c) removeTile(CellPoint{r, c});
  emptyCellCount_ = allowed_;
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
  // The draw starts at 1, the vector at 0.
  return cells[static_cast<std::size_t>(k - 1)];
}

std::vector<TileRecord> mGrid13::serialize() const {
  std::vector<TileRecord> out;
  for (const auto& t : v_)
    if (t) out.push_back(t->serialize());
  return out;
}

CellPoint mGrid13::dirAlong(CellPoint a, CellPoint b) {
  // From {1, 1} to {4, 1} the step is {1, 0}; to {3, 2} it is the diagonal {1, 1}, and equal cells
  // give {0, 0}.
  return {std::clamp(b.x - a.x, -1, 1), std::clamp(b.y - a.y, -1, 1)};
}
