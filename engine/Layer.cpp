/*
 * Gives a node the director's visible size once, at construction, and a central pivot for scaling
 * and rotation.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace engine {

Layer::Layer() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance()->getVisibleSize());
}

std::shared_ptr<Layer> Layer::create() { return std::make_shared<Layer>(); }

}  // namespace engine
