/*
 * Steps the engine's clock by hand and checks what running actions have done to a node after given
 * amounts of time. A test puts a node on the running scene, starts actions on it, advances frames
 * with tick(seconds, frames) and then reads position, opacity, scale or the count of running
 * actions. Frame lengths are chosen so that some actions end inside a frame, where leftover time
 * must pass to the next one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class ActionsTest : public testsupport::EngineTest {
 protected:
  // The node is attached to the running scene because actions of a node off the scene do not
  // advance.
  std::shared_ptr<Node> onScene() {
    auto n = Node::create();
    scene_->addChild(n);
    return n;
  }
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = runScene();
  }
  Scene* scene_ = nullptr;
};
}  // namespace

TEST_F(ActionsTest, SequenceKeepsExactTimeAcrossItsParts) {
  auto n = onScene();
  std::vector<double> calls;
  n->runAction(
      Sequence::create({MoveBy::create(0.3f, {30, 0}),
                        CallFunc::create([&] { calls.push_back(director().getTotalTime()); }), DelayTime::create(0.2f),
                        FadeOut::create(0.5f), CallFunc::create([&] { calls.push_back(director().getTotalTime()); })}));
  // Two frames make 0.2 s of the 0.3 s move, so x is 30 * 2/3 = 20.
  tick(0.1f, 2);
  EXPECT_NEAR(n->getPositionX(), 20, 1e-3);
  tick(0.1f);
  EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
  ASSERT_EQ(calls.size(), 1u);  // called in the frame the move ended
  tick(0.25f, 2);               // the delay ends mid-frame; the fade takes the rest
  // At 0.8 s in all, the fade that began at 0.5 s has run 0.3 of its 0.5 s, which leaves an
  // opacity near 102.
  EXPECT_NEAR(n->getOpacity(), 255 * (1 - 0.3 / 0.5), 1.0);
  tick(0.1f, 3);
  EXPECT_EQ(n->getOpacity(), 0);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SpawnRepeatAndRepeatForever) {
  auto n = onScene();
  n->runAction(Spawn::create({ScaleTo::create(1.f, 2.f), RotateBy::create(0.5f, 90)}));
  tick(0.5f);
  EXPECT_NEAR(n->getRotation(), 90, 1e-3);
  EXPECT_NEAR(n->getScale(), 1.5f, 1e-3);
  tick(0.5f);
  EXPECT_NEAR(n->getScale(), 2.f, 1e-3);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

  int count = 0;
  n->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++count; })}), 3));
  // Ten frames last 0.5 s, but three rounds need only 0.3 s, so a fourth round would show in the
  // count.
  tick(0.05f, 10);
  EXPECT_EQ(count, 3);
  int forever = 0;
  auto* a = n->runAction(
      RepeatForever::create(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++forever; })})));
  tick(1.0f);  // one long frame: four rounds
  EXPECT_EQ(forever, 4);
  n->stopAction(a);
  tick(1.0f);
  EXPECT_EQ(forever, 4);
}

TEST_F(ActionsTest, RemoveSelfShowHideAndStopAll) {
  auto n = onScene();
  n->runAction(Sequence::create({Hide::create(), DelayTime::create(0.1f), Show::create(), RemoveSelf::create(),
                                 CallFunc::create([] { FAIL() << "runs after remove-self"; })}));
  // A frame of no length is enough for the instant Hide, while the delay stays at its start.
  tick(0.f);
  EXPECT_FALSE(n->isVisible());
  tick(0.1f);
  EXPECT_TRUE(n->isVisible());
  EXPECT_EQ(n->getParent(), nullptr);
  EXPECT_EQ(director().getActionManager().getNumberOfRunningActions(), 0u);

  auto m = onScene();
  m->runAction(MoveTo::create(1.f, {100, 0}));
  m->runAction(FadeOut::create(1.f));
  m->stopAllActions();
  tick(1.f);
  EXPECT_EQ(m->getPositionX(), 0);
  EXPECT_EQ(m->getOpacity(), 255);
}

TEST_F(ActionsTest, TargetedActionSurvivesStoppingTheTilesOwnActions) {
  auto board = onScene();
  auto tile = Node::create();
  board->addChild(tile);
  // The action belongs to the board and only moves the tile, so stopping the tile's own actions
  // leaves it running.
  board->runAction(TargetedAction::create(tile, MoveTo::create(0.2f, {100, 0})));
  tick(0.1f);
  tile->stopAllActions();
  tick(0.1f);
  EXPECT_NEAR(tile->getPositionX(), 100, 1e-3);
  // The tile removed (and dropped) mid-move is kept alive by the action.
  auto lone = Node::create();
  board->addChild(lone);
  board->runAction(TargetedAction::create(lone, MoveBy::create(0.2f, {10, 0})));
  std::weak_ptr<Node> weak = lone;
  lone->removeFromParent();
  lone.reset();
  tick(0.1f);
  EXPECT_FALSE(weak.expired());
  tick(0.1f);
  // The extra empty frame lets the finished action be released before the weak pointer is checked.
  tick(0.f);
  EXPECT_TRUE(weak.expired());
}

TEST_F(ActionsTest, EasingCurves) {
  struct Case {
    std::shared_ptr<ActionEase> ease;
    float t;
    float expected;
  };
  auto inner = [] { return MoveBy::create(1.f, {1, 0}); };
  // The expected values follow from the curves: EaseIn gives 0.5^2 = 0.25 and EaseExponentialOut
  // gives 1 - 2^(-10 * 0.1) = 0.5. At t = 1 that last formula would give about 0.999, outside the
  // tolerance, so the end must be exactly 1.
  std::vector<Case> cases = {
      {EaseIn::create(inner(), 2.f), 0.5f, 0.25f},
      {EaseOut::create(inner(), 2.f), 0.25f, 0.5f},
      {EaseInOut::create(inner(), 2.f), 0.25f, 0.125f},
      {EaseInOut::create(inner(), 2.f), 0.75f, 0.875f},
      {EaseQuadraticActionOut::create(inner()), 0.5f, 0.75f},
      {EaseQuarticActionOut::create(inner()), 0.5f, 0.9375f},
      {EaseExponentialOut::create(inner()), 0.1f, 0.5f},
      {EaseExponentialOut::create(inner()), 1.f, 1.f},
      {EaseLinear::create(inner()), 0.3f, 0.3f},
  };
  for (auto& c : cases) EXPECT_NEAR(c.ease->ease(c.t), c.expected, 1e-5) << c.t;
  auto n = onScene();
  n->runAction(EaseIn::create(MoveTo::create(1.f, {100, 0}), 2.f));
  tick(0.5f);
  EXPECT_NEAR(n->getPositionX(), 25, 1e-3);
  tick(0.5f);
  EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
}

TEST_F(ActionsTest, ActionsOfANodeOffTheSceneWaitUntilItEnters) {
  auto n = Node::create();
  n->runAction(MoveTo::create(0.5f, {50, 0}));
  // This half second must not count: the move still needs its full 0.5 s after the node enters.
  tick(0.5f);
  EXPECT_EQ(n->getPositionX(), 0);
  scene_->addChild(n);
  tick(0.5f);
  EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
}

// A sequence nested in a sequence: the inner one's length is a float sum of
// its parts, which can fall a hair short of what its parts take. The outer
// one must still run it to its end and go on, for any split of the time.
TEST_F(ActionsTest, ASequenceNestedInASequenceAlwaysReachesItsEnd) {
  int stalled = 0;
  for (int hops = 1; hops <= 30; ++hops) {
    for (float speed : {10.f, 11.f, 12.f, 13.f, 17.f, 19.f}) {
      auto n = onScene();
      const float hop = 15.f / speed;  // one hop of 15 px
      std::vector<FiniteTimeActionPtr> inner;
      for (int h = 0; h < hops; ++h) {
        // The two halves cancel in y and add 15 to x.
        inner.push_back(MoveBy::create(hop / 2, {7.5f, 2.5f}));
        inner.push_back(MoveBy::create(hop / 2, {7.5f, -2.5f}));
      }
      bool done = false;
      n->runAction(Sequence::create(
          {DelayTime::create(0.5f), Sequence::create(std::move(inner)), CallFunc::create([&] { done = true; })}));
      // The cast drops a part frame, and three spare frames cover that and rounding: one hop at
      // speed 10 lasts 1.5 s, giving 120 + 3 frames.
      tick(1.f / 60, static_cast<int>((0.5f + hops * hop) * 60) + 3);
      if (!done) ++stalled;
      EXPECT_NEAR(n->getPositionX(), 15.f * hops, 1e-2) << hops << " hops at " << speed;
      n->removeFromParent();
    }
  }
  EXPECT_EQ(stalled, 0);
}
