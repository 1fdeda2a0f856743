#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/native/NativeRegistry.h"

namespace engine::native {

// Calls a static method of a class of the app's Android package, by class path,
// method name and type signature. Callbacks travel to the native side as
// integer handles; the native side answers them with one text each.
class JavaBridge {
 public:
  using Callback = std::function<void(const std::string&)>;
  // A game-side argument: a text, a number, a boolean or a callback.
  using Arg = std::variant<std::string, double, bool, Callback>;

  // The text answer, or no value when the call failed; a failure is logged as
  // "Execute [class][method] error:text". Without a signature one is derived
  // from the arguments (text, number as float, boolean, callback as handle)
  // with a void result.
  static std::optional<std::string> callStaticMethod(const std::string& classPath, const std::string& method,
                                                     const std::vector<Arg>& args = {},
                                                     const std::string& signature = {});

  static std::string deriveSignature(const std::vector<Arg>& args);

  // The native side's road back: answer the callback behind a handle. Returns
  // false for a handle that is unknown or released.
  static bool invokeCallback(int handle, const std::string& text);
  static void releaseCallback(int handle);
  static std::size_t liveCallbackCount();
};

// Writes the failure line of a native call.
void logCallFailure(const std::string& cls, const std::string& method, const std::string& error);

}  // namespace engine::native
