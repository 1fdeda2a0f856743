// The node kit's short global names do what the functions they name do.
#include <gtest/gtest.h>

#include "app/configs/kvq.h"
#include "app/views/kit/gAliases.h"
#include "engine/Node.h"

namespace {

engine::Node::Ptr box(float w, float h) {
  auto n = engine::Node::create();
  // The centre anchor makes a box's position mean its middle.
  n->setContentSize({w, h});
  n->setAnchorPoint(kvq::AP_CC);
  return n;
}

TEST(AliasesTest, LayoutAndPlacementShortcuts) {
  auto a = box(100, 50), b = box(60, 80);
  auto row = qvlayouti({a, b}, QVLayout::VerCen, 10);
  // The widths and the gap add up, 100 + 10 + 60 = 170, while the height is that of the taller
  // box, 80.
  EXPECT_FLOAT_EQ(row->getContentSize().width, 170);
  EXPECT_FLOAT_EQ(row->getContentSize().height, 80);
  EXPECT_EQ(b->getParent(), row.get());

  auto parent = box(200, 100);
  auto child = box(20, 20);
  AddC(child, parent.get(), {5, 0});
  EXPECT_EQ(child->getParent(), parent.get());
  // The middle of the 200 x 100 parent is (100, 50), and the offset adds 5 to x.
  EXPECT_FLOAT_EQ(child->getPosition().x, 105);
  EXPECT_FLOAT_EQ(child->getPosition().y, 50);

  auto corner = box(20, 20);
  addap(corner, parent.get(), kvq::AP_BL, kvq::AP_TR);
  // The child's bottom-left corner lands on the parent's top-right corner, (200, 100).
  EXPECT_FLOAT_EQ(corner->getPosition().x, 200);
  EXPECT_FLOAT_EQ(corner->getPosition().y, 100);
}

TEST(AliasesTest, ColourShortcut) {
  // The hex number holds red, green and blue from the highest byte down; alpha is passed
  // separately.
  const engine::Color4B c = qvc4b(0x336699, 128);
  EXPECT_EQ(c.r, 0x33);
  EXPECT_EQ(c.g, 0x66);
  EXPECT_EQ(c.b, 0x99);
  EXPECT_EQ(c.a, 128);
}

}  // namespace
