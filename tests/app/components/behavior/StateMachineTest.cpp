/*
 * Checks that the state machine component stores a state and reports changes to its host's
 * onStateChanged, and that the state component drops its machine when unbound. Model records each
 * report as text, so a test can compare the whole sequence. States and data travel as std::any.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "app/components/GameObject.h"
#include "app/components/behavior/State.h"
#include "app/components/behavior/StateMachine.h"

namespace {

class Model : public GameObject {
 public:
  Model() { defineClassMember("onStateChanged", this, &Model::onStateChanged); }
  // Expects a string state and, if there is data, an int; any_cast throws on other types. The
  // state is recorded before the nested change, so merge comes ahead of spawn.
  void onStateChanged(std::any state, std::any data) {
    std::string s = std::any_cast<std::string>(state);
    if (data.has_value()) s.append(":").append(std::to_string(std::any_cast<int>(data)));
    seen.push_back(s);
    // Entry actions may change the state again before the call returns.
    if (s == "merge") machine()->changeToState(std::string("spawn"));
  }
  components::StateMachine* machine() { return component<components::StateMachine>(); }
  std::vector<std::string> seen;
};

TEST(StateMachineTest, ChangesReachTheHostsOwnOnStateChanged) {
  Model model;
  model.addComponent(components::StateMachine::kName);
  auto* sm = model.machine();
  EXPECT_FALSE(sm->getCurState().has_value());
  sm->setInitialState(std::string("idle"));
  // Setting the initial state reports nothing; run does that, without data, which gives plain
  // idle.
  EXPECT_TRUE(model.seen.empty());
  sm->run();
  sm->changeToState(std::string("move"), std::any(3));
  sm->changeToState(std::string("merge"));
  EXPECT_EQ(model.seen, (std::vector<std::string>{"idle", "move:3", "merge", "spawn"}));
  // The nested change made while merge was being reported is the one that lasts.
  EXPECT_EQ(std::any_cast<std::string>(sm->getCurState()), "spawn");
  // The component's export of onStateChanged is not installed over the host's.
  model.call("onStateChanged", std::string("direct"), std::any());
  EXPECT_EQ(model.seen.back(), "direct");
  // Through the host's table.
  model.call("changeToState", std::string("end"), 1);
  EXPECT_EQ(model.seen.back(), "end:1");
  EXPECT_EQ(std::any_cast<std::string>(model.call<std::any>("getCurState")), "end");
}

TEST(StateMachineTest, AHostWithoutOnStateChangedIsLoggedNotCalled) {
  class Bare : public GameObject {};
  Bare bare;
  auto* sm = static_cast<components::StateMachine*>(bare.addComponent(components::StateMachine::kName));
  sm->changeToState(std::string("x"));  // no crash, no recursion through the forwarder
  // The new state is stored even when the host has no method to receive it.
  EXPECT_EQ(std::any_cast<std::string>(sm->getCurState()), "x");
}

TEST(StateComponentTest, KeepsTheMachineUntilUnbound) {
  class Bare : public GameObject {};
  Bare bare;
  auto* st = static_cast<components::State*>(bare.addComponent(components::State::kName));
  st->setStateMachine(std::string("m"));
  EXPECT_TRUE(st->stateMachine().has_value());
  // Shares ownership so that the component can still be examined after the host lets go of it.
  auto keep = std::static_pointer_cast<components::State>(bare.components().at(components::State::kName));
  bare.removeComponent(components::State::kName);
  EXPECT_FALSE(keep->stateMachine().has_value());
}

}  // namespace
