#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/model/boards/mGrid.h"

// A board with holes: a map tells which cells exist. It is the board of
// mGrid with the cells off the map treated as off the board: they take no
// tile and are never empty cells. No model uses it yet.
class mGrid13 : public mGrid {
 public:
  using CellMap = std::function<bool(CellPoint)>;
  mGrid13(int rows, int cols, CellMap isCellAvailable);

  int allowedCellCount() const { return boardCellCount(); }

  bool withinBounds(CellPoint p) const;
  bool cellAvailable(CellPoint p) const;
  bool insertTile(TilePtr tile);
  std::vector<CellPoint> availableCells() const;
  // One empty cell of the map drawn uniformly; nothing when none is left.
  std::optional<CellPoint> randomAvailableCell() const;

  // The step from a towards b: each coordinate of b - a limited to -1..1.
  static CellPoint dirAlong(CellPoint a, CellPoint b);

 private:
  CellMap map_;
};
