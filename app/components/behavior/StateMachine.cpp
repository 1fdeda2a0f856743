/*
 * Holds one current state and reports changes by invoking the host's member onStateChanged with
 * the state and the data. Both changeToState and run go through onStateChanged, which logs an
 * error and returns when there is no host or no handler.
 */
#include "app/components/behavior/StateMachine.h"

#include "app/components/GameObject.h"
#include "app/utilities/qvLog.h"

namespace components {

StateMachine::StateMachine() {
  defineMethod("onStateChanged", this, &StateMachine::onStateChanged);
  defineMethod("changeToState", this, &StateMachine::changeToState);
  defineMethod("setInitialState", this, &StateMachine::setInitialState);
  defineMethod("getCurState", [this](qv::MethodArgs&) -> std::any { return state_; });
  defineMethod("run", this, &StateMachine::run);
}

std::vector<std::string> StateMachine::_exportedMethods() {
  return {"onStateChanged", "changeToState", "setInitialState", "getCurState", "run"};
}

void StateMachine::onStateChanged(std::any state, std::any data) {
  if (!target) {
    qv::log::error("StateMachine - onStateChanged without a host");
    return;
  }
  // Asks for a class member because this component exports the same name; invoking that export
  // would come back here.
  if (!target->hasClassMember("onStateChanged")) {
    qv::log::error("StateMachine - the host defines no onStateChanged", target->hostClassName());
    return;
  }
  qv::MethodArgs args{std::move(state), std::move(data)};
  target->invoke("onStateChanged", args);
}

// The state is stored before the call, so a handler that asks for the current state already sees
// the new one.
void StateMachine::changeToState(std::any state, std::any data) {
  state_ = state;
  onStateChanged(std::move(state), std::move(data));
}

// Passes a copy of state_, so the moves inside onStateChanged leave the stored state intact.
void StateMachine::run() { onStateChanged(state_, std::any()); }

}  // namespace components

QV_REGISTER_COMPONENT(components::StateMachine)
