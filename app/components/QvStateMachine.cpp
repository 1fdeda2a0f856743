/*
 * Drives one current state through its hooks, each call holding its own shared_ptr so that a hook
 * can replace the state without destroying the object it runs in.
 */
#include "app/components/QvStateMachine.h"

#include "app/utilities/qvLog.h"

void QvStateMachine::setInitialState(std::shared_ptr<QvState> initial) {
  state = std::move(initial);
  if (state) state->onEnter(*this);
}

void QvStateMachine::changeToState(std::shared_ptr<QvState> next) {
  qv::log::debug("QvStateMachine::change state");
  // Held here so a state may replace itself from its own hooks.
  if (auto current = state) current->onExit(*this);
  // A null next leaves no current state, after which run and finish do nothing.
  state = std::move(next);
  if (auto current = state) {
    current->onEnter(*this);
    current->handle(*this);
  }
}

void QvStateMachine::run() {
  if (auto current = state) current->handle(*this);
}

void QvStateMachine::finish() {
  if (auto current = state) current->onExit(*this);
}
