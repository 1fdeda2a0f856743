/*
 * Registers a touch listener that drags the node itself and, after each move, pushes the node back
 * inside the screen. The began and moved callbacks share one small record, filled when a touch
 * begins and read while it moves. The clamp tests corners in world space but writes a position in
 * the parent's space, so the two have to coincide.
 */
#include "app/views/kit/QVDraggable.h"

#include <memory>

#include "app/utilities/AssertionError.h"
#include "app/utilities/qvLog.h"
#include "engine/Director.h"
#include "engine/EventListener.h"

namespace QVDraggable {

namespace {
struct DragState {
  engine::Vec2 moveBegin_;
  engine::Vec2 posBegin_;
};
}  // namespace

void keepInScreen(engine::Node& node) {
  auto* director = engine::Director::getInstance();
  const engine::Vec2 origin = director->getVisibleOrigin();
  const engine::Size design = director->getWinSize();
  const engine::Size size = node.getContentSize();
  const engine::Vec2 ap = node.getAnchorPoint();
  const engine::Vec2 bottomLeft = node.convertToWorldSpace({0.f, 0.f});
  const engine::Vec2 topRight = node.convertToWorldSpace({size.width, size.height});
  const float right = design.width - origin.x;

  engine::Vec2 pos = node.getPosition();
  // The anchor turns an edge into a position: with origin.x 0, a 640 wide design and a 100 wide
  // node anchored at 0.5, the left edge gives x 50 and the right edge 590.
  if (bottomLeft.x < origin.x) pos.x = origin.x + size.width * ap.x;
  if (bottomLeft.y < 0.f) pos.y = size.height * ap.y;
  if (topRight.x > right) pos.x = right - size.width * ap.x;
  if (topRight.y > design.height) pos.y = design.height - size.height * ap.y;
  node.setPosition(pos);
}

engine::Node* extends(engine::Node* node) {
  if (!node) throw qv::AssertionError("QVDraggable.extends() - node is nil");
  // Both callbacks copy this pointer, so the record lives as long as they do.
  auto state = std::make_shared<DragState>();
  auto listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // The listener lives in the dispatcher only while its node does (the node
  // removes its listeners when it goes), so the node pointer is safe here.
  listener->onTouchBegan = [node, state](engine::Touch* touch, engine::Event*) {
    qv::log::debug("onTouchBegan");
    const engine::Vec2 loc = touch->getLocation();
    state->moveBegin_ = loc;
    state->posBegin_ = node->getPosition();
    const engine::Size size = node->getContentSize();
    const engine::Vec2 pos = node->getPosition();
    const engine::Rect box(pos.x - size.width / 2, pos.y - size.height / 2, size.width, size.height);
    return box.containsPoint(loc);
  };
  listener->onTouchMoved = [node, state](engine::Touch* touch, engine::Event*) {
    // Starts from the unclamped travel each time: a node stopped at an edge moves again only after
    // the finger has come back by the distance it overshot.
    node->setPosition(state->posBegin_ + (touch->getLocation() - state->moveBegin_));
    keepInScreen(*node);
  };
  listener->onTouchEnded = [](engine::Touch*, engine::Event*) { qv::log::debug("--- ended ---"); };
  listener->onTouchCancelled = [](engine::Touch*, engine::Event*) { qv::log::debug("--- cancelled ---"); };
  engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
  return node;
}

}  // namespace QVDraggable
