#pragma once
// The board's geometry: a widget of rows x cols cells. Cells are (row, col)
// counted from 1, row 1 at the top, column 1 at the left. Every cell has its
// border on all four sides, so neighbours are two borders apart; the grid is
// cols * (w + 2 bw) by rows * (h + 2 bh).

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/Types.h"
#include "engine/ui/Widget.h"

class uiGrid : public engine::ui::Widget {
 public:
  struct Cell {
    int row = 1;
    int col = 1;
    bool operator==(const Cell&) const = default;
  };

  uiGrid(int rows, int cols, engine::Size cellsize, engine::Size cellborder);
  static std::shared_ptr<uiGrid> create(int rows, int cols, engine::Size cellsize, engine::Size cellborder);

  // Adds node as a child at pos(cell, cellAnchor), with its anchor set to
  // anchor (default the centre); cellAnchor defaults to anchor.
  engine::Node* addTile(const engine::Node::Ptr& node, Cell cell, engine::Vec2 anchor = {0.5f, 0.5f},
                        std::optional<engine::Vec2> cellAnchor = std::nullopt);
  // The point of the cell's picture area at the relative anchor, grid space.
  engine::Vec2 pos(Cell cell, engine::Vec2 anchor = {0.5f, 0.5f}) const;
  // Row and column under a world point; not clamped to the grid.
  std::pair<int, int> tilerc(engine::Vec2 worldPoint) const;
  const engine::Size& getCellsize() const { return cellsize_; }
  const engine::Size& getCellborder() const { return cellborder_; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // fn(row, col) for every cell, rows outer, columns inner.
  void traverse(const std::function<void(int row, int col)>& fn) const;

 private:
  int rows_;
  int cols_;
  engine::Size cellsize_;
  engine::Size cellborder_;
};
