/*
 * Checks who hears an event and in what order, for custom events, touches and keys. Listeners are
 * registered with a fixed priority or tied to a node, then events are fed straight into the
 * dispatcher, and each callback writes to a local log that is compared with the expected order. A
 * touch goes through began, moved and ended under one id, and what began returns decides whether
 * the listener hears the rest.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "support/EngineFixture.h"

using engine::EventCustom;
using engine::EventListenerTouchOneByOne;
using engine::Node;

namespace {

class EventDispatcherTest : public testsupport::EngineTest {
 protected:
  engine::EventDispatcher& events() { return director().getEventDispatcher(); }
};

struct Tile {
  int value = 0;
};

}  // namespace

TEST_F(EventDispatcherTest, CustomEventsCarryTypedOrJsonLikePayloadsInPriorityOrder) {
  std::vector<std::string> order;
  auto tile = std::make_shared<Tile>();
  // The listeners are added as 5, -1, then the default, so the expected order can come only from
  // their priorities, lowest first.
  events().addEventListenerWithFixedPriority(
      engine::EventListenerCustom::create("merge",
                                          [&](EventCustom& e) {
                                            // The payload is asked for by the very type passed to
                                            // dispatchCustomEvent, the shared pointer and not the
                                            // Tile. A failed ASSERT leaves only this lambda; the
                                            // test itself goes on.
                                            auto* t = e.getUserData<std::shared_ptr<Tile>>();
                                            ASSERT_NE(t, nullptr);
                                            (*t)->value += 1;  // the same object, by reference
                                            order.push_back("p5");
                                          }),
      5);
  events().addEventListenerWithFixedPriority(
      engine::EventListenerCustom::create("merge", [&](EventCustom&) { order.push_back("p-1"); }), -1);
  // This shortcut takes no priority; its listener is called between -1 and 5.
  int id = events().addCustomEventListener("merge", [&](EventCustom&) { order.push_back("p1"); });
  events().dispatchCustomEvent("merge", tile);
  EXPECT_EQ(order, (std::vector<std::string>{"p-1", "p1", "p5"}));
  EXPECT_EQ(tile->value, 1);

  events().removeEventListener(id);
  order.clear();
  events().dispatchCustomEvent("merge", tile);
  EXPECT_EQ(order, (std::vector<std::string>{"p-1", "p5"}));
  // An event without listeners is no error.
  events().dispatchCustomEvent("nobody-listens");
}

TEST_F(EventDispatcherTest, AddAndRemoveDuringDispatchAreSafe) {
  std::vector<std::string> order;
  int second = 0;
  int first = 0;
  // The lambda captures both ids by reference, because they are known only once the add calls have
  // returned. They are set by the time the event is dispatched.
  first = events().addCustomEventListener("e", [&](EventCustom&) {
    order.push_back("first");
    events().removeEventListener(first);   // itself
    events().removeEventListener(second);  // a later one: not called
    // A listener added during a dispatch waits for the next one, which is why "new" is missing
    // from the first list.
    events().addCustomEventListener("e", [&](EventCustom&) { order.push_back("new"); });
  });
  second = events().addCustomEventListener("e", [&](EventCustom&) { order.push_back("second"); });
  events().dispatchCustomEvent("e");
  EXPECT_EQ(order, (std::vector<std::string>{"first"}));
  events().dispatchCustomEvent("e");
  EXPECT_EQ(order, (std::vector<std::string>{"first", "new"}));
}

TEST_F(EventDispatcherTest, TouchesGoTopmostFirstAndSwallowingStopsThem) {
  engine::Scene* scene = runScene();
  std::vector<std::string> log;
  // Claim is what began returns, and swallow keeps a claimed touch from the listeners after it.
  // The lambdas copy the name and claim, since these parameters are gone when the touch arrives.
  auto makeListener = [&](const std::string& name, bool claim, bool swallow) {
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [&log, name, claim](engine::Touch*, engine::Event*) {
      log.push_back(name + ":began");
      return claim;
    };
    l->onTouchMoved = [&log, name](engine::Touch*, engine::Event*) { log.push_back(name + ":moved"); };
    l->onTouchEnded = [&log, name](engine::Touch*, engine::Event*) { log.push_back(name + ":ended"); };
    return l;
  };
  auto bottom = Node::create();
  auto top = Node::create();
  auto ring = Node::create();
  scene->addChild(bottom, 1);
  scene->addChild(top, 2);
  scene->addChild(ring, 0);
  // Its local order of 0 is the lowest of the three, so only the global order can put it first.
  ring->setGlobalZOrder(1001);  // above everything, does not claim
  events().addEventListenerWithSceneGraphPriority(makeListener("bottom", true, true), bottom.get());
  events().addEventListenerWithSceneGraphPriority(makeListener("top", true, true), top.get());
  events().addEventListenerWithSceneGraphPriority(makeListener("ring", false, false), ring.get());
  events().addEventListenerWithFixedPriority(makeListener("fixed", true, false), 1);

  events().handleTouchBegan(0, {10, 10});
  events().handleTouchMoved(0, {12, 10});
  events().handleTouchEnded(0, {12, 10});
  // The ring declined the touch and hears no more of it. The top node claimed and swallowed it, so
  // neither the bottom one nor the fixed listener was asked.
  EXPECT_EQ(log, (std::vector<std::string>{"ring:began", "top:began", "top:moved", "top:ended"}));

  // A node off the scene hears nothing; the next one down claims.
  log.clear();
  // The local pointer keeps the node alive, so its listener falls silent because the node left the
  // scene and not because it was destroyed.
  top->removeFromParent();
  events().handleTouchBegan(1, {10, 10});
  events().handleTouchEnded(1, {10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"ring:began", "bottom:began", "bottom:ended"}));

  // Without swallowing the touch goes on to the fixed listener.
  log.clear();
  bottom->removeFromParent();
  events().handleTouchBegan(2, {10, 10});
  events().handleTouchEnded(2, {10, 10});
  // The ring has swallowing off and does not claim. With no other node left, the fixed listener
  // gets its turn after the scene's.
  EXPECT_EQ(log, (std::vector<std::string>{"ring:began", "fixed:began", "fixed:ended"}));
}

TEST_F(EventDispatcherTest, KeyReleaseListenerAndEndedTouchWithoutBegin) {
  std::vector<engine::KeyCode> released;
  auto keys = engine::EventListenerKeyboard::create();
  keys->onKeyReleased = [&](engine::KeyCode k, engine::Event*) { released.push_back(k); };
  events().addEventListenerWithFixedPriority(keys, 1);
  events().handleKey(engine::KeyCode::Back, true);
  events().handleKey(engine::KeyCode::Back, false);
  // One entry for a press and a release: the press does not reach onKeyReleased.
  EXPECT_EQ(released, (std::vector<engine::KeyCode>{engine::KeyCode::Back}));
  // The name "escape" gives the same key code as Back.
  EXPECT_EQ(engine::keyCodeFromName("escape"), engine::KeyCode::Back);
  EXPECT_EQ(engine::keyCodeFromName("q"), engine::KeyCode::Q);

  // An end with no begin reaches nobody.
  int ended = 0;
  auto touch = EventListenerTouchOneByOne::create();
  touch->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
  touch->onTouchEnded = [&](engine::Touch*, engine::Event*) { ++ended; };
  events().addEventListenerWithFixedPriority(touch, 1);
  events().handleTouchEnded(9, {0, 0});
  EXPECT_EQ(ended, 0);
}
