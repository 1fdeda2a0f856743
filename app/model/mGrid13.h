#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/model/Matrix.h"

// A board with holes: a map tells which cells exist. No model uses it yet.
class mGrid13 : public Matrix {
 public:
  using CellMap = std::function<bool(CellPoint)>;
  mGrid13(int rows, int cols, CellMap isCellAvailable);

  int emptyCellCount() const { return emptyCellCount_; }
  int allowedCellCount() const { return allowed_; }

  const TilePtr& getCellContent(CellPoint p) const { return get(p.x, p.y); }
  bool withinBounds(CellPoint p) const;
  bool cellAvailable(CellPoint p) const;
  bool insertTile(TilePtr tile);
  TilePtr removeTile(CellPoint p);
  bool cellsAvailable() const { return emptyCellCount_ > 0; }
  bool empty() const { return emptyCellCount_ == allowed_; }
  void clear();
  std::vector<CellPoint> availableCells() const;
  std::optional<CellPoint> randomAvailableCell() const;
  std::vector<TileRecord> serialize() const;

  // The step from a towards b: each coordinate of b - a limited to -1..1.
  static CellPoint dirAlong(CellPoint a, CellPoint b);

 private:
  CellMap map_;
  int allowed_ = 0;
  int emptyCellCount_ = 0;
};
