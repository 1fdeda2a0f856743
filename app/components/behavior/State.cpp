/*
 * Defines setStateMachine as a callable member when constructed and registers the component.
 */
#include "app/components/behavior/State.h"

namespace components {

State::State() { defineMethod("setStateMachine", this, &State::setStateMachine); }

}  // namespace components

QV_REGISTER_COMPONENT(components::State)
