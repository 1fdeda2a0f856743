#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/native/NativeRegistry.h"

// Desktop stand-in for the app's Android activity class, so that the Android
// road (when a test sets the platform to Android) finds the methods it calls:
// version, terminateProcess, makeToast and removeLaunchImage.
namespace engine::native::appactivity {

// Class path under which the stand-in is registered.
inline constexpr std::string_view kClassPath = "com/palace/merge/AppActivity";

JavaClass standInClass();

// What the stand-ins do. terminateProcess defaults to asking the frame loop to
// quit (an SDL quit event); makeToast defaults to a log line.
void setTerminateHandler(std::function<void()> fn);
void setToastHandler(std::function<void(const std::string&)> fn);
bool hasToastHandler();
void setVersion(std::string version);

}  // namespace engine::native::appactivity
