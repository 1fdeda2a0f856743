/*
 * Checks when the scheduler calls its entries and how entries end: by their count, by cancelling,
 * by target or by a full reset. Most tests drive a Scheduler of their own with update, so the time
 * steps are exactly those written. The last ones use the director's scheduler, because nodes
 * register their own timers there and cancel them when they are destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "support/EngineFixture.h"

using engine::Scheduler;

TEST(Scheduler, IntervalsDelaysAndRepeatCountsAreExactUnderTicks) {
  Scheduler s;
  int everyFrame = 0, interval = 0, once = 0, thrice = 0;
  std::vector<float> frameDts;
  s.scheduleGlobal(
      [&](float dt) {
        ++everyFrame;
        frameDts.push_back(dt);
      },
      0.f);
  s.scheduleGlobal([&](float) { ++interval; }, 1.0f);
  s.scheduleOnce([&](float) { ++once; }, nullptr, 1.0f);
  s.schedule([&](float) { ++thrice; }, nullptr, 0.1f, 3);
  // Nine steps add up to about 0.9 s, short of the 1.0 s that two of the entries wait for.
  for (int i = 0; i < 9; ++i) s.update(0.1f);
  EXPECT_EQ(interval, 0);
  EXPECT_EQ(once, 0);
  s.update(0.1f);  // 1.0 s exactly
  EXPECT_EQ(interval, 1);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(thrice, 3);
  EXPECT_EQ(everyFrame, 10);
  EXPECT_FLOAT_EQ(frameDts[0], 0.1f);
  s.update(5.0f);  // one long frame fires once per elapsed interval
  // One call from before plus five for the 5.0 s that passed in a single update.
  EXPECT_EQ(interval, 6);
  EXPECT_EQ(once, 1);
  // The entries with a count have removed themselves, which leaves the per-frame one and the
  // interval.
  EXPECT_EQ(s.size(), 2u);
}

TEST(Scheduler, DelayThenInterval) {
  Scheduler s;
  std::vector<int> at;
  int tickNo = 0;
  s.schedule([&](float) { at.push_back(tickNo); }, nullptr, 0.5f, 3, 1.0f);
  for (tickNo = 1; tickNo <= 40; ++tickNo) s.update(0.1f);
  // The first call comes after the delay of 1.0 s, at tick 10, and the others 0.5 s apart. After
  // three calls the remaining ticks up to 40 bring no more.
  EXPECT_EQ(at, (std::vector<int>{10, 15, 20}));
}

TEST(Scheduler, CancelFromInsideCallbacksAndAddDuringUpdate) {
  Scheduler s;
  int a = 0, b = 0, added = 0;
  // Declared before the first callback, which captures it by reference and reads the value
  // assigned further down.
  int hb = 0;
  int ha = s.scheduleGlobal(
      [&](float) {
        ++a;
        s.unschedule(ha);  // itself
        s.unschedule(hb);  // a later entry: not called this frame
        s.scheduleGlobal([&](float) { ++added; }, 0.f);
      },
      0.f);
  hb = s.scheduleGlobal([&](float) { ++b; }, 0.f);
  s.update(0.016f);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(added, 0);  // starts next frame
  EXPECT_FALSE(s.isScheduled(ha));
  s.update(0.016f);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(added, 1);
  // The first callback ran once, so it added a single entry, and that is the one left.
  EXPECT_EQ(s.size(), 1u);
}

TEST(Scheduler, PauseResumePerTargetAndUnscheduleTarget) {
  Scheduler s;
  int x = 0, y = 0, global = 0;
  // The targets serve by their addresses alone; the scheduler is given pointers to tell the
  // entries apart.
  int targetA = 0, targetB = 0;
  s.schedule([&](float) { ++x; }, &targetA, 0.f);
  s.schedule([&](float) { ++y; }, &targetB, 0.f);
  s.scheduleGlobal([&](float) { ++global; }, 0.f);
  s.pauseTarget(&targetA);
  s.update(0.1f);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1);
  // New entries of a paused target start paused.
  int late = 0;
  s.schedule([&](float) { ++late; }, &targetA, 0.f);
  s.update(0.1f);
  EXPECT_EQ(late, 0);
  s.resumeTarget(&targetA);
  s.update(0.1f);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(late, 1);
  s.unscheduleAllForTarget(&targetB);
  s.update(0.1f);
  // The second target took part in three of the four updates; the global entry, which has no
  // target, ran in all four.
  EXPECT_EQ(y, 3);
  EXPECT_EQ(global, 4);
  // The last call of a counted entry sees itself gone.
  int h = 0;
  bool scheduledInside = true;
  // The entry is taken out before its last call, so a callback may schedule itself anew without
  // meeting its old entry.
  h = s.scheduleOnce([&](float) { scheduledInside = s.isScheduled(h); }, nullptr, 0.f);
  s.update(0.1f);
  EXPECT_FALSE(scheduledInside);
}

namespace {

class SchedulerOnDirector : public testsupport::EngineTest {
 protected:
  Scheduler& scheduler() { return director().getScheduler(); }
};

// A node with timers of its own whose last reference lives in a global
// entry: dropping that entry runs the node's destructor, which cancels the
// node's timers while the scheduler is still removing the global one.
int scheduleHolderOf(Scheduler& s, engine::Node::Ptr node, int* nodeCalls) {
  // Both timers are made before the pointer is moved away. Neither should run, as the node is not
  // in a running scene.
  node->schedule([nodeCalls](float) { ++*nodeCalls; }, 0.f);
  node->scheduleOnce([nodeCalls](float) { ++*nodeCalls; }, 5.f);
  return s.scheduleGlobal([held = std::move(node)](float) {}, 1.f);
}

}  // namespace

TEST_F(SchedulerOnDirector, DroppingTheLastReferenceToANodeCancelsItsTimersSafely) {
  int survivorCalls = 0;
  // This entry and the one added after the holder stand on both sides of it, so damage to the list
  // while entries are removed would show in their counts.
  scheduler().scheduleGlobal([&](float) { ++survivorCalls; }, 0.f);
  int nodeCalls = 0;
  auto node = engine::Node::create();
  std::weak_ptr<engine::Node> watch = node;
  // The pointer is moved in, which leaves the weak reference as the test's sole link to the node.
  int holder = scheduleHolderOf(scheduler(), std::move(node), &nodeCalls);
  int after = 0;
  scheduler().scheduleGlobal([&](float) { ++after; }, 0.f);

  scheduler().unschedule(holder);
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(scheduler().isScheduled(holder));
  // The holder and both timers of the node are gone, and the two global counters remain.
  EXPECT_EQ(scheduler().size(), 2u);
  tick(0.1f, 3);
  EXPECT_EQ(nodeCalls, 0);
  EXPECT_EQ(survivorCalls, 3);
  EXPECT_EQ(after, 3);
}

TEST_F(SchedulerOnDirector, ResetDropsEntriesThatHoldTheLastReferenceToNodes) {
  int nodeCalls = 0;
  std::vector<std::weak_ptr<engine::Node>> watch;
  for (int i = 0; i < 3; ++i) {
    auto node = engine::Node::create();
    watch.push_back(node);
    scheduleHolderOf(scheduler(), std::move(node), &nodeCalls);
  }
  // Dropping the holders destroys three nodes, whose destructors cancel timers in the scheduler
  // that is being emptied at that moment.
  director().reset();
  for (const auto& w : watch) EXPECT_TRUE(w.expired());
  EXPECT_EQ(scheduler().size(), 0u);
  int later = 0;
  // A new entry shows that the scheduler still works after the reset.
  scheduler().scheduleGlobal([&](float) { ++later; }, 0.f);
  tick(0.1f, 2);
  EXPECT_EQ(later, 2);
  EXPECT_EQ(nodeCalls, 0);
}
