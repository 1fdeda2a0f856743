/*
 * Keeps the items twice: items_ holds their order, the inner container holds them as child nodes.
 * Changes to the list, the margin or the gravity end in doLayout, which adds up the item sizes,
 * resizes the inner container and then places each item. Nothing here watches an item's own size,
 * so doLayout has to be called after changing one.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

namespace engine::ui {

std::shared_ptr<ListView> ListView::create() { return std::make_shared<ListView>(); }

ListView::ListView() = default;

void ListView::pushBackCustomItem(const Node::Ptr& item) { insertCustomItem(item, items_.size()); }

void ListView::insertCustomItem(const Node::Ptr& item, std::size_t index) {
  if (!item) return;
  if (item->getParent()) item->removeFromParent();
  // An index past the end appends.
  index = std::min(index, items_.size());
  items_.insert(items_.begin() + static_cast<long>(index), item);
  inner_->addChild(item);
  doLayout();
}

void ListView::removeItem(std::size_t index) {
  if (index >= items_.size()) return;
  items_[index]->removeFromParent();
  items_.erase(items_.begin() + static_cast<long>(index));
  doLayout();
}

void ListView::removeAllItems() {
  for (auto& i : items_) i->removeFromParent();
  items_.clear();
  doLayout();
}

Node* ListView::getItem(std::size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }

std::size_t ListView::getIndex(const Node* item) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return i;
  return static_cast<std::size_t>(-1);
}

void ListView::setItemsMargin(float margin) {
  margin_ = margin;
  doLayout();
}

void ListView::setGravity(Gravity g) {
  gravity_ = g;
  doLayout();
}

void ListView::doLayout() {
  bool vertical = getDirection() != Direction::HORIZONTAL;
  float total = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Size& s = items_[i]->getContentSize();
    // The margin counts only between neighbours: three items 40 high with margin 10 need 140.
    total += (vertical ? s.height : s.width) + (i ? margin_ : 0);
  }
  const Size& view = getContentSize();
  setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
  // Read back rather than taken from total, so the items follow whatever size the base class
  // settled on.
  const Size& inner = getInnerContainerSize();
  float cursor = vertical ? inner.height : 0;  // the top, or the left
  for (auto& item : items_) {
    const Size& s = item->getContentSize();
    Vec2 ap = item->isIgnoreAnchorPointForPosition() ? Vec2() : item->getAnchorPoint();
    if (vertical) {
      // A gravity of the other axis, such as TOP in a vertical list, falls through to centring.
      float x = gravity_ == Gravity::LEFT    ? 0
                : gravity_ == Gravity::RIGHT ? inner.width - s.width
                                             : (inner.width - s.width) / 2;
      float y = cursor - s.height;
      // x and y are the item's bottom-left corner; the anchor offset turns them into a node
      // position. With an inner height of 140, a first item 40 high gets y = 100 and the next,
      // after a margin of 10, y = 50.
      item->setPosition(x + ap.x * s.width, y + ap.y * s.height);
      cursor = y - margin_;
    } else {
      float y = gravity_ == Gravity::BOTTOM ? 0
                : gravity_ == Gravity::TOP  ? inner.height - s.height
                                            : (inner.height - s.height) / 2;
      item->setPosition(cursor + ap.x * s.width, y + ap.y * s.height);
      cursor += s.width + margin_;
    }
  }
}

}  // namespace engine::ui
