/*
 * Passes platform questions on to the engine at each call, with nothing cached, and chooses by
 * platform how a file path is trimmed and where the version text comes from.
 */
#include "app/utilities/qvPlatform.h"

#include "app/config.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "engine/native/AppActivity.h"
#include "engine/native/JavaBridge.h"

namespace qv::platform {

bool isAndroid() { return engine::platform::isAndroid(); }
bool isIOS() { return engine::platform::isIOS(); }
bool isSim() { return engine::platform::isMac(); }

std::optional<std::string> fullPathForFilename(const std::string& filename) {
  if (filename.empty()) return std::nullopt;
  std::string full = engine::FileUtils::getInstance()->fullPathForFilename(filename);
  if (full.empty()) return std::nullopt;
  // The prefix "assets/" has 7 characters, so "assets/res/a.png" becomes "res/a.png".
  if (isAndroid() && !full.starts_with("/") && full.starts_with("assets/")) full = full.substr(7);
  return full;
}

std::string version() {
  if (isAndroid()) {
    // The signature stands for a method without parameters that returns a Java String. Without an
    // answer the version is an empty text, not the iOS one.
    auto answer = engine::native::JavaBridge::callStaticMethod(std::string(engine::native::appactivity::kClassPath),
                                                               "version", {}, "()Ljava/lang/String;");
    return answer.value_or("");
  }
  return config::QV_BUILD_VERSION_IOS;
}

}  // namespace qv::platform
