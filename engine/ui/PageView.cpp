/*
 * Lays pages side by side in the inner container and shows page i by moving the container to -i
 * times the view's width. Drags and wheel turns pick a target page and hand it to scrollToPage,
 * which changes current_ at once and then starts the glide. turning_ marks that glide until the
 * scroll view reports its end, when the page listener is called.
 */
#include "engine/ui/PageView.h"

#include <algorithm>

namespace engine::ui {

std::shared_ptr<PageView> PageView::create() { return std::make_shared<PageView>(); }

PageView::PageView() {
  setDirection(Direction::HORIZONTAL);
  setInertiaScrollEnabled(false);
  addEventListener([this](ScrollView*, ScrollView::EventType t) {
    // Without turning_, the end of an automatic scroll not started by scrollToPage would be
    // announced as a page turn too.
    if (t == ScrollView::EventType::AUTOSCROLL_ENDED && turning_) {
      turning_ = false;
      if (pageCallback_) pageCallback_(this, EventType::TURNING);
    }
  });
}

void PageView::setContentSize(const Size& size) {
  ScrollView::setContentSize(size);
  if (inner_) layoutPages();
}

void PageView::addPage(const std::shared_ptr<Widget>& page) {
  if (!page) return;
  if (page->getParent()) page->removeFromParent();
  pages_.push_back(page);
  inner_->addChild(page);
  layoutPages();
}

void PageView::removeAllPages() {
  for (auto& p : pages_) p->removeFromParent();
  pages_.clear();
  current_ = 0;
  layoutPages();
}

float PageView::pageX(long index) const { return -static_cast<float>(index) * getContentSize().width; }

void PageView::layoutPages() {
  const Size& view = getContentSize();
  // Asks for room for one page even when there are none, so the container does not shrink to
  // nothing.
  setInnerContainerSize(Size(view.width * static_cast<float>(std::max<std::size_t>(1, pages_.size())), view.height));
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    auto& p = pages_[i];
    p->setContentSize(view);
    p->setAnchorPoint(Vec2(0, 0));
    p->setPosition(view.width * static_cast<float>(i), 0);
  }
  // Page positions depend on the view's width, so after a resize the container must move to keep
  // current_ in view.
  setInnerContainerPosition(Vec2(pageX(current_), 0));
}

void PageView::setCurrentPageIndex(long index) {
  if (pages_.empty()) return;
  current_ = std::clamp(index, 0L, static_cast<long>(pages_.size()) - 1);
  stopAutoScroll();
  setInnerContainerPosition(Vec2(pageX(current_), 0));
}

void PageView::scrollToPage(long index, float time) {
  if (pages_.empty()) return;
  current_ = std::clamp(index, 0L, static_cast<long>(pages_.size()) - 1);
  // Set before the scroll starts, so that an end reported from within the call still counts.
  turning_ = true;
  scrollToPosition(Vec2(pageX(current_), 0), time);
}

void PageView::update(float dt) { ScrollView::update(dt); }

bool PageView::scrollByWheel(Vec2 delta) {
  if (pages_.empty() || delta.x == 0) return false;
  const long next = std::clamp(current_ + (delta.x < 0 ? 1L : -1L), 0L, static_cast<long>(pages_.size()) - 1);
  if (next == current_) return false;
  scrollToPage(next);
  return true;
}

void PageView::onDragEnded() {
  if (pages_.empty()) return;
  // In a view 400 wide, page 1 rests at x = -400 and the default limit is 120: letting go at -530
  // gives moved = -130 and turns to page 2.
  float moved = getInnerContainerPosition().x - pageX(current_);  // negative: towards the next page
  float limit = threshold_ * getContentSize().width;
  long target = current_;
  if (moved <= -limit)
    target = current_ + 1;
  else if (moved >= limit)
    target = current_ - 1;
  // target can be -1 or the page count here; scrollToPage clamps it, so the end page glides back.
  scrollToPage(target);
}

}  // namespace engine::ui
