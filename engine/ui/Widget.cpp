/*
 * Turns raw touches into widget touch events. Enabling touch registers a listener that forwards to
 * the four onTouch methods; a begin that passes the state, hit and clip checks highlights the
 * widget, and later moves keep that highlight in step with the finger. Parents are told before the
 * widget's own callbacks, so a parent can take the touch first. The highlight left at the end
 * decides between ENDED with a click and CANCELED.
 */
#include "engine/ui/Widget.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/ClipArea.h"

namespace engine::ui {

Widget::Widget() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Widget::~Widget() {
  // The listener's lambdas hold a raw this, so it has to leave the dispatcher before the widget is
  // gone. An id of 0 means none is registered.
  if (listenerId_) Director::getInstance()->getEventDispatcher().removeEventListener(listenerId_);
}

std::shared_ptr<Widget> Widget::create() { return std::make_shared<Widget>(); }

void Widget::setTouchEnabled(bool enabled) {
  // Without this check a second enable would register another listener and overwrite the id needed
  // to remove the first.
  if (enabled == touchEnabled_) return;
  touchEnabled_ = enabled;
  auto& dispatcher = Director::getInstance()->getEventDispatcher();
  if (enabled) {
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    listenerId_ = dispatcher.addEventListenerWithSceneGraphPriority(listener_, this);
  } else {
    if (listenerId_) dispatcher.removeEventListener(listenerId_);
    listenerId_ = 0;
    listener_.reset();
  }
}

void Widget::setSwallowTouches(bool swallow) {
  swallow_ = swallow;
  // The flag is also kept in swallow_, because setTouchEnabled creates a new listener at each
  // enable and copies it from there.
  if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setEnabled(bool enabled) {
  enabled_ = enabled;
  updateLook();
}

void Widget::setBright(bool bright) {
  bright_ = bright;
  updateLook();
}

void Widget::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  updateLook();
}

void Widget::updateLook() {
  if (!bright_)
    onPressStateChangedToDisabled();
  else if (highlighted_)
    onPressStateChangedToPressed();
  else
    onPressStateChangedToNormal();
}

bool Widget::hitTest(Vec2 worldPoint) const {
  Vec2 p = convertToNodeSpace(worldPoint);
  const Size& s = getContentSize();
  // All four edges count as inside: a 100 by 40 widget accepts the point (100, 40).
  return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

bool Widget::isClippedOut(Vec2 worldPoint) const {
  for (Node* n = getParent(); n; n = n->getParent()) {
    if (auto* clip = dynamic_cast<ClipArea*>(n); clip && clip->clipsOut(worldPoint)) return true;
  }
  return false;
}

Widget* Widget::getWidgetParent() const {
  for (Node* n = getParent(); n; n = n->getParent())
    if (auto* w = dynamic_cast<Widget*>(n)) return w;
  return nullptr;
}

void Widget::pushTouchEvent(TouchEventType type) {
  // Keep the widget alive while its listener runs: the listener may remove it.
  auto self = getPtr();
  if (touchCallback_) touchCallback_(this, type);
  if (type == TouchEventType::ENDED && clickCallback_) clickCallback_(this);
}

void Widget::propagateToParent(TouchEventType type, Touch* touch) {
  if (!propagate_) return;
  if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, this, touch);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  if (!propagate_) return;
  if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

void Widget::takeTouchAway() {
  // The mark lasts until the next onTouchBegan, so later moves inside the box cannot highlight the
  // widget again.
  takenAway_ = true;
  setHighlighted(false);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
  // Assigned directly so that setHighlighted(true) below sees a change and updates the look.
  highlighted_ = false;
  takenAway_ = false;
  if (!enabled_ || !touchEnabled_ || !isVisibleInHierarchy()) return false;
  touchBegan_ = touch->getLocation();
  if (!hitTest(touchBegan_) || isClippedOut(touchBegan_)) return false;
  setHighlighted(true);
  auto self = getPtr();
  propagateToParent(TouchEventType::BEGAN, touch);
  pushTouchEvent(TouchEventType::BEGAN);
  return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
  touchMoved_ = touch->getLocation();
  auto self = getPtr();
  // The parent may take the touch (a scroll view that starts scrolling); it
  // then un-highlights this widget, so the end becomes a cancel.
  propagateToParent(TouchEventType::MOVED, touch);
  setHighlighted(!takenAway_ && hitTest(touchMoved_));
  pushTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
  touchEnded_ = touch->getLocation();
  auto self = getPtr();
  propagateToParent(TouchEventType::ENDED, touch);
  // Read after the parent was told, since it may have taken the touch, and before the next line
  // clears it. A finger lifted after sliding outside gives CANCELED and no click.
  bool highlighted = highlighted_;
  setHighlighted(false);
  pushTouchEvent(highlighted ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
  auto self = getPtr();
  setHighlighted(false);
  propagateToParent(TouchEventType::CANCELED, touch);
  pushTouchEvent(TouchEventType::CANCELED);
}

}  // namespace engine::ui
