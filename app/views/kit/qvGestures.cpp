/*
 * Turns touches and arrow keys into swipe events. The listeners set up in onCreate record where
 * and when a touch begins and ends, and evaluate then judges the pair and dispatches the event.
 * Arrow keys take the same path, because swipeByKey feeds a made-up touch to the dispatcher
 * instead of calling evaluate itself.
 */
#include "app/views/kit/qvGestures.h"

#include <cmath>

#include "app/components/behavior/Event.h"
#include "app/views/kit/gUtils.h"
#include "engine/Clock.h"
#include "engine/Director.h"

std::shared_ptr<qvGestures> qvGestures::create(engine::Size size) {
  return QVView::create<qvGestures>(nullptr, std::nullopt,
                                    nlohmann::json{{"size", {{"width", size.width}, {"height", size.height}}}});
}

void qvGestures::onCreate(std::optional<nlohmann::json> options) {
  QVView::onCreate(options);
  engine::Size size = engine::Director::getInstance()->getVisibleSize();
  if (options && options->contains("size")) {
    const auto& s = (*options)["size"];
    // A size record lacking one side takes that side from the visible size.
    size = {s.value("width", size.width), s.value("height", size.height)};
  }
  updateSize(size);

  listener_ = engine::EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(true);
  listener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
    beginPoint_ = touch->getLocation();
    beginTime_ = engine::clock::processTime();
    // Only a touch that begins inside is claimed; the end may lie anywhere.
    return hitTest(this, beginPoint_);
  };
  listener_->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
    endPoint_ = touch->getLocation();
    endTime_ = engine::clock::processTime();
    evaluate();
  };
  engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
  keys_ = engine::EventListenerKeyboard::create();
  keys_->onKeyPressed = [this](engine::KeyCode key, engine::Event* e) {
    if (swipeByKey(key)) e->stopPropagation();
  };
  engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(keys_, this);
  gestureEnabled = true;
  // evaluate looks this component up and reports nothing without it.
  addComponent(components::Event::kName);
}

// The angle is in degrees, from -180 to 180. A move of (30, 10) is about 18 degrees, so right;
// (-30, -5) is about -170, which no range matches, so it falls through to left, the sector that
// straddles 180.
std::string qvGestures::directionOf(float dx, float dy) {
  const double angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 57.29577951;
  if (angle >= -45 && angle < 45) return DirectionRight;
  if (angle >= -135 && angle < -45) return DirectionDown;
  if (angle >= 45 && angle < 135) return DirectionUp;
  return DirectionLeft;
}

// True means the key was an arrow, not that a swipe happened: the listener stops the key's
// propagation even when the swipe is suppressed.
bool qvGestures::swipeByKey(engine::KeyCode key) {
  engine::Vec2 dir;
  switch (key) {
    case engine::KeyCode::Left: dir = {-1, 0}; break;
    case engine::KeyCode::Right: dir = {1, 0}; break;
    case engine::KeyCode::Up: dir = {0, 1}; break;
    case engine::KeyCode::Down: dir = {0, -1}; break;
    default: return false;
  }
  auto& events = engine::Director::getInstance()->getEventDispatcher();
  // Not while a finger or the mouse is down, nor on a hidden detector.
  if (!gestureEnabled || !isVisibleInHierarchy() || events.activeTouchCount() > 0) return true;
  const engine::Size s = getContentSize();
  const engine::Vec2 centre = convertToWorldSpace({s.width / 2, s.height / 2});
  // For a centre of (200, 300) the right arrow goes from (150, 300) to (250, 300), well over
  // kMinDistance.
  events.handleTouchBegan(0, centre - dir * (kKeySwipeLength / 2));
  events.handleTouchEnded(0, centre + dir * (kKeySwipeLength / 2));
  return true;
}

void qvGestures::evaluate() {
  if (!gestureEnabled) return;
  const double dx = endPoint_.x - beginPoint_.x, dy = endPoint_.y - beginPoint_.y;
  const double d = std::sqrt(dx * dx + dy * dy);
  // The limit itself does not count: a move of (12, 16) is exactly 20 long and is ignored.
  if (d <= kMinDistance) return;
  // Seconds become tenths: 100 points in 0.2 s is 100 / 2, a speed of 50.
  const double elapsed = (endTime_ - beginTime_) * 10;
  const double speed = elapsed > 0 ? d / elapsed : HUGE_VAL;
  auto* events = component<components::Event>();
  if (!events) return;
  events->dispatchEvent(
      EvtOnSwipe,
      nlohmann::json{{"direction", directionOf(static_cast<float>(dx), static_cast<float>(dy))}, {"speed", speed}});
}
