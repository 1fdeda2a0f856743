/*
 * Turns the cell sizes given by the source into running offsets and builds cells just for the
 * indices inside the viewport. reloadData has to run first: it fills offsets_, sizes the container
 * and sets loaded_, after which moves of the container reach refreshCells through
 * onContainerMoved. refreshCells passes cells between used_, kept sorted by index, and freed_,
 * from which the source can draw with dequeueCell while it is asked for a cell.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

namespace engine::ui {

// Stores the source and the size; no cell is built until reloadData is called.
std::shared_ptr<TableView> TableView::create(TableViewSource source, Size viewSize) {
  auto t = std::make_shared<TableView>();
  t->setSource(std::move(source));
  t->setContentSize(viewSize);
  return t;
}

void TableView::setVerticalFillOrder(FillOrder order) {
  if (order_ == order) return;
  order_ = order;
  if (loaded_) reloadData();
}

TableViewCellPtr TableView::dequeueCell() {
  if (freed_.empty()) return nullptr;
  TableViewCellPtr c = freed_.front();
  freed_.pop_front();
  return c;
}

TableViewCell* TableView::cellAtIndex(long idx) const {
  for (const auto& c : used_)
    if (c->getIdx() == idx) return c.get();
  return nullptr;
}

void TableView::setContentOffset(Vec2 offset, bool animated) {
  if (animated)
    scrollToPosition(offset, 0.3f);
  else
    setInnerContainerPosition(clampPosition(offset));
}

Vec2 TableView::cellPosition(long idx) const {
  float start = offsets_[static_cast<std::size_t>(idx)];
  // offsets_ holds one entry more than there are cells, so idx + 1 is valid for the last cell too.
  // In a TOP_DOWN container 300 high, a cell spanning 0 to 50 stands at y = 250, since y grows
  // upward.
  float end = offsets_[static_cast<std::size_t>(idx) + 1];
  if (!vertical()) return Vec2(start, 0);
  float h = getInnerContainerSize().height;
  return order_ == FillOrder::TOP_DOWN ? Vec2(0, h - end) : Vec2(0, start);
}

long TableView::indexAtOffset(float offset) const {
  // The cell whose span holds the offset along the list.
  auto it = std::upper_bound(offsets_.begin(), offsets_.end(), offset);
  // With offsets 0, 50, 120, an offset of 50 belongs to cell 1, because upper_bound passes equal
  // entries. 120 would give 2 and is clamped to 1.
  long i = static_cast<long>(it - offsets_.begin()) - 1;
  return std::clamp(i, 0L, std::max(0L, cellCount() - 1));
}

void TableView::reloadData() {
  for (auto& c : used_) {
    c->removeFromParent();
    c->reset();
    freed_.push_back(c);
  }
  used_.clear();
  // A missing callback or a negative count means an empty list; offsets_ then holds a single 0,
  // which keeps back() valid.
  long n = source_.numberOfCells ? std::max(0L, source_.numberOfCells(this)) : 0;
  offsets_.assign(static_cast<std::size_t>(n) + 1, 0.f);
  for (long i = 0; i < n; ++i) {
    Size s = source_.cellSize ? source_.cellSize(this, i) : Size();
    offsets_[static_cast<std::size_t>(i) + 1] =
        offsets_[static_cast<std::size_t>(i)] + (vertical() ? s.height : s.width);
  }
  // Read before the resize, which moves the container. If its height grows from 300 to 400 at y =
  // -150, keep.y becomes -250 and the top edge stays at 150.
  Vec2 keep = getInnerContainerPosition();
  float oldH = getInnerContainerSize().height;
  float total = offsets_.back();
  // The resize calls onContainerMoved, which would otherwise build cells for a position that is
  // about to change.
  refreshing_ = true;
  setInnerContainerSize(vertical() ? Size(getContentSize().width, total) : Size(total, getContentSize().height));
  refreshing_ = false;
  if (!loaded_) {
    // Set before the jump, so the move it causes already builds cells.
    loaded_ = true;
    if (vertical())
      jumpToTop();
    else
      jumpToLeft();
  } else {
    // Keep the distance from the container's top for vertical lists.
    if (vertical()) keep.y += oldH - getInnerContainerSize().height;
    setInnerContainerPosition(clampPosition(keep));
  }
  refreshCells();
}

void TableView::onContainerMoved() {
  if (!refreshing_ && loaded_) refreshCells();
}

void TableView::refreshCells() {
  long n = cellCount();
  // indexAtOffset would return 0 for an empty list, and the source would be asked for a cell it
  // does not have.
  if (n == 0) return;
  Vec2 pos = getInnerContainerPosition();
  const Size& view = getContentSize();
  float lo, hi;  // visible span along the list, from its start
  if (vertical()) {
    float h = getInnerContainerSize().height;
    // View 100 high, container 300 high at y = -200: bottom is 200 and top 300, which for TOP_DOWN
    // gives the span 0 to 100.
    float bottom = -pos.y, top = -pos.y + view.height;  // in container space
    if (order_ == FillOrder::TOP_DOWN) {
      lo = h - top;
      hi = h - bottom;
    } else {
      lo = bottom;
      hi = top;
    }
  } else {
    lo = -pos.x;
    hi = -pos.x + view.width;
  }
  long first = indexAtOffset(std::max(0.f, lo));
  // The small step back leaves out a cell that starts exactly at the far edge: cells of 50 in a
  // span of 0 to 100 give 0 and 1, not 2.
  long last = indexAtOffset(std::max(0.f, hi - 0.001f));
  // Cells out of view go to the free queue.
  for (auto it = used_.begin(); it != used_.end();) {
    long idx = (*it)->getIdx();
    if (idx < first || idx > last) {
      (*it)->removeFromParent();
      (*it)->reset();
      freed_.push_back(*it);
      it = used_.erase(it);
    } else {
      ++it;
    }
  }
  for (long i = first; i <= last; ++i) {
    if (cellAtIndex(i) || !source_.cellAtIndex) continue;
    TableViewCellPtr cell = source_.cellAtIndex(this, i);
    if (!cell) continue;
    // A cell handed out again must not also wait in the queue.
    freed_.erase(std::remove(freed_.begin(), freed_.end(), cell), freed_.end());
    cell->setIdx(i);
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(cellPosition(i));
    if (cell->getParent() != inner_.get()) {
      if (cell->getParent()) cell->removeFromParent();
      inner_->addChild(cell);
    }
    used_.push_back(cell);
  }
  // New cells were appended, so after scrolling back the lower indices stand last; usedCells()
  // promises index order.
  std::sort(used_.begin(), used_.end(), [](const auto& a, const auto& b) { return a->getIdx() < b->getIdx(); });
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
  // Read first, because the base call ends the drag and clears the flag.
  bool wasDrag = isDragging();
  ScrollView::onTouchEnded(touch, event);
  if (wasDrag || !source_.cellTouched) return;
  Vec2 p = inner_->convertToNodeSpace(touch->getLocation());
  for (const auto& c : used_) {
    Rect r(c->getPosition(), vertical() ? Size(getContentSize().width, 0) : Size(0, getContentSize().height));
    long i = c->getIdx();
    float len = offsets_[static_cast<std::size_t>(i) + 1] - offsets_[static_cast<std::size_t>(i)];
    if (vertical())
      r.size.height = len;
    else
      r.size.width = len;
    if (r.containsPoint(p)) {
      // The callback may reload the table and empty used_, so this copy keeps the cell alive, and
      // the loop is left right after the call.
      auto keep = c;
      source_.cellTouched(this, c.get());
      return;
    }
  }
}

}  // namespace engine::ui
