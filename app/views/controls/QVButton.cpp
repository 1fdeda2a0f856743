/*
 * Turns nodes into touch targets by way of a hidden child button. extend() adds the child under a
 * fixed name, and the static listener and switch calls find it again by that name, so they return
 * false until extend() has run.
 */
#include "app/views/controls/QVButton.h"

#include "app/configs/kvq.h"
#include "app/utilities/AssertionError.h"
#include "app/views/kit/qvui.h"

std::shared_ptr<QVButton> QVButton::create() { return std::make_shared<QVButton>(); }

void QVButton::setEnabledQV(bool enabled) {
  Widget::setTouchEnabled(enabled);
  setBright(enabled);
}

engine::Node* QVButton::extend(engine::Node* node) {
  if (!node) throw qv::AssertionError("QVButton.extend, passed in object is nil");
  // The size is read once, so extend a node after it has its final content size.
  auto inner = qv::ui::newButtonForSize(node->getContentSize());
  inner->setName(kTouchChildName);
  qv::ui::addToCenter(inner, node);
  return node;
}

engine::ui::Button* QVButton::touchTarget(const engine::Node* node) {
  if (!node) return nullptr;
  return node->getChildByName<engine::ui::Button>(kTouchChildName);
}

bool QVButton::addTouchEventListener(engine::Node* node, engine::ui::Widget::TouchCallback listener) {
  auto* target = touchTarget(node);
  if (!target) return false;
  target->addTouchEventListener(std::move(listener));
  return true;
}

bool QVButton::setTouchEnabled(engine::Node* node, bool enabled) {
  auto* target = touchTarget(node);
  if (!target) return false;
  target->setTouchEnabled(enabled);
  return true;
}
