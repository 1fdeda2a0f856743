/*
 * Builds a uniform grid in two passes: the first checks the items and finds the cell size, the
 * second drops them into cells. The grid is constructed between the two because its cell size is
 * fixed by the constructor.
 */
#include "app/views/controls/QVGridLayout.h"

#include <algorithm>

#include "app/configs/kvq.h"
#include "app/utilities/AssertionError.h"
#include "app/views/kit/gUtils.h"

QVGridLayout::QVGridLayout(int rows, int cols, engine::Size cellsize, engine::Size cellborder)
    : uiGrid(rows, cols, cellsize, cellborder) {}

std::shared_ptr<QVGridLayout> QVGridLayout::create(const std::vector<engine::Node::Ptr>& items, int rows, int cols,
                                                   engine::Size border, Options options) {
  if (items.empty()) throw qv::AssertionError("QVGridLayout: no items");
  if (rows <= 0 || cols <= 0) throw qv::AssertionError("QVGridLayout: rows and cols must be above 0");
  engine::Size cell{0, 0};
  for (const auto& item : items) {
    if (!item) throw qv::AssertionError("QVGridLayout: item is nil");
    const engine::Size s = SIZE(item.get()).value_or(engine::Size{0, 0});
    cell.width = std::max(cell.width, s.width);
    cell.height = std::max(cell.height, s.height);
  }
  auto grid = std::make_shared<QVGridLayout>(rows, cols, cell, border);
  const engine::Vec2 ap = options.ap.value_or(kvq::AP_CC);
  // An anchor given alone also decides the point in the cell.
  const engine::Vec2 relap = options.relap.value_or(ap);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j) {
      // Cells count from 1, the list from 0: with 3 columns, row 2, column 1 gives 0 + 3 = 3, the
      // fourth item.
      const std::size_t index = static_cast<std::size_t>(j - 1 + (i - 1) * cols);
      if (index < items.size()) grid->addTile(items[index], {i, j}, ap, relap);
    }
  return grid;
}
