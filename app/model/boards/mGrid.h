#pragma once

#include <optional>
#include <vector>

#include "app/model/boards/Matrix.h"

// The board of a model: tiles by cell and a running count of empty cells.
// Cells are CellPoints (x = row, y = column, from 1). A tile stands in the
// cell of its own x and y.
class mGrid : public Matrix {
 public:
  mGrid(int rows, int cols);

  int emptyCellCount() const { return emptyCellCount_; }

  // The tile at p, or null when p is empty or off the board.
  const TilePtr& getCellContent(CellPoint p) const { return get(p.x, p.y); }
  // The same as a plain pointer (hot paths).
  mTile* tileAt(int row, int col) const { return get(row, col).get(); }

  bool withinBounds(CellPoint p) const { return inStore(p.x, p.y); }
  // True when p holds no tile, which includes every point off the board.
  bool cellAvailable(CellPoint p) const { return !getCellContent(p); }

  // Tiles of one row (columns ascending or descending) or one column (rows
  // ascending or descending), empty cells skipped.
  std::vector<TilePtr> rowAt(int row, bool ascending) const;
  std::vector<TilePtr> colAt(int col, bool ascending) const;
  // The same lists as plain pointers into a caller's buffer (cleared first,
  // its storage reused).
  void rowAt(int row, bool ascending, std::vector<mTile*>& out) const;
  void colAt(int col, bool ascending, std::vector<mTile*>& out) const;

  // Puts the tile into the cell of its x and y. Refuses (false, board
  // unchanged) a tile off the board or into an occupied cell, so the empty
  // count stays true.
  bool insertTile(TilePtr tile);
  // Empties the cell at p when it holds a tile and returns that tile; null
  // (and nothing changes) otherwise.
  TilePtr removeTile(CellPoint p);
  TilePtr removeTile(const mTile& t) { return removeTile(t.position()); }
  // Moves the tile at `from` into the empty cell `to` and sets its cell;
  // false, and nothing changes, unless `from` holds a tile and `to` is an
  // empty cell of the board.
  bool moveTile(CellPoint from, CellPoint to) {
    if (!inStore(from.x, from.y) || !inStore(to.x, to.y)) return false;
    TilePtr& a = v_[static_cast<std::size_t>(index(from.x, from.y))];
    TilePtr& b = v_[static_cast<std::size_t>(index(to.x, to.y))];
    if (!a || b) return false;
    a.swap(b);
    b->setPosition(to);
    return true;
  }
  // Trades the cells of the tiles at a and b (each moves to the other's
  // cell); false, and nothing changes, unless both hold a tile and differ.
  bool swapTiles(CellPoint a, CellPoint b);

  bool cellsAvailable() const { return emptyCellCount_ > 0; }
  bool empty() const { return emptyCellCount_ == cellCount_; }
  // Removes every tile in row-major order.
  void clear();

  // Points of the empty cells, row-major.
  std::vector<CellPoint> availableCells() const;
  std::vector<CellPoint> availableCellsForRowRange(int firstRow, int lastRow) const;
  // One empty cell drawn uniformly (one draw of 1..count on the process's
  // random engine, then the k-th empty cell in row-major order); nothing when
  // the board is full.
  std::optional<CellPoint> randomAvailableCell() const;

  // Saved records of every tile in row-major order.
  std::vector<TileRecord> serialize() const;
  // The same into a caller's list, reusing its storage.
  void serializeInto(std::vector<TileRecord>& out) const;

  // Spawn numbers that the rule table of mode 4 keeps with its board: the
  // waiting count and the first and second obstacles still to come.
  int waitround = -1;
  int obstacle0 = 0;
  int obstacle1 = 0;

 protected:
  // A board of which only cellCount cells exist (a board with holes).
  mGrid(int rows, int cols, int cellCount);
  int boardCellCount() const { return cellCount_; }

 private:
  int cellCount_;
  int emptyCellCount_;
};
