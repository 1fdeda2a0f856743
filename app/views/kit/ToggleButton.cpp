/*
 * Stacks buttons at the centre of one node and replaces each one's touch listener with a wrapper
 * that calls the original and then advances the toggle. The wrappers and switchToIdx share idx_,
 * which decides which button is enabled and visible. Without buttons, switching does nothing and
 * the next index is 0.
 */
#include "app/views/kit/ToggleButton.h"

#include <algorithm>

#include "app/views/kit/qvui.h"

std::shared_ptr<ToggleButton> ToggleButton::createWithButtons(
    std::vector<std::shared_ptr<engine::ui::Button>> buttons) {
  auto t = std::make_shared<ToggleButton>();
  engine::Size size{0, 0};
  for (const auto& b : buttons) size = qv::ui::boundsize(size, b->getContentSize());
  t->setContentSize(size);
  t->btns_ = std::move(buttons);
  // Weak, because the toggle holds the buttons and a strong pointer in their listeners would form
  // a cycle.
  std::weak_ptr<engine::Node> weak = t;
  for (std::size_t i = 0; i < t->btns_.size(); ++i) {
    auto& b = t->btns_[i];
    qv::ui::addToCenter(b, t.get());
    engine::ui::Widget::TouchCallback own = b->getTouchEventListener();
    b->addTouchEventListener([weak, own, i](engine::ui::Widget* sender, engine::ui::Widget::TouchEventType type) {
      auto self = std::static_pointer_cast<ToggleButton>(weak.lock());
      if (!self || type != engine::ui::Widget::TouchEventType::ENDED) return;
      if (static_cast<int>(i) != self->idx_ || !self->toggleEnabled_) return;
      if (own) own(sender, type);
      // The next index is read after the button's own listener, so a switch made in there counts
      // too; with three buttons, 2 wraps to 0.
      self->switchToIdx(self->nextIdx());
    });
  }
  t->switchToIdx(0);
  return t;
}

int ToggleButton::nextIdx() const { return btns_.empty() ? 0 : (idx_ + 1) % static_cast<int>(btns_.size()); }

void ToggleButton::switchToIdx(int i) {
  if (btns_.empty()) return;
  // An index out of range settles on the nearest end: with three buttons, 7 selects 2 and -1
  // selects 0.
  idx_ = std::clamp(i, 0, static_cast<int>(btns_.size()) - 1);
  for (std::size_t k = 0; k < btns_.size(); ++k) {
    const bool current = static_cast<int>(k) == idx_;
    btns_[k]->setEnabled(current);
    btns_[k]->setCascadeOpacityEnabled(true);
    btns_[k]->setOpacity(current ? 255 : 0);
  }
}
