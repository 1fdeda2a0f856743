/*
 * Maps 1-based cells, counted from the top, to y-up node coordinates and back: addTile places
 * children through pos, while tilerc turns a world point into a cell.
 */
#include "app/views/kit/uiGrid.h"

#include <cmath>

uiGrid::uiGrid(int rows, int cols, engine::Size cellsize, engine::Size cellborder)
    : rows_(rows), cols_(cols), cellsize_(cellsize), cellborder_(cellborder) {
  setContentSize({cols * (cellsize.width + 2 * cellborder.width), rows * (cellsize.height + 2 * cellborder.height)});
}

std::shared_ptr<uiGrid> uiGrid::create(int rows, int cols, engine::Size cellsize, engine::Size cellborder) {
  return std::make_shared<uiGrid>(rows, cols, cellsize, cellborder);
}

engine::Node* uiGrid::addTile(const engine::Node::Ptr& node, Cell cell, engine::Vec2 anchor,
                              std::optional<engine::Vec2> cellAnchor) {
  // A null node adds nothing and gives nullptr.
  if (!node) return nullptr;
  node->setAnchorPoint(anchor);
  node->setPosition(pos(cell, cellAnchor.value_or(anchor)));
  addChild(node);
  return node.get();
}

engine::Vec2 uiGrid::pos(Cell cell, engine::Vec2 anchor) const {
  const float w = cellsize_.width, h = cellsize_.height;
  const float bw = cellborder_.width, bh = cellborder_.height;
  const float H = getContentSize().height;
  const float x = bw + (cell.col - 1) * (w + 2 * bw) + anchor.x * w;
  // Rows count down from the top edge, so the distance is taken from H. With 3 rows, 100 x 100
  // cells and border 2, H is 312 and the centre of row 1 is at 312 - (0 + 2 + 50) = 260.
  const float y = H - ((cell.row - 1) * (h + 2 * bh) + bh + (1 - anchor.y) * h);
  return {x, y};
}

std::pair<int, int> uiGrid::tilerc(engine::Vec2 worldPoint) const {
  const engine::Vec2 p = convertToNodeSpace(worldPoint);
  // floor, not truncation, sends a point just left of the grid to column 0 instead of 1.
  const int col = static_cast<int>(std::floor(p.x / (cellsize_.width + 2 * cellborder_.width))) + 1;
  const int row = rows_ - static_cast<int>(std::floor(p.y / (cellsize_.height + 2 * cellborder_.height)));
  return {row, col};
}

void uiGrid::traverse(const std::function<void(int row, int col)>& fn) const {
  for (int r = 1; r <= rows_; ++r)
    for (int c = 1; c <= cols_; ++c) fn(r, c);
}
