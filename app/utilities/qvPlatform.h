#pragma once
// Platform tests (qv::platform). The desktop build answers false to all
// three, so callers that test for Android or the simulator take the iOS road;
// tests set another platform through engine::platform::setCurrent.

#include <optional>
#include <string>

namespace qv::platform {

bool isAndroid();
// iPhone and iPad.
bool isIOS();
// The Mac desktop build, which serves as the simulator.
bool isSim();
// The engine's full path of a package file; no value for an empty name or a
// name that resolves to nothing. On Android a result that does not begin
// with "/" but with "assets/" loses that prefix.
std::optional<std::string> fullPathForFilename(const std::string& filename);
// The app's version text: on Android the answer of the activity class's
// static method "version"; elsewhere config::QV_BUILD_VERSION_IOS.
std::string version();

}  // namespace qv::platform
