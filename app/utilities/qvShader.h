#pragma once
// The shared draw states for the grey (locked, disabled) look and for
// ordinary drawing again. The engine draws them as colour effects in place of
// shader programs; every grey node shares one state.

#include "engine/draw/ColorEffect.h"

namespace qv::shader {

const engine::ProgramStatePtr& getGrayProgramState();
const engine::ProgramStatePtr& getNormalProgramState();

}  // namespace qv::shader
