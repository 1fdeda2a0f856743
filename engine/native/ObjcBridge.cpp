/*
 * Looks up a class and method in the registry, runs it and turns each of three failures into a log
 * line and an empty result.
 */
#include "engine/native/ObjcBridge.h"

#include "engine/native/JavaBridge.h"

namespace engine::native {

std::optional<nlohmann::json> ObjcBridge::callStaticMethod(const std::string& className, const std::string& method,
                                                           const ObjcRecord* args) {
  const ObjcClass* cls = registry::findObjcClass(className);
  if (!cls) {
    logCallFailure(className, method, "class not found");
    return std::nullopt;
  }
  auto m = cls->find(method);
  if (m == cls->end()) {
    logCallFailure(className, method, "method not found");
    return std::nullopt;
  }
  // The record is passed by pointer and not copied, so a method that keeps it for later must copy
  // what it needs.
  Answer<nlohmann::json> answer = m->second(ObjcCall{className, method, args});
  if (answer.error) {
    logCallFailure(className, method, *answer.error);
    return std::nullopt;
  }
  return answer.value;
}

}  // namespace engine::native
