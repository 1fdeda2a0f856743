#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::native {

// The outcome of one call into a native class: either a value or the native
// side's error text.
template <typename Value>
struct Answer {
  std::optional<std::string> error;  // set when the call failed
  Value value{};

  static Answer ok(Value v = {}) { return Answer{std::nullopt, std::move(v)}; }
  static Answer fail(std::string why) { return Answer{std::move(why), Value{}}; }
};

// ---- Android form --------------------------------------------------------
// What a native static method receives: texts, numbers (Java float), booleans
// and integers. Callbacks arrive as integer handles ("I" in the signature).
using JavaValue = std::variant<std::string, float, bool, int>;

struct JavaCall {
  std::string classPath;
  std::string method;
  std::string signature;  // e.g. "(Ljava/lang/String;I)V"
  std::vector<JavaValue> args;
};

// A native static method answers with a single text (as a rule JSON; "true"
// or "false" for a boolean result, the number's text for a number, empty for void).
using JavaMethod = std::function<Answer<std::string>(const JavaCall&)>;
using JavaClass = std::map<std::string, JavaMethod>;

// ---- iOS form ------------------------------------------------------------
// A class method receives one record of named keys; callbacks travel inside
// the record next to the plain values.
using ObjcCallback = std::function<void(const nlohmann::json&)>;

struct ObjcRecord {
  nlohmann::json values = nlohmann::json::object();
  std::map<std::string, ObjcCallback> callbacks;
};

struct ObjcCall {
  std::string className;
  std::string method;
  const ObjcRecord* args = nullptr;  // null when the method takes no record
};

using ObjcMethod = std::function<Answer<nlohmann::json>(const ObjcCall&)>;
using ObjcClass = std::map<std::string, ObjcMethod>;

// The registry of native classes the two bridges call into. The desktop build
// fills it with stand-ins on first use (AppActivity); tests add fakes.
namespace registry {

void registerJavaClass(const std::string& classPath, JavaClass cls);
void registerObjcClass(const std::string& className, ObjcClass cls);
void unregisterJavaClass(const std::string& classPath);
void unregisterObjcClass(const std::string& className);
const JavaClass* findJavaClass(const std::string& classPath);
const ObjcClass* findObjcClass(const std::string& className);
// Empties the registry and puts the desktop stand-ins back.
void reset();

}  // namespace registry
}  // namespace engine::native
