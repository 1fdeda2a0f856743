#pragma once

#include <memory>

#include "engine/Node.h"
#include "engine/ui/ClipArea.h"

namespace engine {

// Shows its children only inside a stencil. The stencil is either a rectangle
// of the node's space, or a node (an image or a nine-slice image) whose
// content box marks the area; pixels of an image stencil at or below the alpha
// threshold are meant to hide what lies under them. Drawing clips to the
// stencil's box; touches outside it do not reach widgets inside.
class ClippingNode : public Node, public ClipArea {
 public:
  ClippingNode();
  static std::shared_ptr<ClippingNode> create();
  static std::shared_ptr<ClippingNode> create(const Node::Ptr& stencil);
  // A rectangle in the node's own space.
  static std::shared_ptr<ClippingNode> createWithRect(const Rect& rect);

  void setStencil(const Node::Ptr& stencil);
  Node* getStencil() const { return stencil_.get(); }
  void setClippingRegion(const Rect& rect);
  const Rect& getClippingRegion() const { return region_; }
  void setAlphaThreshold(float t) { alphaThreshold_ = t; }
  float getAlphaThreshold() const { return alphaThreshold_; }
  void setInverted(bool inverted) { inverted_ = inverted; }
  void setClippingEnabled(bool on) { enabled_ = on; }
  bool isClippingEnabled() const { return enabled_; }

  // The clip area in world space.
  Rect worldClipRect() const;
  bool clipsOut(Vec2 worldPoint) const override;
  void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

 private:
  Node::Ptr stencil_;
  Rect region_;
  bool useRegion_ = false;
  float alphaThreshold_ = 1.f;
  bool inverted_ = false;
  bool enabled_ = true;
};

}  // namespace engine
