#pragma once
// A layer of a given size that drags a target node: a touch that begins in
// the target's box (centred on the target's position) moves the target by
// the finger's displacement, without limits.

#include <memory>

#include "engine/Layer.h"
#include "engine/Types.h"

class QVDrag : public engine::Layer {
 public:
  static std::shared_ptr<QVDrag> create(engine::Size size);
  void setTarget(const engine::Node::Ptr& target);

 private:
  std::weak_ptr<engine::Node> target_;
  engine::Vec2 touchBegan_;
  engine::Vec2 posBegan_;
  int listener_ = 0;
};
