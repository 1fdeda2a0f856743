/*
 * Draws the two brown ornaments, each on a square canvas of side 2r with the shape centred at (r,
 * r), so the content size matches the drawing.
 */
#include "app/views/kit/plateOrnament.h"

#include "app/utilities/qvColor.h"
#include "engine/draw/DrawNode.h"

namespace plateOrnament {

namespace {
constexpr unsigned kBrown = 0x68402a;

std::shared_ptr<engine::DrawNode> canvas(float r) {
  auto node = engine::DrawNode::create(2.f);
  node->setContentSize({2 * r, 2 * r});
  return node;
}
}  // namespace

engine::Node::Ptr dot() {
  constexpr float r = 5.f;
  auto node = canvas(r);
  node->drawDot({r, r}, r, qv::color::c4b(kBrown));
  return node;
}

engine::Node::Ptr ring() {
  constexpr float r = 12.f;
  auto node = canvas(r);
  node->drawCircle({r, r}, r - 1, 24, qv::color::c4b(kBrown));
  return node;
}

}  // namespace plateOrnament
