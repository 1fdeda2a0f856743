#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class TableView;

// One cell of a table view; the table sets its index.
class TableViewCell : public Node {
 public:
  static std::shared_ptr<TableViewCell> create() { return std::make_shared<TableViewCell>(); }
  long getIdx() const { return idx_; }
  void setIdx(long idx) { idx_ = idx; }
  // Called when the cell goes back to the table's free queue.
  virtual void reset() { idx_ = -1; }

 private:
  long idx_ = -1;
};

using TableViewCellPtr = std::shared_ptr<TableViewCell>;

// What the table asks its owner: the number of cells, each cell's size, and
// the cell of an index (built on demand, ideally from dequeueCell()).
struct TableViewSource {
  std::function<long(TableView*)> numberOfCells;
  std::function<Size(TableView*, long idx)> cellSize;
  std::function<TableViewCellPtr(TableView*, long idx)> cellAtIndex;
  std::function<void(TableView*, TableViewCell*)> cellTouched;  // optional
};

// A scroll view that builds only the cells in view. Cells that scroll out go
// to a free queue for reuse. Vertically, cell 0 stands at the top (TOP_DOWN)
// or at the bottom (BOTTOM_UP); horizontally cell 0 is at the left.
class TableView : public ScrollView {
 public:
  enum class FillOrder { TOP_DOWN, BOTTOM_UP };

  static std::shared_ptr<TableView> create(TableViewSource source, Size viewSize);
  TableView() = default;

  void setSource(TableViewSource source) { source_ = std::move(source); }
  void setVerticalFillOrder(FillOrder order);
  FillOrder getVerticalFillOrder() const { return order_; }

  // Rebuilds every cell from the source. The first load shows the start of
  // the list (the top, or the left); later loads keep the current offset,
  // moved into the new range when the list got shorter.
  void reloadData();
  // A free cell to reuse, or nullptr.
  TableViewCellPtr dequeueCell();
  TableViewCell* cellAtIndex(long idx) const;
  // The inner container's position.
  Vec2 getContentOffset() const { return getInnerContainerPosition(); }
  void setContentOffset(Vec2 offset, bool animated = false);
  // The cells now built, by index.
  const std::vector<TableViewCellPtr>& usedCells() const { return used_; }
  long cellCount() const { return static_cast<long>(offsets_.empty() ? 0 : offsets_.size() - 1); }

  void onTouchEnded(Touch* touch, Event* event) override;

 protected:
  void onContainerMoved() override;

 private:
  bool vertical() const { return getDirection() != Direction::HORIZONTAL; }
  Vec2 cellPosition(long idx) const;
  void refreshCells();
  long indexAtOffset(float offset) const;

  TableViewSource source_;
  FillOrder order_ = FillOrder::TOP_DOWN;
  std::vector<float> offsets_;  // start of cell i along the list, and the total at the end
  std::vector<TableViewCellPtr> used_;
  std::deque<TableViewCellPtr> freed_;
  bool loaded_ = false;
  bool refreshing_ = false;
};

using TableViewPtr = std::shared_ptr<TableView>;

}  // namespace engine::ui
