/*
 * Sizes the cell store and walks it by row and column.
 */
#include "app/model/boards/Matrix.h"

#include <cassert>
#include <cstdlib>
#include <cstdio>

Matrix::Matrix(int rows, int cols) : rows_(rows), cols_(cols) {
  if (rows < 1 || cols < 1) {
    std::fprintf(stderr, "Matrix: bad size %d x %d\n", rows, cols);
    std::abort();
  }
  // Resizing leaves every cell null; widening before the multiplication keeps the product out of
  // int.
  v_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
}

void Matrix::traverse(const std::function<void(int, int, const TilePtr&)>& fn) const {
  // index counts from 0: with 4 columns, (2, 3) is slot 6.
  for (int r = 1; r <= rows_; ++r)
    for (int c = 1; c <= cols_; ++c) fn(r, c, v_[static_cast<std::size_t>(index(r, c))]);
}
