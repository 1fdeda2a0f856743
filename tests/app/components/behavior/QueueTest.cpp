/*
 * Checks the queue component both standing alone and bound to a host: order at its two ends,
 * inserting by position, and the clearing done by binding and unbinding.
 */
#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "app/components/GameObject.h"
#include "app/components/behavior/Queue.h"

namespace {

class Host : public GameObject {};

// Lists the values from front to back without removing them. They must all be ints, as any_cast
// throws on another type.
std::vector<int> contents(const components::Queue& q) {
  std::vector<int> out;
  q.traverse([&](const std::any& v) { out.push_back(std::any_cast<int>(v)); });
  return out;
}

TEST(QueueTest, PushPopTopAndFront) {
  Host host;
  auto* q = static_cast<components::Queue*>(host.addComponent(components::Queue::kName));
  EXPECT_TRUE(q->isEmpty());
  // An empty queue gives an any without a value, so callers must check before casting.
  EXPECT_FALSE(q->pop().has_value());
  EXPECT_FALSE(q->top().has_value());
  q->push(1);
  q->push(2);
  q->insertAtFirst(0);
  EXPECT_EQ(q->size(), 3);
  EXPECT_EQ(std::any_cast<int>(q->top()), 0);
  EXPECT_EQ(std::any_cast<int>(q->first()), 0);
  EXPECT_EQ(std::any_cast<int>(q->pop()), 0);
  EXPECT_EQ(contents(*q), (std::vector<int>{1, 2}));
  q->clear();
  EXPECT_TRUE(q->isEmpty());
}

TEST(QueueTest, InsertAtCountsFromOne) {
  struct Case {
    std::vector<int> before;
    int pos;
    std::vector<int> after;
  };
  const std::vector<Case> cases = {
      {{1}, 2, {1, 9}},  // size below pos: appended
      {{1, 2, 3}, 2, {1, 9, 2, 3}},
      {{1, 2, 3}, 1, {9, 1, 2, 3}},
      {{1, 2, 3}, 3, {1, 2, 9, 3}},
      {{}, 1, {9}},
  };
  for (const auto& c : cases) {
    components::Queue q;
    for (int v : c.before) q.push(v);
    // The new value takes the given position and pushes the old one back: 9 at position 2 of 1, 2,
    // 3 lands before the 2.
    q.insertAt(9, c.pos);
    EXPECT_EQ(contents(q), c.after) << "pos " << c.pos;
  }
}

TEST(QueueTest, BindingAndUnbindingClearAndExportsReachTheHost) {
  Host host;
  auto q = std::make_shared<components::Queue>();
  q->push(5);
  host.addComponent(q);
  // The 5 pushed before binding is gone.
  EXPECT_TRUE(q->isEmpty());
  host.call("push", 4);
  EXPECT_EQ(host.call<int>("size"), 1);
  EXPECT_EQ(std::any_cast<int>(host.call<std::any>("pop")), 4);
  host.call("push", 3);
  host.removeComponent("Queue");
  EXPECT_TRUE(q->isEmpty());
  EXPECT_FALSE(host.hasMember("push"));
}

}  // namespace
