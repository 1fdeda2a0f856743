#pragma once
// A small state machine that is not a component: states are objects with
// onEnter, onExit and handle, each given the machine.

#include <any>
#include <memory>

class QvStateMachine;

class QvState {
 public:
  virtual ~QvState() = default;
  virtual void onEnter(QvStateMachine&) {}
  virtual void onExit(QvStateMachine&) {}
  virtual void handle(QvStateMachine&) {}
};

class QvStateMachine {
 public:
  // Makes the state current and calls its onEnter (not its handle).
  void setInitialState(std::shared_ptr<QvState> state);
  // Logs "QvStateMachine::change state", calls the current state's onExit,
  // makes the new one current, then calls its onEnter and its handle.
  void changeToState(std::shared_ptr<QvState> state);
  // Calls the current state's handle.
  void run();
  // Calls the current state's onExit; the state stays current.
  void finish();

  void setEnv(std::any value) { env = std::move(value); }
  const std::any& getEnv() const { return env; }

  std::shared_ptr<QvState> state;
  std::any env;
};
