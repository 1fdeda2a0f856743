/*
 * Exercises the timer functions, the node measuring and placing shortcuts, scroll and tap
 * filtering, size arithmetic, the name map of a node tree and the memory monitor. Timer tests run
 * on simulated time: run() ticks the shared Director, which fires due entries, and callbacks note
 * the moment from now. The Director, the scroll status and the log level are global, so tests
 * reset or set them around their use. The monitor test at the end reuses the scheduler fixture
 * because its output also depends on ticks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/config.h"
#include "app/utilities/qvGeometry.h"
#include "app/utilities/scheduler.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvParseNode.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/ui/Widget.h"

namespace {

class SchedulerTest : public ::testing::Test {
 protected:
  // Resetting on both sides keeps timers from leaking between tests; a leftover callback would
  // hold references to dead locals.
  void SetUp() override { engine::Director::getInstance()->reset(); }
  void TearDown() override { engine::Director::getInstance()->reset(); }
  // Advances time in steps of 0.1 s and records the moments of calls.
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest step, so a product just under a whole number loses no tick:
    // 2.0 gives 20 steps.
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
      // The clock moves before the tick, so a callback sees the time at the end of its step: the
      // third tick reads 0.3.
      now += 0.1;
      engine::Director::getInstance()->tick(0.1f);
    }
  }
  double now = 0;
};

TEST_F(SchedulerTest, ScheduleForCountCallsThenFinishesOneIntervalLater) {
  std::vector<double> calls;
  double doneAt = -1;
  // Three calls at 0.3, 0.6 and 0.9; the finish takes one more interval and comes at 1.2, not
  // together with the last call.
  scheduler::scheduleForCount([&] { calls.push_back(now); }, 3, 0.3f, [&] { doneAt = now; });
  run(2.0);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NEAR(calls[0], 0.3, 1e-6);
  EXPECT_NEAR(calls[1], 0.6, 1e-6);
  EXPECT_NEAR(calls[2], 0.9, 1e-6);
  EXPECT_NEAR(doneAt, 1.2, 1e-6);
}

TEST_F(SchedulerTest, ScheduleForCountOfZeroOnlyFinishes) {
  int calls = 0, done = 0;
  // With a count of zero the finishing callback must still run, exactly once, or code waiting for
  // it would hang.
  scheduler::scheduleForCount([&] { ++calls; }, 0, 0.5f, [&] { ++done; });
  run(2.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(done, 1);
}

TEST_F(SchedulerTest, DelayedCallRunsOnceUnlessCancelled) {
  int once = 0, cancelled = 0;
  double at = -1;
  SCHEDULE_DELAY(
      [&] {
        ++once;
        at = now;
      },
      0.5f);
  auto h = SCHEDULE_DELAY([&] { ++cancelled; }, 0.5f);
  run(0.3);
  // Cancelled at 0.3, before the call falls due at 0.5; the first entry, with the same delay, is
  // unaffected.
  scheduler::unscheduleGlobal(h);
  run(2.0);
  EXPECT_EQ(once, 1);
  EXPECT_NEAR(at, 0.5, 1e-6);
  EXPECT_EQ(cancelled, 0);
}

TEST_F(SchedulerTest, RepeatingEntryRunsUntilCancelled) {
  std::vector<float> dts;
  // The callback receives the time since its last call, about 0.2, not the 0.1 of a tick. One
  // second therefore gives 5 calls, and the second after the cancel adds none.
  auto h = SCHEDULE_INT([&](float dt) { dts.push_back(dt); }, 0.2f);
  run(1.0);
  scheduler::unscheduleGlobal(h);
  run(1.0);
  ASSERT_EQ(dts.size(), 5u);
  EXPECT_NEAR(dts[0], 0.2f, 1e-5);
  int frames = 0;
  // Without an interval the entry runs on each tick: 0.3 s makes 3 frames.
  auto every = scheduler::scheduleUpdateGlobal([&](float) { ++frames; });
  run(0.3);
  scheduler::unscheduleGlobal(every);
  EXPECT_EQ(frames, 3);
}

TEST(ShortcutsTest, MeasurementsAndSetters) {
  // The measuring shortcuts return optionals, empty for a null node, so the results below are
  // dereferenced.
  EXPECT_FALSE(W(nullptr).has_value());
  S_X(nullptr, 3);  // no node: nothing happens
  auto node = engine::Node::create();
  EXPECT_EQ(*W(node.get()), 10.f);  // empty content size
  EXPECT_EQ(*H(node.get()), 10.f);
  node->setPosition(5, 7);
  S_X(node.get(), 9);
  EXPECT_EQ(*XY(node.get()), std::make_pair(9.f, 7.f));
  S_SIZE(node.get(), 100, 50);
  EXPECT_EQ(*W2(node.get()), 50.f);
  S_H(node.get(), 20);
  EXPECT_EQ(*SIZE(node.get()), engine::Size(100, 20));
  S_AXY(node.get(), 0.5f, 1.f);
  EXPECT_EQ(*AXY(node.get()), engine::Vec2(0.5f, 1.f));

  auto parent = engine::Node::create();
  parent->setContentSize({200, 100});
  auto child = engine::Node::create();
  child->setContentSize({40, 20});
  parent->addChild(child);
  // Centres by the child's size: (200 - 40) / 2 = 80 and (100 - 20) / 2 = 40. S_XY_C5 ignores that
  // size and takes the parent's middle, 100 and 50.
  S_XY_C(child.get());
  EXPECT_EQ(child->getPosition(), engine::Vec2(80, 40));
  S_XY_C5(child.get());
  EXPECT_EQ(child->getPosition(), engine::Vec2(100, 50));
}

// Anchor 0,0 makes the position the lower left corner, so the empty node covers 100 to 110 on both
// axes and 111 misses.
TEST(ShortcutsTest, HitTestUsesTheMeasuredSize) {
  auto node = engine::Node::create();
  node->setAnchorPoint({0, 0});
  node->setPosition(100, 100);
  EXPECT_TRUE(hitTest(node.get(), {105, 105}));
  EXPECT_FALSE(hitTest(node.get(), {111, 105}));  // 10 x 10 for an empty size
  auto widget = engine::ui::Widget::create();
  widget->setAnchorPoint({0, 0});
  widget->setContentSize({60, 30});
  EXPECT_TRUE(hitTest(widget.get(), {59, 29}));
  EXPECT_FALSE(hitTest(widget.get(), {59, 31}));
  EXPECT_FALSE(hitTest(nullptr, {0, 0}));
}

TEST(ShortcutsTest, ScrollTapsAndRecords) {
  // The status is a global kept between calls, so the test starts from a known 0. A "moved" marks
  // the gesture as a drag until the scroll's own "ended" sets it back to 0.
  SCROLL_EVENT_STATUS = 0;
  EXPECT_TRUE(SCROLL_EVENT_SLIDE("began"));
  EXPECT_FALSE(NODE_EVENT_SCROLL_SLIDE("ended"));  // a tap passes
  SCROLL_EVENT_SLIDE("moved");
  EXPECT_TRUE(NODE_EVENT_SCROLL_SLIDE("ended"));  // a drag is swallowed
  EXPECT_TRUE(NODE_EVENT_SCROLL_SLIDE("moved"));
  SCROLL_EVENT_SLIDE("ended");
  EXPECT_EQ(SCROLL_EVENT_STATUS, 0);

  std::map<std::string, int> target{{"a", 1}}, source{{"a", 2}, {"b", 3}};
  // Values from the source win: "a" goes from 1 to 2 and "b" is added.
  EXTEND(target, &source);
  EXPECT_EQ(target, source);
  EXTEND(target, static_cast<const std::map<std::string, int>*>(nullptr));
  // Only a real boolean true picks the first value; an empty optional, the number 1 and JSON 1 all
  // pick the second.
  EXPECT_EQ(CALC_3(true, 1, 2), 1);
  EXPECT_EQ(CALC_3(std::nullopt, 1, 2), 2);
  EXPECT_EQ(CALC_3(1, 1, 2), 2) << "a number is not the value true";
  EXPECT_EQ(CALC_3(nlohmann::json(1), 1, 2), 2);
  EXPECT_EQ(CALC_3(nlohmann::json(true), 1, 2), 1);
}

TEST(GeometryTest, SizeHelpers) {
  // Width and height are compared separately, so the result may equal neither input: min(10, 20)
  // and min(50, 5) give 10 x 5.
  EXPECT_EQ(qv::geometry::sizeMin({10, 50}, {20, 5}), engine::Size(10, 5));
  EXPECT_EQ(qv::geometry::sizeMul({10, 50}, {0.5f, 2}), engine::Size(5, 100));
  EXPECT_EQ(qv::utils::ccsMul({0.5f, 2}, {10, 50}), engine::Size(5, 100));
  EXPECT_EQ(qv::utils::ccsMax({10, 50}, {20, 5}), engine::Size(20, 50));
  EXPECT_TRUE(qv::utils::ccpEqual({1, 2}, {1, 2}));
}

TEST(ParseNodeTest, RepeatedNamesBecomeListsInPreOrder) {
  auto root = engine::Node::create();
  root->setName("Layer");
  auto a = engine::Node::create();
  a->setName("btn");
  auto inner = engine::Node::create();
  inner->setName("btn");
  auto b = engine::Node::create();
  b->setName("title");
  auto c = engine::Node::create();
  c->setName("btn");
  auto unnamed = engine::Node::create();
  root->addChild(a);
  // The nested "btn" hangs under a, so pre-order puts it before c although c is a direct child of
  // the root.
  a->addChild(inner);
  root->addChild(b);
  root->addChild(c);
  root->addChild(unnamed);
  qv::utils::NodeMap map;
  qv::utils::parseNode(root.get(), map);
  EXPECT_EQ(map.get("Layer"), root.get());
  EXPECT_FALSE(map.isList("title"));
  EXPECT_EQ(map.all("btn"), (std::vector<engine::Node*>{a.get(), inner.get(), c.get()}));
  // A node without a name is filed under the empty string, while an unknown name gives null.
  EXPECT_EQ(map.get(""), unnamed.get());
  EXPECT_EQ(map.get("missing"), nullptr);
  qv::utils::parseNode(nullptr, map);
  auto other = engine::Node::create();
  other->setName("title");
  qv::utils::parseNode(other.get(), map);  // a second tree extends the map
  EXPECT_TRUE(map.isList("title"));
}

}  // namespace

#include "app/utilities/qvmonitor.h"

namespace {

TEST_F(SchedulerTest, MemoryMonitorWritesThreeLinesPerInterval) {
  EXPECT_EQ(qvmonitor::load(false), 0);
  // The level is raised before the monitor starts so that the QV_D lines counted below are
  // printed, and is set to 0 once the capture is read.
  config::QVLOG_LEVEL = 4;
  testing::internal::CaptureStdout();
  int handle = qvmonitor::load(true, 1.0);
  run(2.0);
  std::string out = testing::internal::GetCapturedStdout();
  config::QVLOG_LEVEL = 0;
  // The monitor's handle is an ordinary scheduler handle, so it is cancelled the same way as the
  // timers above.
  scheduler::unscheduleGlobal(handle);
  EXPECT_GT(handle, 0);
  EXPECT_GT(qvmonitor::memoryInUseKB(), 0.0);
  std::size_t lines = 0, separators = 0;
  // Two intervals of three lines make 6. The separator search also moves on by one character, so a
  // run of 52 dashes would count twice; a total of 2 fits two runs of exactly 51.
  for (std::size_t at = out.find("QV_D"); at != std::string::npos; at = out.find("QV_D", at + 1)) ++lines;
  for (std::size_t at = out.find(std::string(51, '-')); at != std::string::npos;
       at = out.find(std::string(51, '-'), at + 1))
    ++separators;
  EXPECT_EQ(lines, 6u);
  EXPECT_EQ(separators, 2u);
  EXPECT_NE(out.find("memory in use:"), std::string::npos);
}

}  // namespace
