#pragma once

#include <functional>
#include <memory>

#include "engine/EventListener.h"
#include "engine/Node.h"

namespace engine::ui {

// Base of the touchable controls. A widget with touch enabled claims a touch
// that begins inside it (hit test on its content box, with every ancestor
// visible and no clipping ancestor cutting the point off), reports began,
// moved, ended and cancelled to its listener, and either swallows the touch
// or lets it go on to the nodes below. With propagation on, it also hands its
// touch events to the nearest parent widget (a scroll view uses that to take a
// drag over a button: the button then gets cancelled, never ended).
class Widget : public Node {
 public:
  enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
  using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
  using ClickCallback = std::function<void(Widget* sender)>;

  Widget();
  ~Widget() override;
  static std::shared_ptr<Widget> create();

  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const { return swallow_; }
  void setPropagateTouchEvents(bool propagate) { propagate_ = propagate; }
  bool isPropagateTouchEvents() const { return propagate_; }

  void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
  const TouchCallback& getTouchEventListener() const { return touchCallback_; }
  void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

  // Enabled and bright are the two halves of the disabled look: a disabled
  // widget takes no touches, a widget that is not bright shows its disabled face.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setBright(bool bright);
  bool isBright() const { return bright_; }
  void setHighlighted(bool highlighted);
  bool isHighlighted() const { return highlighted_; }

  // True when the world point lies in the content box.
  virtual bool hitTest(Vec2 worldPoint) const;
  // True when a clipping ancestor cuts the world point off.
  bool isClippedOut(Vec2 worldPoint) const;

  // The size used for layout: the content size.
  virtual Size getLayoutSize() const { return getContentSize(); }

  Vec2 getTouchBeganPosition() const { return touchBegan_; }
  Vec2 getTouchMovePosition() const { return touchMoved_; }
  Vec2 getTouchEndPosition() const { return touchEnded_; }

  // The nearest ancestor that is a widget.
  Widget* getWidgetParent() const;

  // Touch entry points, also used to feed synthetic touches.
  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);

  // A child widget's touch event, handed up when it propagates.
  virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
  // A parent took the current touch over (it scrolls): this widget stops
  // looking pressed and its touch ends as cancelled.
  void takeTouchAway();
  bool isTouchTakenAway() const { return takenAway_; }

 protected:
  // The look follows the state: normal, pressed or disabled.
  virtual void onPressStateChangedToNormal() {}
  virtual void onPressStateChangedToPressed() {}
  virtual void onPressStateChangedToDisabled() {}
  void updateLook();
  void propagateToParent(TouchEventType type, Touch* touch);
  void pushTouchEvent(TouchEventType type);

 private:
  std::shared_ptr<EventListenerTouchOneByOne> listener_;
  int listenerId_ = 0;
  TouchCallback touchCallback_;
  ClickCallback clickCallback_;
  bool touchEnabled_ = false;
  bool swallow_ = true;
  bool propagate_ = true;
  bool enabled_ = true;
  bool bright_ = true;
  bool highlighted_ = false;
  bool takenAway_ = false;
  Vec2 touchBegan_, touchMoved_, touchEnded_;
};

using WidgetPtr = std::shared_ptr<Widget>;

}  // namespace engine::ui
