#pragma once

#include <functional>
#include <vector>

#include "app/model/boards/mTile.h"

// A plain store of tiles by cell. Row 1 is the top row, column 1 the
// leftmost; the cell index of (r, c) is (r - 1) * cols + c.
class Matrix {
 public:
  // rows and cols below 1 are a broken invariant and stop the program.
  Matrix(int rows, int cols);

  int rows() const { return rows_; }
  int cols() const { return cols_; }

  // Stores the tile in (row, col); a null tile empties the cell. Cells off the
  // store are not written (false).
  bool set(int row, int col, TilePtr content) {
    if (!inStore(row, col)) return false;
    v_[static_cast<std::size_t>(index(row, col))] = std::move(content);
    return true;
  }
  // The tile of (row, col), or null (also off the store).
  const TilePtr& get(int row, int col) const {
    return inStore(row, col) ? v_[static_cast<std::size_t>(index(row, col))] : kNone;
  }

  // Cells by index, row-major from 0 (hot loops over the whole board).
  int cellCount() const { return static_cast<int>(v_.size()); }
  mTile* tileAtIndex(int i) const { return v_[static_cast<std::size_t>(i)].get(); }

  // Calls fn(row, col, tile or null) for every cell in row-major order.
  void traverse(const std::function<void(int, int, const TilePtr&)>& fn) const;

 protected:
  bool inStore(int row, int col) const { return row >= 1 && row <= rows_ && col >= 1 && col <= cols_; }
  int index(int row, int col) const { return (row - 1) * cols_ + (col - 1); }

  static inline const TilePtr kNone{};
  int rows_;
  int cols_;
  std::vector<TilePtr> v_;
};
