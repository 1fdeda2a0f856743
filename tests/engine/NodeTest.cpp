/*
 * Checks the node tree that the rest of the engine builds on: child lookup and draw order,
 * coordinate conversion, visibility, opacity and colour cascades, life-cycle events and scheduled
 * callbacks. The geometry and cascade tests work on loose nodes, with no scene needed. The event
 * and callback tests first call runScene, since nodes enter, exit and receive ticks through the
 * running scene. Expected coordinates are worked out by hand with y pointing up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "support/EngineFixture.h"

using engine::Node;
using engine::Vec2;

namespace {

class NodeTest : public testsupport::EngineTest {};

// Transforms go through float multiplication and trigonometry, so points are compared within a
// small tolerance and not for equality.
void expectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

// Records every node event of the nodes it is given.
struct EventLog {
  std::vector<std::string> lines;
  // The handler keeps a pointer to this log, so the log must outlive the events of the nodes it
  // watches. The event name is copied into a string because a string_view does not own its
  // characters.
  void watch(Node* n, const std::string& label) {
    n->setNodeEventHandler([this, label](std::string_view e) { lines.push_back(label + ":" + std::string(e)); });
  }
};

}  // namespace

TEST_F(NodeTest, ChildrenByTagAndNameAndDrawOrder) {
  auto parent = Node::create();
  auto a = Node::create();
  auto b = Node::create();
  auto c = Node::create();
  auto d = Node::create();
  parent->addChild(a, 0, 16385);
  parent->addChild(b, -1, "dup");
  parent->addChild(c, 0, "dup");
  parent->addChild(d, -1);
  EXPECT_EQ(parent->getChildByTag(16385), a.get());
  EXPECT_EQ(parent->getChildByName("dup"), b.get());  // first of a repeated name
  EXPECT_EQ(parent->findAllByName("dup").size(), 2u);
  EXPECT_EQ(parent->getChildByTag(7), nullptr);

  parent->sortAllChildren();
  std::vector<Node*> order;
  for (auto& ch : parent->getChildren()) order.push_back(ch.get());
  // Lower z comes first, and nodes of equal z keep the order in which they were added: b and d at
  // -1, then a and c at 0.
  EXPECT_EQ(order, (std::vector<Node*>{b.get(), d.get(), a.get(), c.get()}));

  // Changing z moves a node behind the others of its new z.
  a->setLocalZOrder(-1);
  parent->sortAllChildren();
  // The order is now b, d, a, c: a joins the nodes at -1 as the latest arrival although it was the
  // first child added.
  EXPECT_EQ(parent->getChildren()[2].get(), a.get());

  c->removeFromParent();
  EXPECT_EQ(c->getParent(), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 3u);
  // After c has gone the children are b, d and a, and the tag picks out a.
  parent->removeChildByTag(16385);
  EXPECT_EQ(parent->getChildByTag(16385), nullptr);
}

TEST_F(NodeTest, TransformsAnchorRotationScaleAndSpaces) {
  auto parent = Node::create();
  parent->setContentSize({200, 100});
  parent->setAnchorPoint({0.5f, 0.5f});
  parent->setPosition(360, 640);
  auto child = Node::create();
  child->setContentSize({20, 10});
  child->setAnchorPoint({0.5f, 0.5f});
  child->setPosition(100, 50);  // centre of the parent
  parent->addChild(child);

  // The parent's anchor lies at (200 * 0.5, 100 * 0.5) = (100, 50) in its own space. The child's
  // anchor sits on that very point, so both map to the parent's position.
  expectNear(child->convertToWorldSpaceAR({0, 0}), {360, 640});
  // The parent's bottom-left corner is its position less the anchor offset: (360 - 100, 640 - 50).
  expectNear(parent->convertToNodeSpace({260, 590}), {0, 0});

  parent->setScale(2.f);
  // Scaling happens around the anchor, so the offset to the corner doubles: (360 - 200, 640 -
  // 100).
  expectNear(parent->convertToWorldSpace({0, 0}), {160, 540});
  // Rotation is clockwise: the node's +x axis points down after 90 degrees.
  parent->setScale(1.f);
  parent->setRotation(90.f);
  // The offset (10, 0) turns into (0, -10), and the AR call measures from the anchor, which
  // rotation leaves at (360, 640).
  expectNear(parent->convertToWorldSpaceAR({10, 0}), {360, 630});
  expectNear(parent->convertToNodeSpaceAR({360, 630}), {10, 0});

  // The bounding box of a rotated node is the box around its corners.
  engine::Rect box = parent->getBoundingBox();
  // A 200 x 100 box turned by a quarter swaps its sides.
  EXPECT_NEAR(box.size.width, 100, 1e-3);
  EXPECT_NEAR(box.size.height, 200, 1e-3);

  // Ignoring the anchor puts the bottom-left corner at the position.
  auto plain = Node::create();
  plain->setContentSize({10, 10});
  plain->setAnchorPoint({0.5f, 0.5f});
  plain->setIgnoreAnchorPointForPosition(true);
  plain->setPosition(5, 5);
  expectNear(plain->convertToWorldSpace({0, 0}), {5, 5});
}

TEST_F(NodeTest, BoundingBoxWithChildrenSkipsHiddenOnes) {
  auto root = Node::create();
  root->setContentSize({10, 10});
  auto far = Node::create();
  far->setContentSize({10, 10});
  far->setPosition(100, 0);
  auto hidden = Node::create();
  hidden->setContentSize({10, 10});
  hidden->setPosition(-500, 0);
  hidden->setVisible(false);
  root->addChild(far);
  root->addChild(hidden);
  // The root covers x 0 to 10 and the far child 100 to 110, which gives a width of 110. Counting
  // the hidden child would move the left edge to -500.
  EXPECT_EQ(root->getBoundingBoxWithChildren(), engine::Rect(0, 0, 110, 10));
  EXPECT_FALSE(hidden->isVisibleInHierarchy());
  root->setVisible(false);
  // The far child's own flag is still set; its hidden parent is what makes the answer false.
  EXPECT_FALSE(far->isVisibleInHierarchy());
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
  auto root = Node::create();
  auto child = Node::create();
  auto grandchild = Node::create();
  root->addChild(child);
  child->addChild(grandchild);
  root->setOpacity(128);
  // Cascading is off until enabled, so the parent's 128 does not reach the child.
  EXPECT_EQ(child->getDisplayedOpacity(), 255);
  root->setCascadeOpacityEnabled(true);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // child does not cascade
  child->setCascadeOpacityEnabled(true);
  child->setOpacity(128);
  // The factors multiply down the tree: 128 * 128 / 255 is 64.25, stored as 64.
  EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

  root->setCascadeColorEnabled(true);
  root->setColor({255, 0, 128});
  EXPECT_EQ(child->getDisplayedColor(), (engine::Color3B{255, 0, 128}));
  // A node added later picks the cascade up.
  auto late = Node::create();
  root->addChild(late);
  EXPECT_EQ(late->getDisplayedOpacity(), 128);
  EXPECT_EQ(late->getDisplayedColor(), (engine::Color3B{255, 0, 128}));
}

TEST_F(NodeTest, NodeAddedToRunningSceneEntersAtOnceParentFirst) {
  engine::Scene* scene = runScene();
  EventLog log;
  auto panel = Node::create();
  auto button = Node::create();
  panel->addChild(button);
  log.watch(panel.get(), "panel");
  log.watch(button.get(), "button");
  scene->addChild(panel);
  // The whole subtree gets its enter events before the first enterTransitionFinish, and in both
  // passes the parent comes before its child.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"panel:enter", "button:enter", "panel:enterTransitionFinish",
                                                 "button:enterTransitionFinish"}));
  log.lines.clear();
  panel->removeFromParent();
  // Removal also runs in two passes, so the button has exited before the panel is cleaned up.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"panel:exit", "button:exit", "panel:cleanup", "button:cleanup"}));
  EXPECT_FALSE(button->isRunning());
}

TEST_F(NodeTest, HandlerMayRemoveItsNodeDuringEnter) {
  engine::Scene* scene = runScene();
  auto a = Node::create();
  auto b = Node::create();
  a->setNodeEventHandler([&](std::string_view e) {
    // The sibling is removed while the holder is still passing the enter event to its children, so
    // that walk has to survive a change of the child list, and b must not be entered afterwards.
    if (e == engine::kNodeEventEnter) b->removeFromParent();
  });
  auto holder = Node::create();
  holder->addChild(a);
  holder->addChild(b);
  scene->addChild(holder);
  EXPECT_TRUE(a->isRunning());
  EXPECT_FALSE(b->isRunning());
  EXPECT_EQ(holder->getChildrenCount(), 1u);
}

TEST_F(NodeTest, ScheduledCallbacksPauseOffSceneAndStopWhenNodeGoes) {
  engine::Scene* scene = runScene();
  int calls = 0;
  auto node = Node::create();
  // The entry is made while the node is outside the running scene, so it starts out paused and
  // gathers no time.
  node->schedule([&](float) { ++calls; }, 0.5f);
  tick(0.5f);
  EXPECT_EQ(calls, 0);  // not in the running scene yet
  scene->addChild(node);
  tick(0.5f, 2);
  EXPECT_EQ(calls, 2);
  node->removeFromParent(false);  // no cleanup: paused, kept
  tick(0.5f);
  EXPECT_EQ(calls, 2);
  // Adding the node again resumes the kept entry without a new call to schedule.
  scene->addChild(node);
  tick(0.5f);
  EXPECT_EQ(calls, 3);
  // With the test's own pointer dropped, removing the scene's children lets the node go.
  node.reset();
  scene->removeAllChildren();
  tick(0.5f);
  EXPECT_EQ(calls, 3);
  // An empty scheduler shows that the entry was removed and not merely left paused.
  EXPECT_EQ(director().getScheduler().size(), 0u);
}
