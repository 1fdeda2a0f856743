#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/native/NativeRegistry.h"

namespace engine::native {

// Calls a class method of a native iOS class with one record of named keys
// (callbacks inside the record) and receives a record back.
class ObjcBridge {
 public:
  // The answer, or no value when the call failed; a failure is logged as
  // "Execute [class][method] error:text".
  static std::optional<nlohmann::json> callStaticMethod(const std::string& className, const std::string& method,
                                                        const ObjcRecord* args = nullptr);
  static std::optional<nlohmann::json> callStaticMethod(const std::string& className, const std::string& method,
                                                        const ObjcRecord& args) {
    return callStaticMethod(className, method, &args);
  }
};

}  // namespace engine::native
