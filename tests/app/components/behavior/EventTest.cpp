/*
 * Checks the event component: registering listeners, dispatching by name and removing them, also
 * while a dispatch is running. Names are matched in upper case, and handles identify regular
 * listeners for removal. Once-listeners are kept apart: they run after the regular ones, are used
 * up by one dispatch and are not touched by the removal calls. Most cases collect the calls in a
 * vector and compare the whole sequence, so order counts as much as number. The last ones go
 * through the host's exported methods and a changing event name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/components/GameObject.h"
#include "app/components/behavior/Event.h"
#include "app/config.h"
#include "app/configs/kvq.h"

namespace {

class Host : public GameObject {};

class EventTest : public ::testing::Test {
 protected:
  // A new host and component for each test, so handles start again at HANDLE_1 and no listeners
  // carry over.
  void SetUp() override { events = static_cast<components::Event*>(host.addComponent(components::Event::kName)); }
  Host host;
  components::Event* events = nullptr;
};

TEST_F(EventTest, HandlesCountFromOnePerComponentAcrossBothKinds) {
  EXPECT_EQ(events->addEventListener("a", [](const qv::QvEvent&) {}), "HANDLE_1");
  EXPECT_EQ(events->addEventListenerOnce("a", [](const qv::QvEvent&) {}), "HANDLE_2");
  EXPECT_EQ(events->addEventListener("b", [](const qv::QvEvent&) {}), "HANDLE_3");
  Host other;
  auto* otherEvents = static_cast<components::Event*>(other.addComponent(components::Event::kName));
  // The counter belongs to the component, so a second host starts at 1 although the first has
  // already reached 3.
  EXPECT_EQ(otherEvents->addEventListener("a", [](const qv::QvEvent&) {}), "HANDLE_1");
}

TEST_F(EventTest, NamesAreUpperCasedAndTheDataArrivesInUsedata) {
  std::vector<std::string> seen;
  events->addEventListener("onCheckinStateChanged",
                           [&](const qv::QvEvent& e) { seen.push_back(e.name + ":" + e.json()["day"].dump()); });
  events->dispatchEvent("ONCHECKINSTATECHANGED", nlohmann::json{{"day", 3}});
  // This spelling differs from the registered one in the case of one letter; both become the same
  // upper-case name, which is also what the listener sees in e.name.
  events->dispatchEvent("onCheckInStateChanged", nlohmann::json{{"day", 4}});
  EXPECT_EQ(seen, (std::vector<std::string>{"ONCHECKINSTATECHANGED:3", "ONCHECKINSTATECHANGED:4"}));
  // The kvq event names reach a listener registered in lower case.
  int heard = 0;
  events->addEventListener("evt_item_updated", [&](const qv::QvEvent& e) { heard += e.json()["dnum"].get<int>(); });
  events->dispatchEvent(kvq::EVT_ITEM_UPDATED, nlohmann::json{{"itemid", kvq::ITEMID_GOLD}, {"dnum", 5}});
  EXPECT_EQ(heard, 5);
}

TEST_F(EventTest, OnceListenersHearOnlyTheFirstDispatchAndSurviveRemoveAll) {
  int once = 0, regular = 0;
  events->addEventListenerOnce("e", [&](const qv::QvEvent&) { ++once; });
  events->addEventListener("e", [&](const qv::QvEvent&) { ++regular; });
  // Takes away the regular listener only. The first dispatch then runs the once-listener and uses
  // it up, so the second finds nothing to call.
  events->removeAllEventListeners();
  events->dispatchEvent("e");
  events->dispatchEvent("e");
  EXPECT_EQ(once, 1);
  EXPECT_EQ(regular, 0);
}

TEST_F(EventTest, WarnsWhenNoRegularListenersExistButStillCallsOnceListeners) {
  // The log level is global: raised so that the warning is printed to the captured output, and put
  // back to 0 afterwards for the other tests.
  config::QVLOG_LEVEL = 2;
  testing::internal::CaptureStdout();
  int once = 0;
  events->addEventListenerOnce("lonely", [&](const qv::QvEvent& e) { once += e.json().get<int>(); });
  events->dispatchEvent("lonely", 7);
  std::string out = testing::internal::GetCapturedStdout();
  config::QVLOG_LEVEL = 0;
  EXPECT_EQ(once, 7);
  // The warning looks at regular listeners alone, so it appears even though a once-listener was
  // called with 7.
  EXPECT_NE(out.find("EventComponent -- event listeners LONELY not found"), std::string::npos) << out;
}

TEST_F(EventTest, EmptiedOneByOneGivesNoWarningButRemoveAllForEventDoes) {
  auto h = events->addEventListener("e", [](const qv::QvEvent&) {});
  events->addEventListener("f", [](const qv::QvEvent&) {});
  // Removing the last listener by handle leaves the name known with nothing in it, so no warning
  // follows. Removing all for an event forgets the name, and its dispatch warns.
  events->removeEventListener("E", h);
  events->removeAllEventListenersForEvent("F");
  config::QVLOG_LEVEL = 2;
  testing::internal::CaptureStdout();
  events->dispatchEvent("e");
  events->dispatchEvent("f");
  std::string out = testing::internal::GetCapturedStdout();
  config::QVLOG_LEVEL = 0;
  EXPECT_EQ(out.find("listeners E not found"), std::string::npos);
  EXPECT_NE(out.find("listeners F not found"), std::string::npos);
}

TEST_F(EventTest, RemoveByHandleTakesOnlyThatRegularListener) {
  std::vector<int> calls;
  auto h1 = events->addEventListener("e", [&](const qv::QvEvent&) { calls.push_back(1); });
  events->addEventListener("e", [&](const qv::QvEvent&) { calls.push_back(2); });
  auto once = events->addEventListenerOnce("e", [&](const qv::QvEvent&) { calls.push_back(3); });
  events->removeEventListener("e", h1);
  events->removeEventListener("e", once);  // once-listeners are not searched
  events->dispatchEvent("e");
  // The once-listener is still there because its handle was not found among the regular ones, and
  // it comes after them in the order.
  EXPECT_EQ(calls, (std::vector<int>{2, 3}));
}

TEST_F(EventTest, ListenersMayRemoveListenersDuringADispatch) {
  std::vector<int> calls;
  std::string h2;
  // Both handles are captured by reference: neither has its value yet when the lambda is made, and
  // they are read only when the event is dispatched.
  std::string h1 = events->addEventListener("e", [&](const qv::QvEvent&) {
    calls.push_back(1);
    events->removeEventListener("e", h1);
    events->removeEventListener("e", h2);
  });
  h2 = events->addEventListener("e", [&](const qv::QvEvent&) { calls.push_back(2); });
  events->dispatchEvent("e");
  events->dispatchEvent("e");
  // The second listener was removed before its turn in the first dispatch, and the second dispatch
  // has nobody left, so 1 appears once.
  EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST_F(EventTest, ListenersAddedDuringADispatchWaitForTheNextOne) {
  std::vector<std::string> calls;
  const std::string tag = "first, with a text long enough to live on the heap";
  std::string self;
  // The tag is captured by value so that its text belongs to the listener itself. Reading it after
  // the self-removal shows that the running callback is kept alive until it returns.
  self = events->addEventListener("e", [&, tag](const qv::QvEvent&) {
    // Enough new listeners and names to move every list the dispatch walks.
    for (int i = 0; i < 40; ++i) {
      events->addEventListener("e", [&calls, i](const qv::QvEvent&) { calls.push_back(fmt::format("new{}", i)); });
      events->addEventListener(fmt::format("n{}", i), [](const qv::QvEvent&) {});
    }
    events->removeEventListener("e", self);
    calls.push_back(tag);  // still runs on its own captures
  });
  events->addEventListener("e", [&](const qv::QvEvent&) { calls.push_back("second"); });
  events->dispatchEvent("e");
  ASSERT_EQ(calls, (std::vector<std::string>{tag, "second"}));
  calls.clear();
  events->dispatchEvent("E");
  // The second listener plus the 40 added ones; the first took itself out. They run in the order
  // they were added, so new39 is last.
  ASSERT_EQ(calls.size(), 41u);
  EXPECT_EQ(calls.front(), "second");
  EXPECT_EQ(calls.back(), "new39");
}

TEST_F(EventTest, RemovingEveryListenerDuringADispatchStopsItButNotTheOnceListeners) {
  // Both removal calls have to behave alike. Each round ends with no listeners for the event, so
  // the second starts clean and the lambdas do not outlive the local vector they refer to.
  for (auto removeAll : {true, false}) {
    SCOPED_TRACE(removeAll ? "removeAllEventListeners" : "removeAllEventListenersForEvent");
    std::vector<int> calls;
    events->addEventListener("e", [&, removeAll](const qv::QvEvent&) {
      calls.push_back(1);
      if (removeAll) {
        events->removeAllEventListeners();
      } else {
        events->removeAllEventListenersForEvent("E");
      }
    });
    events->addEventListener("e", [&](const qv::QvEvent&) { calls.push_back(2); });
    events->addEventListenerOnce("e", [&](const qv::QvEvent&) { calls.push_back(3); });
    events->dispatchEvent("e");
    events->dispatchEvent("e");
    // Listener 2 is skipped because it was removed before its turn, while the once-listener 3
    // still runs. The second dispatch adds nothing.
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(events->listenerCount("e"), 0);
  }
}

TEST_F(EventTest, NestedDispatchesSeeRemovalsMadeByEachOther) {
  std::vector<std::string> calls;
  std::string outerSecond, innerSelf;
  int depth = 0;
  events->addEventListener("outer", [&](const qv::QvEvent&) {
    calls.push_back("outer1");
    events->dispatchEvent("inner");
    // The same event again from inside itself: the second outer listener is gone.
    if (depth++ == 0) events->dispatchEvent("outer");
  });
  outerSecond = events->addEventListener("outer", [&](const qv::QvEvent&) { calls.push_back("outer2"); });
  innerSelf = events->addEventListener("inner", [&](const qv::QvEvent&) {
    calls.push_back("inner");
    events->removeEventListener("outer", outerSecond);
    events->removeEventListener("inner", innerSelf);
  });
  events->dispatchEvent("outer");
  // The first outer call dispatches inner, which removes outer2 and itself. The nested outer
  // dispatch then logs outer1 again, finds no inner listener and stops at depth 1. Back in the
  // first dispatch, outer2 is skipped too.
  EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "inner", "outer1"}));
  EXPECT_EQ(events->listenerCount("outer"), 1);
  EXPECT_EQ(events->listenerCount("inner"), 0);
}

TEST_F(EventTest, NamesAlikeInLengthAndEdgesStayApart) {
  // "score" and "store" share length, first, middle and last letter.
  std::vector<std::string> calls;
  std::vector<std::string> names = {"score", "store", "sXore", "s"};
  // Sixty more names fill the table, so the lookups and removals below have many neighbours to
  // confuse.
  for (int i = 0; i < 60; ++i) names.push_back(fmt::format("name{}", i));
  for (const auto& n : names)
    events->addEventListener(n, [&calls, n](const qv::QvEvent& e) { calls.push_back(n + ">" + e.name); });
  events->removeAllEventListenersForEvent("NAME30");
  events->removeAllEventListenersForEvent("Store");
  for (const char* n : {"Score", "STORE", "sxore", "S", "name29", "name30", "name31", "", "scor"})
    events->dispatchEvent(n);
  // Each entry pairs the registered name with the dispatched one. The two removed names are
  // missing, and the empty name and the shortened scor match nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"score>SCORE", "sXore>SXORE", "s>S", "name29>NAME29", "name31>NAME31"}));
  EXPECT_FALSE(events->hasListeners("store"));
  EXPECT_TRUE(events->hasListeners("NAME59"));
}

TEST_F(EventTest, ExportedOntoTheHostAndClearedByUnbinding) {
  int heard = 0;
  // Arguments given through the host must have the method's exact types, so the lambda is wrapped
  // in a QvListener first.
  std::string handle = host.call<std::string>(
      "addEventListener", "e", qv::QvListener([&](const qv::QvEvent& e) { heard += e.json().get<int>(); }));
  EXPECT_EQ(handle, "HANDLE_1");
  host.call("dispatchEvent", "E", nlohmann::json(2));
  EXPECT_EQ(heard, 2);
  host.removeComponent(components::Event::kName);
  EXPECT_FALSE(host.hasMember("dispatchEvent"));
  // Binding again starts from empty maps and handle 1.
  auto* again = static_cast<components::Event*>(host.addComponent(components::Event::kName));
  EXPECT_EQ(again->listenerCount("e"), 0);
  EXPECT_EQ(again->addEventListener("e", [](const qv::QvEvent&) {}), "HANDLE_1");
}

TEST_F(EventTest, ADispatchKeepsItsNameWhenAListenerChangesTheCallersText) {
  std::string name = "step";
  int regular = 0, once = 0;
  events->addEventListener("step", [&](const qv::QvEvent&) {
    ++regular;
    // Replaces the string passed to dispatchEvent while it is running. The dispatch must not
    // depend on it any more: the next listener still sees STEP, and the once-listener is still
    // found.
    name = "a much longer text than the event's own name";
  });
  events->addEventListener("step", [&](const qv::QvEvent& e) {
    ++regular;
    EXPECT_EQ(e.name, "STEP");
  });
  events->addEventListenerOnce("step", [&](const qv::QvEvent&) { ++once; });
  events->dispatchEvent(name);
  EXPECT_EQ(regular, 2);
  EXPECT_EQ(once, 1);
}

}  // namespace
