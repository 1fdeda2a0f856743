// The tap scenes' event batcher, fed by a fake tap model that emits its
// events the way the real ones do (the name in the payload, "onBatchDone"
// closing each step).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/components/GameObject.h"
#include "app/components/behavior/Event.h"
#include "app/model/boards/TileEvent.h"
#include "app/model/boards/umBridge.h"
#include "app/utilities/AssertionError.h"
#include "support/LoggedTest.h"

namespace {

class FakeTapModel : public GameObject {
 public:
  FakeTapModel() { events_ = static_cast<components::Event*>(addComponent(components::Event::kName)); }
  void listen(const std::string& name, qv::QvListener l) { events_->addEventListener(name, std::move(l)); }
  void emit(const std::string& name) {
    TileEventRef p = TileEventRef::make();
    p->name = name;
    events_->dispatchEventPayload(name, std::any(p));
  }
  void step(const std::vector<std::string>& names) {
    for (const auto& n : names) emit(n);
    emit("onBatchDone");
  }

 private:
  components::Event* events_ = nullptr;
};

class umBridgeTest : public testsupport::LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    bridge = umBridge::create();
    for (const char* name : {"move", "merge", "newtile", "onBatchDone"}) {
      model.listen(name, bridge->listener());
      bridge->registerHandler(name, [this, name = std::string(name)](const umBridge::EventPtr& e) {
        handed.push_back(name);
        if (autoDone) {
          bridge->onEventDone(e);
        } else {
          held.push_back(e);
        }
      });
    }
    bridge->setBatchDoneEvent("onBatchDone");
  }
  // Reports every held event done, oldest first.
  void finishAll() {
    auto events = std::move(held);
    held.clear();
    for (auto& e : events) bridge->onEventDone(e);
  }

  FakeTapModel model;
  std::shared_ptr<umBridge> bridge;
  std::vector<std::string> handed;
  std::vector<umBridge::EventPtr> held;
  bool autoDone = false;
};

using Names = std::vector<std::string>;

TEST_F(umBridgeTest, StepsInFlightAreReleasedOneBatchAfterAnother) {
  model.step({"move", "merge"});
  EXPECT_EQ(handed, (Names{"move", "merge", "onBatchDone"}));
  model.step({"newtile"});
  model.step({"move"});
  EXPECT_EQ(handed.size(), 3u);  // the first batch is still animating
  EXPECT_EQ(bridge->pendingCount(), 4);
  bridge->onEventDone(held[0]);
  bridge->onEventDone(held[2]);
  EXPECT_EQ(handed.size(), 3u);  // one event of the batch is still out
  bridge->onEventDone(held[1]);
  EXPECT_EQ(handed, (Names{"move", "merge", "onBatchDone", "newtile", "onBatchDone"}));
  held.erase(held.begin(), held.begin() + 3);
  finishAll();
  EXPECT_EQ(handed.back(), "onBatchDone");
  EXPECT_EQ(handed.size(), 7u);
  EXPECT_EQ(bridge->pendingCount(), 0);
}

TEST_F(umBridgeTest, AnEventWaitsForItsClosingEventWhenNothingIsInFlight) {
  model.emit("move");
  EXPECT_TRUE(handed.empty());
  model.emit("onBatchDone");
  EXPECT_EQ(handed, (Names{"move", "onBatchDone"}));
}

TEST_F(umBridgeTest, PendingEventsWithoutTheirCloserGoWhenTheBatchEnds) {
  model.step({"move"});
  model.emit("merge");  // the next step has begun, its closer not yet here
  finishAll();
  EXPECT_EQ(handed, (Names{"move", "onBatchDone", "merge"}));
  finishAll();
  model.emit("onBatchDone");  // nothing in flight: released alone
  EXPECT_EQ(handed, (Names{"move", "onBatchDone", "merge", "onBatchDone"}));
}

TEST_F(umBridgeTest, HandlersThatFinishAtOnceStartTheNextBatchInsideTheLastReport) {
  model.step({"move"});
  model.step({"merge"});
  autoDone = true;
  finishAll();  // the last report releases the second batch, which finishes at once
  EXPECT_EQ(handed, (Names{"move", "onBatchDone", "merge", "onBatchDone"}));
  EXPECT_EQ(bridge->inFlightCount(), 0);
  model.step({"newtile", "move"});
  EXPECT_EQ(handed.size(), 7u);
}

TEST_F(umBridgeTest, AnEventWithoutHandlerCountsAsDoneAndNeverStallsLaterBatches) {
  model.listen("swipespeed", bridge->listener());  // routed, but no handler registered
  model.emit("swipespeed");
  model.emit("move");
  model.emit("onBatchDone");
  EXPECT_EQ(handed, (Names{"move", "onBatchDone"}));
  EXPECT_EQ(bridge->inFlightCount(), 2);
  EXPECT_TRUE(logged("Handler not found for event swipespeed"));
  finishAll();
  model.step({"merge"});
  EXPECT_EQ(handed, (Names{"move", "onBatchDone", "merge", "onBatchDone"}));

  // A step made only of events nobody handles ends by itself.
  finishAll();
  bridge->registerHandler("gameover", [](const umBridge::EventPtr&) {});
  model.listen("orphan", bridge->listener());
  model.emit("orphan");
  model.emit("onBatchDone");
  finishAll();
  model.step({"newtile"});
  EXPECT_EQ(handed.back(), "onBatchDone");
  EXPECT_EQ(handed[handed.size() - 2], "newtile");
}

TEST_F(umBridgeTest, ClearDropsPendingAndALateReportStillReleases) {
  model.step({"move"});
  model.step({"merge"});
  bridge->clear();
  EXPECT_EQ(bridge->pendingCount(), 0);
  EXPECT_EQ(bridge->inFlightCount(), 0);
  model.step({"newtile"});  // the set is empty after clear: released at once
  EXPECT_EQ(handed, (Names{"move", "onBatchDone", "newtile", "onBatchDone"}));
  model.step({"move"});
  bridge->clear();
  model.emit("merge");
  // A report of an event from before the clear: the set stays empty, so
  // "onEmpty" is announced and the pending event goes.
  bridge->onEventDone(held[0]);
  EXPECT_EQ(handed.back(), "merge");
}

TEST_F(umBridgeTest, EventsBeforeTheClosingNameIsSetAreDropped) {
  auto fresh = umBridge::create();
  int calls = 0;
  fresh->registerHandler("move", [&](const umBridge::EventPtr&) { ++calls; });
  model.listen("move", fresh->listener());
  model.emit("move");
  EXPECT_EQ(fresh->pendingCount(), 0);
  EXPECT_TRUE(logged("Plese setBatchDoneEvent first"));
  EXPECT_EQ(calls, 0);
}

TEST_F(umBridgeTest, BrokenCallsStopWithAnAssertion) {
  auto b = umBridge::create();
  EXPECT_THROW(b->registerHandler("", [](const umBridge::EventPtr&) {}), qv::AssertionError);
  EXPECT_THROW(b->registerHandler("move", nullptr), qv::AssertionError);
  EXPECT_THROW(b->setBatchDoneEvent("onBatchDone"), qv::AssertionError);
  Mutong m;
  EXPECT_THROW(m.gen(nullptr), qv::AssertionError);
  EXPECT_THROW(m.remove(nullptr), qv::AssertionError);
}

TEST(MutongTest, EveryRemovalThatLeavesItEmptyAnnouncesIt) {
  Mutong m;
  int empties = 0;
  m.addEventListener("onEmpty", [&](const qv::QvEvent&) { ++empties; });
  auto a = std::make_shared<const qv::QvEvent>(qv::QvEvent{"a", {}});
  auto b = std::make_shared<const qv::QvEvent>(qv::QvEvent{"b", {}});
  m.gen(a);
  m.gen(b);
  m.remove(a);
  EXPECT_EQ(empties, 0);
  m.remove(b);
  m.remove(b);  // not in the set any more: still empty, still announced
  EXPECT_EQ(empties, 2);
  m.gen(a);
  m.forceClear();
  EXPECT_TRUE(m.empty());
  EXPECT_EQ(empties, 2);
}

}  // namespace
