/*
 * Scrolls by shifting an inner container under a fixed viewport; its normal position runs from a
 * negative minimum up to 0 on both axes. Drags, wheel turns, the glide after release and timed
 * scrolls go through moveContainerBy, which masks the axis, clamps and reports, while jumps set
 * the position directly. Touches come either to the view itself or, through interceptTouchEvent,
 * from a widget inside it, and both feed beginDrag, dragTo and endDrag. The glide and the timed
 * scroll share update(), and updating_ records whether it is scheduled.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Renderer.h"

namespace engine::ui {

ScrollView::ScrollView() {
  setAnchorPoint(Vec2(0, 0));
  inner_ = Widget::create();
  inner_->setAnchorPoint(Vec2(0, 0));
  inner_->setCascadeColorEnabled(true);
  inner_->setCascadeOpacityEnabled(true);
  Node::addChild(inner_);
  setTouchEnabled(true);
  auto wheel = EventListenerMouse::create();
  wheel->onMouseScroll = [this](EventMouse* e) {
    const Vec2 at = e->getLocation();
    if (direction_ == Direction::NONE || !isVisibleInHierarchy() || !hitTest(at) || isClippedOut(at)) return;
    Vec2 delta = e->getScroll();
    // A purely vertical turn drives a horizontal view: (0, 3) becomes (-3, 0). A delta with its
    // own x part stays as it is.
    if (direction_ == Direction::HORIZONTAL && delta.x == 0) delta = Vec2(-delta.y, 0);
    // Stopping the event only after a real move lets another view take the turn when this one is
    // already at its end.
    if (scrollByWheel(delta)) e->stopPropagation();
  };
  wheelListenerId_ = Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(wheel, this);
}

ScrollView::~ScrollView() {
  // The listener's lambda holds a raw this, so it must not outlive the view.
  if (wheelListenerId_) Director::getInstance()->getEventDispatcher().removeEventListener(wheelListenerId_);
}

// Compares positions around the move, so a turn against the end of the range returns false. A
// running glide or timed scroll is stopped even then.
bool ScrollView::scrollByWheel(Vec2 delta) {
  stopAutoScroll();
  const Vec2 before = inner_->getPosition();
  moveContainerBy(delta);
  return inner_->getPosition() != before;
}

std::shared_ptr<ScrollView> ScrollView::create() { return std::make_shared<ScrollView>(); }

void ScrollView::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  if (!inner_) return;
  // Asking for the present size again lets setInnerContainerSize raise it to the new view size and
  // clamp the position. A container that was enlarged this way does not shrink back with the view.
  Size inner = inner_->getContentSize();
  setInnerContainerSize(inner);
}

void ScrollView::setInnerContainerSize(const Size& requested) {
  const Size& view = getContentSize();
  Size size(std::max(requested.width, view.width), std::max(requested.height, view.height));
  Size old = inner_->getContentSize();
  Vec2 pos = inner_->getPosition();
  // Keep the top edge where it was relative to the view's top.
  float topGap = old.height > 0 ? (pos.y + old.height) - view.height : 0;
  inner_->setContentSize(size);
  // View 100 high, container 300 at y -200: the gap is 0, and growing to 400 gives y = -300, so
  // the tops still meet. A container with no height yet also takes gap 0 and opens at the top.
  float y = view.height - size.height + topGap;
  inner_->setPosition(clampPosition(Vec2(pos.x, y)));
  // Subclasses hear of the move, but a resize sends no SCROLLING event.
  onContainerMoved();
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

// The subclass hook runs before the callback, so listeners see its state already updated. Edge
// events such as SCROLL_TO_TOP are not sent from here, even when a jump lands on an edge.
void ScrollView::setInnerContainerPosition(Vec2 position) {
  inner_->setPosition(position);
  onContainerMoved();
  notify(EventType::SCROLLING);
}

Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::addChildToInner(const Node::Ptr& child, int z) { inner_->addChild(child, z); }

// A view 100 wide over a container 300 wide gives -200, where the right edges meet. The cap at 0
// keeps the lower bound from passing the upper one, which std::clamp requires.
float ScrollView::minContainerX() const {
  return std::min(0.f, getContentSize().width - inner_->getContentSize().width);
}
float ScrollView::minContainerY() const {
  return std::min(0.f, getContentSize().height - inner_->getContentSize().height);
}

Vec2 ScrollView::clampPosition(Vec2 p) const {
  return Vec2(std::clamp(p.x, minContainerX(), 0.f), std::clamp(p.y, minContainerY(), 0.f));
}

void ScrollView::notify(EventType type) {
  if (scrollCallback_) scrollCallback_(this, type);
}

void ScrollView::moveContainerBy(Vec2 delta) {
  if (direction_ == Direction::VERTICAL) delta.x = 0;
  if (direction_ == Direction::HORIZONTAL) delta.y = 0;
  if (direction_ == Direction::NONE) return;
  Vec2 before = inner_->getPosition();
  Vec2 target = before + delta;
  // Without bounce the container never leaves its range. With bounce we allow
  // the same range too: the game switches bounce off everywhere.
  Vec2 after = clampPosition(target);
  // Pushing on against an edge sends no events, and update() takes the lack of movement as the end
  // of a glide.
  if (after == before) return;
  inner_->setPosition(after);
  onContainerMoved();
  notify(EventType::SCROLLING);
  // An edge event needs a change on its axis, so it marks the arrival and does not repeat while
  // resting there. The lowest y is the top because y grows upward. Exact comparison works since
  // clamping returns the bound itself.
  if (after.y == minContainerY() && before.y != after.y) notify(EventType::SCROLL_TO_TOP);
  if (after.y == 0 && before.y != after.y) notify(EventType::SCROLL_TO_BOTTOM);
  if (after.x == 0 && before.x != after.x) notify(EventType::SCROLL_TO_LEFT);
  if (after.x == minContainerX() && before.x != after.x) notify(EventType::SCROLL_TO_RIGHT);
}

void ScrollView::jumpToTop() { setInnerContainerPosition(Vec2(inner_->getPositionX(), minContainerY())); }
void ScrollView::jumpToBottom() { setInnerContainerPosition(Vec2(inner_->getPositionX(), 0)); }
void ScrollView::jumpToLeft() { setInnerContainerPosition(Vec2(0, inner_->getPositionY())); }
void ScrollView::jumpToRight() { setInnerContainerPosition(Vec2(minContainerX(), inner_->getPositionY())); }

void ScrollView::jumpToPercentVertical(float percent) {
  // h is the distance that can be scrolled. With h = 200, 0 % gives y -200 (top), 25 % gives -150
  // and 100 % gives 0 (bottom).
  float h = -minContainerY();
  setInnerContainerPosition(Vec2(inner_->getPositionX(), -h + std::clamp(percent, 0.f, 100.f) * h / 100.f));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
  // Runs opposite to the vertical case, since the left end is x = 0: with 200 to scroll, 25 %
  // gives -50.
  float w = -minContainerX();
  setInnerContainerPosition(Vec2(-std::clamp(percent, 0.f, 100.f) * w / 100.f, inner_->getPositionY()));
}

void ScrollView::scrollToPosition(Vec2 position, float time, bool attenuated) {
  autoFrom_ = inner_->getPosition();
  // Clamped up front, so the easing is spread over the distance that can really be covered.
  autoTo_ = clampPosition(position);
  autoTime_ = std::max(0.f, time);
  autoElapsed_ = 0;
  attenuated_ = attenuated;
  gliding_ = false;
  // With no time to spend, SCROLLING and then AUTOSCROLL_ENDED go out within this call.
  if (autoTime_ <= 0) {
    setInnerContainerPosition(autoTo_);
    notify(EventType::AUTOSCROLL_ENDED);
    return;
  }
  autoScrolling_ = true;
  // A glide or an earlier scroll may already have update() scheduled.
  if (!updating_) {
    scheduleUpdate();
    updating_ = true;
  }
}

void ScrollView::scrollToTop(float t, bool a) { scrollToPosition(Vec2(inner_->getPositionX(), minContainerY()), t, a); }
void ScrollView::scrollToBottom(float t, bool a) { scrollToPosition(Vec2(inner_->getPositionX(), 0), t, a); }
void ScrollView::scrollToLeft(float t, bool a) { scrollToPosition(Vec2(0, inner_->getPositionY()), t, a); }
void ScrollView::scrollToRight(float t, bool a) {
  scrollToPosition(Vec2(minContainerX(), inner_->getPositionY()), t, a);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool a) {
  float h = -minContainerY();
  scrollToPosition(Vec2(inner_->getPositionX(), -h + std::clamp(percent, 0.f, 100.f) * h / 100.f), time, a);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool a) {
  float w = -minContainerX();
  scrollToPosition(Vec2(-std::clamp(percent, 0.f, 100.f) * w / 100.f, inner_->getPositionY()), time, a);
}

// Ends the timed scroll and the glide alike, without AUTOSCROLL_ENDED; an interrupted scroll
// therefore never reports its end.
void ScrollView::stopAutoScroll() {
  autoScrolling_ = false;
  gliding_ = false;
  if (updating_) {
    unscheduleUpdate();
    updating_ = false;
  }
}

void ScrollView::update(float dt) {
  if (autoScrolling_) {
    autoElapsed_ += dt;
    float t = std::min(1.f, autoElapsed_ / autoTime_);
    // At half time the eased k is 1 - 0.125 = 0.875, so most of the way is covered early.
    float k = attenuated_ ? 1 - (1 - t) * (1 - t) * (1 - t) : t;  // ease out
    Vec2 p = autoFrom_ + (autoTo_ - autoFrom_) * k;
    // The position is worked out from the start point, so rounding errors do not add up over the
    // frames. Moving by the difference keeps the axis mask and the edge events.
    moveContainerBy(p - inner_->getPosition());
    if (t >= 1) {
      // Stopped before the event goes out, so a callback can start a new scroll without having it
      // cancelled here.
      stopAutoScroll();
      notify(EventType::AUTOSCROLL_ENDED);
    }
    return;
  }
  if (gliding_) {
    // Inertia: the release speed decays by 90 % per second.
    Vec2 before = inner_->getPosition();
    moveContainerBy(velocity_ * dt);
    // The power of dt makes the decay independent of the frame rate: half a second leaves about 32
    // % of the speed, in one step or in many.
    velocity_ = velocity_ * std::pow(0.1f, dt);
    if (velocity_.length() < 5.f || inner_->getPosition() == before) stopAutoScroll();
  }
}

bool ScrollView::clipsOut(Vec2 worldPoint) const {
  if (!clipping_) return false;
  // Tested in the view's own space; points exactly on the border count as inside.
  Vec2 p = convertToNodeSpace(worldPoint);
  const Size& s = getContentSize();
  return p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height;
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
  if (!clipping_ || !isVisible() || renderer.isCollecting()) {
    Widget::visit(renderer, parentTransform);
    return;
  }
  AffineTransform world = parentTransform * getNodeToParentTransform();
  // The clip rectangle is given in world space, while Widget::visit still takes the parent's
  // transform. Push and pop must stay paired, or nodes drawn later would be clipped too.
  renderer.pushClipRect(world.applyRect(Rect(Vec2(), getContentSize())));
  Widget::visit(renderer, parentTransform);
  renderer.popClipRect();
}

void ScrollView::beginDrag(Vec2 location) {
  // A new touch halts a glide or timed scroll at once. dragging_ stays false until dragTo sees
  // enough movement.
  stopAutoScroll();
  touching_ = true;
  dragging_ = false;
  touchStart_ = location;
  lastTouch_ = location;
  velocity_ = Vec2();
}

void ScrollView::dragTo(Vec2 location) {
  if (!touching_) return;
  if (!dragging_) {
    Vec2 d = location - touchStart_;
    // Only movement along the allowed axis counts: in a vertical view (20, 3) starts nothing,
    // while (0, 7) does.
    float along = direction_ == Direction::VERTICAL     ? std::fabs(d.y)
                  : direction_ == Direction::HORIZONTAL ? std::fabs(d.x)
                                                        : d.length();
    if (along < kChildCancelDistance) return;
    dragging_ = true;
  }
  // lastTouch_ is not updated below the threshold, so the first accepted move also makes up the
  // distance covered until then.
  Vec2 delta = location - lastTouch_;
  lastTouch_ = location;
  // The last move alone sets the glide speed: 4 units give 240 per second.
  velocity_ = delta * 60.f;  // per second at the frame rate
  moveContainerBy(delta);
}

void ScrollView::endDrag() {
  if (!touching_) return;
  touching_ = false;
  bool was = dragging_;
  dragging_ = false;
  // A touch that stayed below the threshold ends without this call and so starts no glide.
  if (was) onDragEnded();
}

void ScrollView::onDragEnded() {
  // A last move of half a unit gives just 30 and is too slow to glide.
  if (inertia_ && velocity_.length() > 30.f) {
    gliding_ = true;
    if (!updating_) {
      scheduleUpdate();
      updating_ = true;
    }
  }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
  bool claimed = Widget::onTouchBegan(touch, event);
  if (claimed) beginDrag(touch->getLocation());
  return claimed;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
  Widget::onTouchMoved(touch, event);
  dragTo(touch->getLocation());
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
  // Runs before endDrag, so isDragging() still tells during the Widget handling whether the touch
  // was a drag.
  Widget::onTouchEnded(touch, event);
  endDrag();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
  Widget::onTouchCancelled(touch, event);
  endDrag();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  switch (type) {
    case TouchEventType::BEGAN: beginDrag(touch->getLocation()); break;
    case TouchEventType::MOVED:
      dragTo(touch->getLocation());
      // Waiting for dragging_ leaves a short tap with the child. The view's own touch is left
      // alone, and a touch already taken is not taken twice.
      if (dragging_ && sender != this && !sender->isTouchTakenAway()) sender->takeTouchAway();
      break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED: endDrag(); break;
  }
  Widget::interceptTouchEvent(type, sender, touch);
}

}  // namespace engine::ui
