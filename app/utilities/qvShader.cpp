#include "app/utilities/qvShader.h"

namespace qv::shader {

const engine::ProgramStatePtr& getGrayProgramState() { return engine::ProgramState::getGray(); }
const engine::ProgramStatePtr& getNormalProgramState() { return engine::ProgramState::getNormal(); }

}  // namespace qv::shader
