/*
 * Collects items into rows of differing length and places them only in done(), when the widest row
 * and the number of rows are known. The tab size must be set first, then items may come in any
 * order, then done(). Row 1 is at the top, since heights are counted down from the full height.
 */
#include "app/views/kit/QVTabLayout.h"

#include <algorithm>

#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"

std::shared_ptr<QVTabLayout> QVTabLayout::create() { return std::make_shared<QVTabLayout>(); }

void QVTabLayout::addItem(const engine::Node::Ptr& item, int row, int column) {
  if (!tabSize_) {
    qv::log::error("[QVTabLayout] plz call setTabSize first!");
    return;
  }
  if (!item || row < 1 || column < 1) {
    qv::log::error("[QVTabLayout] addItem needs an item, a row and a column", row, column);
    return;
  }
  if (static_cast<int>(rows_.size()) < row) rows_.resize(row);
  auto& cells = rows_[row - 1];
  // Padding stops one short of the column so that push_back fills it: column 3 of an empty row
  // gets two null places first.
  if (static_cast<int>(cells.size()) < column - 1) cells.resize(column - 1);  // "PLACEHOLDER" places
  if (static_cast<int>(cells.size()) >= column) {
    cells[column - 1] = item;
  } else {
    cells.push_back(item);
  }
}

void QVTabLayout::done() {
  const engine::Size tab = tabSize_.value_or(engine::Size{0, 0});
  std::size_t cols = 0;
  for (const auto& r : rows_) cols = std::max(cols, r.size());
  const float height = tab.height * static_cast<float>(rows_.size());
  setContentSize({tab.width * static_cast<float>(cols), height});
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    for (std::size_t c = 0; c < rows_[r].size(); ++c) {
      const auto& item = rows_[r][c];
      if (!item) continue;
      // With 100 x 40 tabs, two rows and centred alignment, r 0 and c 1 give (150, 60).
      const engine::Vec2 at{tab.width * (static_cast<float>(c) + alignment_.x),
                            height - tab.height * (static_cast<float>(r) + 1.f - alignment_.y)};
      qv::ui::addTo(item, this, alignment_, at);
    }
  }
}
