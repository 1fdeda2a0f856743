#pragma once
// The shared draw states for the grey (locked, disabled) look and for
// ordinary drawing again. The engine draws them as colour effects in place of
// shader programs; every grey node shares one state.
//
// The programs behind them are kept in a program cache by key, each made once
// from a vertex and a fragment shader source file of the app package (read
// through the engine's file utilities):
//   getGrayProgram    "shader_qv_gray":   "res/Shaders/defaultVert.fsh" + "res/Shaders/gray.fsh"
//   getNormalProgram  "shader_qv_normal": "res/Shaders/defaultVert.fsh" + "res/Shaders/defaultFrag.fsh"
// A program whose sources cannot be read is a programming error
// (qv::AssertionError "shader program [KEY] cannot be created"). The states
// do not need the programs: the engine's colour effects draw them.

#include <memory>
#include <string>

#include "engine/draw/ColorEffect.h"

namespace qv::shader {

struct Program {
  std::string key;
  std::string vertexSource;
  std::string fragmentSource;
  engine::ProgramStatePtr state;  // the shared draw state of the program
};
using ProgramPtr = std::shared_ptr<const Program>;

const engine::ProgramStatePtr& getGrayProgramState();
const engine::ProgramStatePtr& getNormalProgramState();

ProgramPtr getGrayProgram();
ProgramPtr getNormalProgram();
// The cached program of the key, created from the two files on first use.
ProgramPtr get_or_create_glprogram(const std::string& key, const std::string& vertexFile,
                                   const std::string& fragmentFile);
// Empties the program cache (the engine's cache is emptied with its context).
void clearProgramCache();

}  // namespace qv::shader
