/*
 * Follows a state machine through its life with states that log each callback, so that one list
 * shows the exact order of enter, handle and exit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/components/QvStateMachine.h"

namespace {

class Recorder : public QvState {
 public:
  // Keeps a reference to the log, which must outlive the recorder.
  Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void onEnter(QvStateMachine&) override { log_.push_back(name_ + ".enter"); }
  void onExit(QvStateMachine&) override { log_.push_back(name_ + ".exit"); }
  void handle(QvStateMachine& m) override {
    log_.push_back(name_ + ".handle" + (m.getEnv().has_value() ? "+env" : ""));
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(QvStateMachineTest, InitialStateEntersWithoutHandlingAndRunHandles) {
  std::vector<std::string> log;
  QvStateMachine m;
  auto a = std::make_shared<Recorder>("a", log);
  auto b = std::make_shared<Recorder>("b", log);
  m.setInitialState(a);
  EXPECT_EQ(log, (std::vector<std::string>{"a.enter"}));
  m.run();
  // Set after the first handle and before the change, so a.handle has no suffix while b.handle
  // gets +env.
  m.setEnv(5);
  m.changeToState(b);
  m.finish();
  EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.handle", "a.exit", "b.enter", "b.handle+env", "b.exit"}));
  EXPECT_EQ(m.state, b);  // finish leaves the state current
}

}  // namespace
