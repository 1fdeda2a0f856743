/*
 * Forwards each leaderboard operation to a native method found by name and turns a failure into a
 * logged warning plus a default value. The public functions build a JSON object of named
 * arguments, and callNative does the lookup, the call and the error handling for them.
 */
#include "app/libs/devtools/lgamecenter.h"

#include <optional>

#include "app/utilities/qvLog.h"
#include "engine/native/NativeRegistry.h"

namespace lgamecenter {

namespace {

// The native answer, or nothing (with the warning) when the call fails.
std::optional<nlohmann::json> callNative(const std::string& method, const nlohmann::json& args) {
  namespace native = engine::native;
  std::string error;
  // The class and method are looked up on each call, so one registered later is found by the next
  // call.
  const native::ObjcClass* cls = native::registry::findObjcClass(kNativeClass);
  if (!cls) {
    error = "class not found";
  } else if (auto m = cls->find(method); m == cls->end()) {
    error = "method not found";
  } else {
    native::ObjcRecord record;
    record.values = args;
    native::Answer<nlohmann::json> answer = m->second(native::ObjcCall{kNativeClass, method, &record});
    // A successful answer is passed on unchecked, even if it is JSON null.
    if (!answer.error) return answer.value;
    error = *answer.error;
  }
  qv::log::warn("Error:" + error);
  return std::nullopt;
}

}  // namespace

const std::map<std::string, std::string>& leaderboards() {
  static const std::map<std::string, std::string> ids = {
      {"davuduzi", "score_davuduzi_davuduzi"}, {"anlingrong", "score_davuduzi_anlingrong"},
      {"huafei", "score_davuduzi_huafei"},     {"meizhuang", "score_davuduzi_meizhuang"},
      {"wenyuan", "score_davuduzi_wenyuan"},
  };
  return ids;
}

nlohmann::json isGameCenterAvailable() {
  // The default replaces only a failed call; a native answer of null or 0 reaches the caller
  // unchanged.
  return callNative("isGameCenterAvailable", nlohmann::json::object()).value_or(false);
}

nlohmann::json reportHighScore(long long score, const std::string& identifier) {
  return callNative("reportHighScore", {{"score", score}, {"identifier", identifier}}).value_or(false);
}

nlohmann::json highScoreForLeaderboard(const std::string& identifier) {
  return callNative("highScoreForLeaderboard", {{"identifier", identifier}}).value_or(0);
}

// The answer is dropped, so a failure shows only as the warning.
void showLeaderboard(const std::string& identifier) { callNative("showLeaderboard", {{"identifier", identifier}}); }

}  // namespace lgamecenter
