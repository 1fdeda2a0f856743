#pragma once
// QVGridLayout: a board-geometry grid (uiGrid) of rows x cols cells, filled
// once at creation with a list of items, row by row from the top left:
// item j + (i - 1) cols goes into the cell (row i, column j). Items beyond
// rows x cols are not placed; cells without an item stay empty.
//
// The cell is the largest width by the largest height among the items, each
// measured by SIZE (a node of zero content size counts with its layout size,
// or as 10 x 10). border is the margin on each side of every cell, so the
// grid spans cols (cell.w + 2 border.w) by rows (cell.h + 2 border.h).
// Each item gets the anchor ap (default the centre) and is put on the point
// relap of its cell (default ap).
//
// An empty list, or rows or cols not above 0, throws qv::AssertionError.

#include <memory>
#include <optional>
#include <vector>

#include "app/views/kit/uiGrid.h"
#include "engine/Node.h"
#include "engine/Types.h"

class QVGridLayout : public uiGrid {
 public:
  // Class constant kept for callers that name it; nothing reads it.
  static constexpr const char* S_MAXITEM = "maxitem";

  struct Options {
    std::optional<engine::Vec2> ap;
    std::optional<engine::Vec2> relap;
  };

  QVGridLayout(int rows, int cols, engine::Size cellsize, engine::Size cellborder);
  static std::shared_ptr<QVGridLayout> create(const std::vector<engine::Node::Ptr>& items, int rows, int cols,
                                              engine::Size border = {0, 0}, Options options = {});
};
