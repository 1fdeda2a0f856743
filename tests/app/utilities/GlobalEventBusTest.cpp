/*
 * Checks how the event bus calls its listeners: their order, name matching, the payload they
 * receive, and what happens when a listener dispatches, adds or removes during a dispatch. Calls
 * are synchronous, so a test reads its results right after dispatchEvent returns. The bus outlives
 * a single test, so the fixture registers through listen, which notes the handles, and TearDown
 * removes them. Without that, lambdas holding references to a finished test's locals would stay
 * registered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/utilities/GlobalEventBus.h"

namespace {

struct Tile {
  int value = 0;
};

class GlobalEventBusTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Handles a test has already removed are still in the list; removing them again does nothing.
    for (auto h : handles_) uifunc::removeListener(h);
  }
  // The handle is returned by value, so it stays valid when a later listen makes the vector grow.
  uifunc::ListenerHandle listen(const std::string& name, qv::QvListener fn, int priority = 1) {
    handles_.push_back(uifunc::addListener(name, std::move(fn), priority));
    return handles_.back();
  }
  std::vector<uifunc::ListenerHandle> handles_;
};

TEST_F(GlobalEventBusTest, ListenersAreCalledInRegistrationOrderUntilRemoved) {
  std::vector<std::string> calls;
  auto first = listen("onItemEquipped", [&](const qv::QvEvent&) { calls.push_back("first"); });
  listen("onItemEquipped", [&](const qv::QvEvent&) { calls.push_back("second"); });
  // Priority 0 goes before the default 1, although this listener registers last.
  listen(
      "onItemEquipped", [&](const qv::QvEvent&) { calls.push_back("early"); }, 0);
  uifunc::dispatchEvent("onItemEquipped");
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "first", "second"}));
  calls.clear();
  uifunc::removeListener(first);
  uifunc::removeListener(first);  // a second removal does nothing
  uifunc::dispatchEvent("onItemEquipped");
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "second"}));
}

TEST_F(GlobalEventBusTest, NamesAreMatchedCaseSensitively) {
  int heard = 0;
  listen("onItemEquipped", [&](const qv::QvEvent&) { ++heard; });
  uifunc::dispatchEvent("ONITEMEQUIPPED");
  uifunc::dispatchEvent("onitemequipped");
  EXPECT_EQ(heard, 0);
  uifunc::dispatchEvent("onItemEquipped");
  EXPECT_EQ(heard, 1);
  uifunc::dispatchEvent("nobody listens");  // no warning, no failure
}

TEST_F(GlobalEventBusTest, PayloadArrivesInUsedata) {
  std::vector<qv::QvEvent> seen;
  // Events are copied, since their payloads are read after the dispatches have ended.
  listen("E", [&](const qv::QvEvent& e) { seen.push_back(e); });
  auto tile = std::make_shared<Tile>();
  tile->value = 2048;
  uifunc::dispatchEvent("E");
  uifunc::dispatchEvent("E", 0.75);
  uifunc::dispatchEvent("E", "text");
  uifunc::dispatchEvent("E", nlohmann::json{{"usable", true}, {"itemid", 101001001}});
  uifunc::dispatchEvent("E", nlohmann::json::array({300}));
  uifunc::dispatchEvent("E", tile);
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_FALSE(seen[0].hasData());
  EXPECT_TRUE(seen[0].json().is_null());
  EXPECT_EQ(seen[1].json().get<double>(), 0.75);
  EXPECT_EQ(seen[2].json().get<std::string>(), "text");
  EXPECT_EQ(seen[3].json()["itemid"].get<int>(), 101001001);
  EXPECT_EQ(seen[4].json()[0].get<int>(), 300);
  // A payload that is not JSON is fetched by its exact stored type, here the shared_ptr and not
  // Tile; json() then gives null.
  ASSERT_NE(seen[5].data<std::shared_ptr<Tile>>(), nullptr);
  EXPECT_EQ(seen[5].data<std::shared_ptr<Tile>>()->get(), tile.get());  // the same object, by reference
  EXPECT_TRUE(seen[5].json().is_null());
  EXPECT_EQ(seen[1].name, "E");
}

TEST_F(GlobalEventBusTest, NestedDispatchRunsToItsEndFirst) {
  std::vector<std::string> calls;
  listen("outer", [&](const qv::QvEvent&) {
    calls.push_back("outer1");
    uifunc::dispatchEvent("inner");
  });
  listen("outer", [&](const qv::QvEvent&) { calls.push_back("outer2"); });
  listen("inner", [&](const qv::QvEvent&) { calls.push_back("inner"); });
  uifunc::dispatchEvent("outer");
  EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "inner", "outer2"}));
}

// A removal counts at once, an addition from the next dispatch on. In round one "first" removes
// "second" before its turn and adds a listener that stays silent. In round two "first" runs, adds
// another silent one, and the listener from round one gives the single "added".
TEST_F(GlobalEventBusTest, ListenersChangingTheBusDuringADispatch) {
  std::vector<std::string> calls;
  uifunc::ListenerHandle second = 0;
  listen("E", [&](const qv::QvEvent&) {
    calls.push_back("first");
    uifunc::removeListener(second);
    listen("E", [&](const qv::QvEvent&) { calls.push_back("added"); });
  });
  second = listen("E", [&](const qv::QvEvent&) { calls.push_back("second"); });
  uifunc::dispatchEvent("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  uifunc::dispatchEvent("E");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(GlobalEventBusTest, AListenerMayRemoveItselfWhileRunning) {
  int calls = 0;
  // Declared before the lambda, which captures it by reference and reads the handle once listen
  // has filled it in.
  uifunc::ListenerHandle self = 0;
  self = listen("E", [&](const qv::QvEvent&) {
    ++calls;
    uifunc::removeListener(self);
  });
  uifunc::dispatchEvent("E");
  uifunc::dispatchEvent("E");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(uifunc::listenerCount("E"), 0);
}

}  // namespace
