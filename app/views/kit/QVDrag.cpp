/*
 * Drags a separate target node: the layer holds the touch listener and reaches the target through
 * a weak pointer at each touch. A touch that begins stores the finger and target positions, and
 * each move places the target from those two, so errors don't add up. Touch locations are compared
 * with the target's position directly, which needs a parent whose space matches the screen's.
 */
#include "app/views/kit/QVDrag.h"

#include "engine/Director.h"
#include "engine/EventListener.h"

std::shared_ptr<QVDrag> QVDrag::create(engine::Size size) {
  auto layer = std::make_shared<QVDrag>();
  layer->setContentSize(size);
  return layer;
}

void QVDrag::setTarget(const engine::Node::Ptr& target) {
  target_ = target;
  // One listener serves later targets too: it reads target_ at touch time, so a second call only
  // swaps the pointer.
  if (listener_) return;
  auto listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  listener->onTouchBegan = [weak](engine::Touch* touch, engine::Event*) {
    auto self = std::static_pointer_cast<QVDrag>(weak.lock());
    auto target = self ? self->target_.lock() : nullptr;
    if (!target) return false;
    const engine::Vec2 loc = touch->getLocation();
    const engine::Size s = target->getContentSize();
    const engine::Vec2 p = target->getPosition();
    const engine::Rect box{{p.x - s.width / 2, p.y - s.height / 2}, s};
    if (!box.containsPoint(loc)) return false;
    self->touchBegan_ = loc;
    self->posBegan_ = p;
    return true;
  };
  listener->onTouchMoved = [weak](engine::Touch* touch, engine::Event*) {
    auto self = std::static_pointer_cast<QVDrag>(weak.lock());
    auto target = self ? self->target_.lock() : nullptr;
    if (target) target->setPosition(self->posBegan_ + (touch->getLocation() - self->touchBegan_));
  };
  listener_ =
      engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}
