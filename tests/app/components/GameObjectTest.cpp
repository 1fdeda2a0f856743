/*
 * Checks how a GameObject stores components and puts their exported methods into its own member
 * table. Small greeter components register themselves by name, export overlapping methods and
 * write their bind and unbind hooks to a shared journal. The tests add and remove them on a Host,
 * then look at three things: which method a call by name reaches, what is left after unbinding,
 * and the order of the hooks. The fixture empties the journal before each test, because it
 * outlives them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/components/Component.h"
#include "app/components/GameObject.h"

namespace {

std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Exports "greet" and "count".
class pluginGreeter : public Component {
 public:
  static constexpr const char* kName = "pluginGreeter";
  pluginGreeter() {
    defineMethod("greet", this, &pluginGreeter::greet);
    defineMethod("count", this, &pluginGreeter::count);
  }
  std::string greet(std::string who) { return prefix + who; }
  // The counter lives in the component, so rising results through the host show that calls reach
  // one and the same instance.
  int count() const { return ++calls_; }
  std::string prefix = "hello ";

 protected:
  // Records what is already in place when the hook runs: the target is set and the component can
  // be found on the host under its name.
  void beforeBind_() override {
    journal().push_back("beforeBind " + std::string(target ? "target" : "no target") +
                        (target && target->checkComponent(kName) ? " stored" : ""));
  }
  std::vector<std::string> _exportedMethods() override { return exports; }
  void onBind_() override { journal().push_back("onBind"); }
  void beforeUnbind_() override { journal().push_back("beforeUnbind"); }
  void onUnbind_() override { journal().push_back(std::string("onUnbind ") + (target ? "target" : "no target")); }

 public:
  // Public and changeable so that a test can make the list read at unbinding differ from the one
  // read at binding.
  std::vector<std::string> exports{"greet", "count"};

 private:
  mutable int calls_ = 0;
};
QV_REGISTER_COMPONENT(pluginGreeter)

// Also exports "greet"; can force replacement.
class pluginOtherGreeter : public Component {
 public:
  static constexpr const char* kName = "pluginOtherGreeter";
  pluginOtherGreeter() { defineMethod("greet", this, &pluginOtherGreeter::greet); }
  std::string greet(std::string who) { return "other " + who; }
  bool forceReplaceMethod() override { return force; }
  bool force = false;

 protected:
  std::vector<std::string> _exportedMethods() override { return {"greet"}; }
};
QV_REGISTER_COMPONENT(pluginOtherGreeter)

class Host : public GameObject {
 public:
  explicit Host(bool ownGreet = false) {
    // Puts greet in the class member table, which is separate from the host's own entries that
    // binding adds and unbinding removes.
    if (ownGreet) defineClassMember("greet", this, &Host::greet);
  }
  std::string greet(std::string who) { return "host " + who; }
};

class GameObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
};

TEST_F(GameObjectTest, AddingANameTwiceGivesTheSameInstanceBoundOnce) {
  Host host;
  Component* first = host.addComponent("pluginGreeter");
  Component* second = host.addComponent("pluginGreeter");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->target, &host);
  // One pair of hooks for two adds: the second add finds the stored component and does not bind
  // again.
  EXPECT_EQ(journal(), (std::vector<std::string>{"beforeBind target stored", "onBind"}));
  EXPECT_EQ(host.component<pluginGreeter>(), first);
  EXPECT_EQ(host.call<std::string>("greet", "you"), "hello you");
  EXPECT_EQ(host.call<int>("count"), 1);
  EXPECT_EQ(host.call<int>("count"), 2);
}

TEST_F(GameObjectTest, AddingAnInstanceWhoseClassIsStoredGivesTheStoredOne) {
  Host host;
  auto a = std::make_shared<pluginGreeter>();
  auto b = std::make_shared<pluginGreeter>();
  EXPECT_EQ(host.addComponent(a), a.get());
  // The instance passed in is dropped in favour of the stored one, so callers must go on with the
  // returned pointer, not with their own.
  EXPECT_EQ(host.addComponent(b), a.get());
  EXPECT_EQ(b->target, nullptr);  // never bound
  EXPECT_EQ(host.checkComponent("pluginGreeter"), a.get());
}

TEST_F(GameObjectTest, UnknownNameIsRefused) {
  Host host;
  EXPECT_EQ(host.addComponent("pluginNobody"), nullptr);
  EXPECT_TRUE(host.components().empty());
  EXPECT_EQ(qv::qv(nullptr), nullptr);
  EXPECT_EQ(qv::qv(&host), &host);
}

TEST_F(GameObjectTest, AHostsOwnClassMemberWinsAndSurvivesUnbinding) {
  Host host(true);
  host.addComponent("pluginGreeter");
  EXPECT_EQ(host.call<std::string>("greet", "you"), "host you");
  // The component's operation is still reachable through the component.
  EXPECT_EQ(host.component<pluginGreeter>()->greet("you"), "hello you");
  host.removeComponent("pluginGreeter");
  // Unbinding takes names out of the host's own entries only, so the class member still answers.
  // The name count had no class member behind it and is gone.
  EXPECT_EQ(host.call<std::string>("greet", "you"), "host you");
  EXPECT_FALSE(host.hasMember("count"));
  EXPECT_EQ(host.checkComponent("pluginGreeter"), nullptr);
}

TEST_F(GameObjectTest, UnbindingRemovesTheHostsOwnEntryWhoeverInstalledIt) {
  Host host;
  host.setOwnMember(
      "greet", qv::makeMethod(std::function<std::string(std::string)>([](std::string who) { return "own " + who; })));
  host.addComponent("pluginGreeter");
  EXPECT_EQ(host.call<std::string>("greet", "x"), "own x");  // the existing entry stays
  // Removal goes by exported name and does not ask who installed the entry, so the lambda set by
  // the test goes as well.
  host.removeComponent("pluginGreeter");
  EXPECT_FALSE(host.hasMember("greet"));
}

TEST_F(GameObjectTest, FirstBindingWinsAndUnbindingTheSecondRemovesTheFirstsForwarder) {
  Host host;
  host.addComponent("pluginGreeter");
  host.addComponent("pluginOtherGreeter");
  EXPECT_EQ(host.call<std::string>("greet", "x"), "hello x");
  // The second component never got its greet installed, yet its export list names it, so the first
  // one's forwarder is removed. The name count is not in that list and stays.
  host.removeComponent("pluginOtherGreeter");
  EXPECT_FALSE(host.hasMember("greet"));
  EXPECT_TRUE(host.hasMember("count"));
  // The first component itself is still bound and reachable.
  EXPECT_EQ(host.component<pluginGreeter>()->greet("x"), "hello x");
}

TEST_F(GameObjectTest, ForcedReplacementShadowsTheClassMemberUntilUnbound) {
  Host host(true);
  auto other = std::make_shared<pluginOtherGreeter>();
  // Has to be set before addComponent, as the choice between keeping and replacing greet is made
  // while binding.
  other->force = true;
  host.addComponent(other);
  EXPECT_EQ(host.call<std::string>("greet", "x"), "other x");
  host.removeComponent("pluginOtherGreeter");
  // The forced forwarder only covered the class member; once it is removed, lookup falls through
  // to the host's greet.
  EXPECT_EQ(host.call<std::string>("greet", "x"), "host x");
}

TEST_F(GameObjectTest, ExportListIsReadAtBindAndAgainAtUnbind) {
  Host host;
  auto greeter = std::make_shared<pluginGreeter>();
  greeter->exports = {"greet"};
  host.addComponent(greeter);
  EXPECT_TRUE(host.hasMember("greet"));
  EXPECT_FALSE(host.hasMember("count"));
  greeter->exports = {"count"};
  host.removeComponent("pluginGreeter");
  // "greet" was not in the list read at unbinding, so its forwarder stays,
  // and it still works while the component lives.
  EXPECT_TRUE(host.hasMember("greet"));
  EXPECT_EQ(host.call<std::string>("greet", "x"), "hello x");
  greeter.reset();
  EXPECT_EQ(host.call<std::string>("greet", "x"), "");  // component gone: logged, no crash
  // By the time onUnbind_ runs the target is already cleared, unlike in beforeBind_, where it is
  // set.
  EXPECT_EQ(journal().back(), "onUnbind no target");
}

TEST_F(GameObjectTest, WrongArgumentTypesAndMissingMembersGiveNothing) {
  Host host;
  host.addComponent("pluginGreeter");
  // An int does not convert to the string parameter, so the method is not run and the caller gets
  // a default value, here the empty string.
  EXPECT_EQ(host.call<std::string>("greet", 42), "");
  EXPECT_EQ(host.call<std::string>("nothing"), "");
  // A missing trailing argument is value-initialised.
  EXPECT_EQ(host.call<std::string>("greet"), "hello ");
}

TEST_F(GameObjectTest, AComponentIsAHostOnlyWhenItDerivesFromGameObject) {
  // Deriving from both bases lets the component hold components of its own, which is what
  // addDepends relies on.
  class HostComponent : public Component, public GameObject {};
  auto hc = std::make_shared<HostComponent>();
  hc->addDepends("pluginGreeter");
  EXPECT_NE(hc->checkComponent("pluginGreeter"), nullptr);
  auto plain = std::make_shared<pluginOtherGreeter>();
  plain->addDepends("pluginGreeter");  // logged, nothing happens
}

}  // namespace
