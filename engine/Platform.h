#pragma once

namespace engine::platform {

// The device the game runs on. The desktop build is Other; tests may set
// another to exercise the Android and iOS roads.
enum class Kind { Android, IPhone, IPad, Mac, Other };

// Read once and then fixed for the run (unless a test sets it).
Kind current();
// For tests: set the answer of current() (until the next set or reset).
void setCurrent(Kind kind);
// For tests: back to the build's own answer.
void reset();

inline bool isAndroid() { return current() == Kind::Android; }
inline bool isIOS() { return current() == Kind::IPhone || current() == Kind::IPad; }
inline bool isMac() { return current() == Kind::Mac; }

}  // namespace engine::platform
