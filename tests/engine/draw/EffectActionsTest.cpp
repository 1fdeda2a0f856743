/*
 * Steps time by hand with tick and compares each node's position, scale or frame with values
 * worked out from the action's arguments. Nodes join a running scene before their action is
 * stepped, and successive ticks add up, so each check depends on the time already spent. The last
 * test needs no clock: it checks that layout data lives and dies with its node.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Actions.h"
#include "engine/draw/JumpBy.h"
#include "engine/draw/OrbitCamera.h"
#include "engine/draw/ShakyGrid.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutComponent.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class EffectActions : public testsupport::EngineTest {};
}  // namespace

TEST_F(EffectActions, JumpByHopsAndLandsOnTheTarget) {
  Scene* scene = runScene();
  auto n = Node::create();
  n->setPosition(100, 100);
  scene->addChild(n);
  // Two hops in one second take half a second each. After 0.25 s the node is a quarter of the way,
  // x = 100 + 40 / 4 = 110, and at the full 30 above its start.
  n->runAction(JumpBy::create(1.f, Vec2(40, 0), 30, 2));
  tick(0.25f);  // top of the first hop
  EXPECT_NEAR(n->getPositionY(), 130, 1e-3);
  EXPECT_NEAR(n->getPositionX(), 110, 1e-3);
  tick(0.25f);  // between the hops
  EXPECT_NEAR(n->getPositionY(), 100, 1e-3);
  tick(0.5f);
  EXPECT_EQ(n->getPosition(), Vec2(140, 100));
  n->runAction(JumpTo::create(0.5f, Vec2(0, 0), 10, 1));
  tick(0.5f);
  EXPECT_EQ(n->getPosition(), Vec2(0, 0));
}

TEST_F(EffectActions, CardFlipSquashesToEdgeOnAndBack) {
  Scene* scene = runScene();
  auto face = Node::create();
  scene->addChild(face);
  face->runAction(OrbitCamera::create(0.5f, 1, 0, 0, 45, 90, 0));
  tick(0.25f);
  // The horizontal scale follows a cosine: about 0.707 at the halfway point and 0 at the end,
  // where the card is edge-on. The second action starts from there and returns to 1.
  EXPECT_NEAR(face->getScaleX(), std::cos(3.14159265f / 4), 1e-3);
  tick(0.25f);
  EXPECT_NEAR(face->getScaleX(), 0, 1e-3);
  face->runAction(OrbitCamera::create(0.5f, 1, 0, 45, -45, 90, 0));
  tick(0.5f);
  EXPECT_NEAR(face->getScaleX(), 1, 1e-3);
}

TEST_F(EffectActions, ShakyGridTremblesWithinRangeAndRestores) {
  Scene* scene = runScene();
  auto n = Node::create();
  n->setPosition(50, 50);
  scene->addChild(n);
  n->runAction(ShakyGrid::create(0.4f, 5));
  bool moved = false;
  // Twenty steps of 0.019 s make 0.38 s, just short of the 0.4 s duration, so the shake is still
  // running at each check. The later 0.1 s tick takes it past the end.
  for (int i = 0; i < 20; ++i) {
    tick(0.019f);
    Vec2 p = n->getPosition();
    EXPECT_LE(std::fabs(p.x - 50), 5);
    EXPECT_LE(std::fabs(p.y - 50), 5);
    moved = moved || p != Vec2(50, 50);
  }
  EXPECT_TRUE(moved);
  tick(0.1f);
  EXPECT_EQ(n->getPosition(), Vec2(50, 50));
}

TEST_F(EffectActions, TimelinePlaysFramesOnceAtItsSpeed) {
  Scene* scene = runScene();
  auto n = Node::create();
  scene->addChild(n);
  auto tl = ui::ActionTimeline::create(20, 0.5f);
  n->runAction(tl);
  int ends = 0;
  tl->setLastFrameCallFunc([&] { ++ends; });
  tl->gotoFrameAndPlay(0, 20, false);
  tick(1.f / 3);  // 60 fps at half speed: 10 frames
  EXPECT_EQ(tl->getCurrentFrame(), 10);
  EXPECT_TRUE(tl->isPlaying());
  // The extra 0.01 s keeps rounding from stopping just short of the end: about 20.3 frames have
  // passed, and the frame is held at 20.
  tick(1.f / 3 + 0.01f);
  EXPECT_EQ(tl->getCurrentFrame(), 20);
  EXPECT_FALSE(tl->isPlaying());
  EXPECT_EQ(ends, 1);
  tick(1.f);
  EXPECT_EQ(ends, 1);  // once, not again

  // A layout's empty timeline: duration 0, nothing to play.
  auto empty = ui::ActionTimeline::create(0, 1.f);
  n->runAction(empty);
  empty->gotoFrameAndPlay(0, false);
  tick(0.5f);
  EXPECT_EQ(empty->getCurrentFrame(), 0);
  EXPECT_FALSE(empty->isPlaying());
}

TEST_F(EffectActions, LayoutComponentRidesAlongWithItsNode) {
  auto n = Node::create();
  EXPECT_EQ(ui::LayoutComponent::getLayoutComponent(*n), nullptr);
  auto& c = ui::LayoutComponent::bindLayoutComponent(*n);
  c.size = Size(164, 166);
  c.horizontalEdge = ui::LayoutComponent::Edge::Center;
  // Binding again returns the existing component rather than a fresh one, so the values set above
  // survive.
  EXPECT_EQ(&ui::LayoutComponent::bindLayoutComponent(*n), &c);
  ASSERT_NE(ui::LayoutComponent::getLayoutComponent(*n), nullptr);
  EXPECT_EQ(ui::LayoutComponent::getLayoutComponent(*n)->size, Size(164, 166));
  // Kept just to compare addresses; it is not dereferenced once the node is gone.
  const Node* gone = n.get();
  n.reset();
  auto other = Node::create();  // may take the same address: never inherits the old data
  // Whether the allocator reuses the address is up to chance, so the check applies only when it
  // does.
  if (other.get() == gone) {
    EXPECT_EQ(ui::LayoutComponent::getLayoutComponent(*other), nullptr);
  }
}
