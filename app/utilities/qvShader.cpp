/*
 * Makes program records from two source files and keeps them by key in a static map. The key alone
 * decides a hit: for a known key the file names are not looked at. A record stores the source
 * texts beside a shared draw state; nothing is compiled here.
 */
#include "app/utilities/qvShader.h"

#include <map>

#include "app/utilities/AssertionError.h"
#include "engine/FileUtils.h"

namespace qv::shader {

namespace {
std::map<std::string, ProgramPtr>& cache() {
  static std::map<std::string, ProgramPtr> programs;
  return programs;
}
constexpr const char* kVert = "res/Shaders/defaultVert.fsh";
}  // namespace

const engine::ProgramStatePtr& getGrayProgramState() { return engine::ProgramState::getGray(); }
const engine::ProgramStatePtr& getNormalProgramState() { return engine::ProgramState::getNormal(); }

ProgramPtr get_or_create_glprogram(const std::string& key, const std::string& vertexFile,
                                   const std::string& fragmentFile) {
  if (auto found = cache().find(key); found != cache().end()) return found->second;
  auto* files = engine::FileUtils::getInstance();
  auto vert = files->getStringFromFile(files->fullPathForFilename(vertexFile));
  auto frag = files->getStringFromFile(files->fullPathForFilename(fragmentFile));
  // Thrown before the cache is written, so a failed key is not remembered and the next call reads
  // the files again.
  if (!vert || !frag) throw qv::AssertionError("shader program [" + key + "] cannot be created");
  auto program = std::make_shared<Program>();
  program->key = key;
  program->vertexSource = std::move(*vert);
  program->fragmentSource = std::move(*frag);
  // Only this exact key gets the grey state; a program under another key draws normally.
  program->state = key == "shader_qv_gray" ? getGrayProgramState() : getNormalProgramState();
  cache()[key] = program;
  return program;
}

ProgramPtr getGrayProgram() { return get_or_create_glprogram("shader_qv_gray", kVert, "res/Shaders/gray.fsh"); }
ProgramPtr getNormalProgram() {
  return get_or_create_glprogram("shader_qv_normal", kVert, "res/Shaders/defaultFrag.fsh");
}

// Programs still held by callers live on through their shared pointers; the next request for a key
// builds a new object.
void clearProgramCache() { cache().clear(); }

}  // namespace qv::shader
