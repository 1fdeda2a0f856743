#include "engine/draw/ClippingNode.h"

#include "engine/Renderer.h"

namespace engine {

ClippingNode::ClippingNode() = default;

std::shared_ptr<ClippingNode> ClippingNode::create() { return std::make_shared<ClippingNode>(); }

std::shared_ptr<ClippingNode> ClippingNode::create(const Node::Ptr& stencil) {
  auto c = create();
  c->setStencil(stencil);
  return c;
}

std::shared_ptr<ClippingNode> ClippingNode::createWithRect(const Rect& rect) {
  auto c = create();
  c->setClippingRegion(rect);
  return c;
}

void ClippingNode::setStencil(const Node::Ptr& stencil) {
  stencil_ = stencil;
  useRegion_ = false;
  markGraphChangedExternally();
}

void ClippingNode::setClippingRegion(const Rect& rect) {
  region_ = rect;
  useRegion_ = true;
  markGraphChangedExternally();
}

Rect ClippingNode::worldClipRect() const {
  AffineTransform world = getNodeToWorldTransform();
  if (useRegion_) return world.applyRect(region_);
  if (!stencil_) return Rect();
  // The stencil is placed in this node's space, as a child would be.
  AffineTransform st = world * stencil_->getNodeToParentTransform();
  return st.applyRect(Rect(Vec2(), stencil_->getContentSize()));
}

bool ClippingNode::clipsOut(Vec2 worldPoint) const {
  if (!enabled_ || (!useRegion_ && !stencil_)) return false;
  bool inside = worldClipRect().containsPoint(worldPoint);
  return inverted_ ? inside : !inside;
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
  if (!isVisible()) return;
  bool clip = enabled_ && !inverted_ && (useRegion_ || stencil_) && !renderer.isCollecting();
  if (clip) {
    // The parent transform is the world transform of our parent.
    AffineTransform world = parentTransform * getNodeToParentTransform();
    Rect r = useRegion_ ? world.applyRect(region_)
                        : (world * stencil_->getNodeToParentTransform()).applyRect(Rect(Vec2(), stencil_->getContentSize()));
    renderer.pushClipRect(r);
    Node::visit(renderer, parentTransform);
    renderer.popClipRect();
  } else {
    Node::visit(renderer, parentTransform);
  }
}

}  // namespace engine
