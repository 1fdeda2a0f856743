#pragma once
// QVButton: the button class of every button the node factories make
// (qv::ui::newButton, newButtonForSize), and the way to make any node a touch
// target.
//
// QVButton::extend(node) adds an invisible button of the node's content size
// (no images, no callback) at the node's centre, named kTouchChildName; it
// takes the touches on the node's area, so they do not fall through to what
// lies beneath (dialogs do this to their panels and backgrounds). The node's
// touch listener and touch switch are those of that inner button: set them
// with QVButton::addTouchEventListener(node, listener) and
// QVButton::setTouchEnabled(node, flag), or reach the button itself with
// touchTarget(node). A missing node throws qv::AssertionError
// ("QVButton.extend, passed in object is nil"). Returns the node.

#include <memory>

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

class QVButton : public engine::ui::Button {
 public:
  static constexpr const char* kTouchChildName = "__QVButton_touch";

  static std::shared_ptr<QVButton> create();

  // Touches and the bright (not disabled) look on or off together.
  void setEnabledQV(bool enabled);

  static engine::Node* extend(engine::Node* node);
  static engine::Node* extend(const engine::Node::Ptr& node) { return extend(node.get()); }
  // The inner button of an extended node; nullptr for a node never extended.
  static engine::ui::Button* touchTarget(const engine::Node* node);
  // The extended node's own listener and switch, passed on to its inner
  // button. False when the node was never extended.
  static bool addTouchEventListener(engine::Node* node, engine::ui::Widget::TouchCallback listener);
  static bool setTouchEnabled(engine::Node* node, bool enabled);

  using engine::ui::Widget::addTouchEventListener;
  using engine::ui::Widget::setTouchEnabled;
};
