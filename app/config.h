#pragma once
// Process-wide configuration flags of the game. They are fixed for the whole
// run; every reader reads them at the moment of use.
//
// QVLOG_LEVEL is the one flag a run may change (tests and developers raise it
// to see the log); the shipped value writes nothing.

#include <string>
#include <string_view>

namespace config {

// Debug level: above 1 the application object prints its configuration, at 1
// or more the mode-11 models print the board after each step.
inline int DEBUG = 0;
// Log level: 0 nothing, 1 errors, 2 warnings, 3 information, 4 debug.
inline int QVLOG_LEVEL = 0;
// Hot update off.
inline constexpr int AUTO_HOTUPDATE = 0;
// Memory monitor off.
inline constexpr bool DEBUG_MEM = false;

inline constexpr const char* QV_BUILD_VERSION = "2.0.17";
inline constexpr int QV_CLIENT_VERSION = 102001700;
inline constexpr const char* QV_BUILD_VERSION_ANDROID = "3.2";
inline constexpr int QV_CLIENT_VERSION_ANDROID = 103020000;
inline constexpr const char* QV_BUILD_VERSION_IOS = "2.1.7";
inline constexpr int QV_CLIENT_VERSION_IOS = 102010700;

inline constexpr bool SQLITE_ENCRYPT_ENABLED = true;
inline constexpr bool QV_USE_RES_PAC = false;
// Life in seconds of cached leaderboard entries.
inline constexpr int RANKS_REFRESH_INTERVAL = 60;

inline constexpr int QV_BUILD_DEBUG = 1;
inline constexpr int QV_BUILD_RELASE = 2;
inline constexpr int QV_BUILD = QV_BUILD_RELASE;

// Design resolution and the screen-shape rule for the resolution policy.
inline constexpr int DESIGN_WIDTH = 720;
inline constexpr int DESIGN_HEIGHT = 1280;
// Below this width / height ratio (narrower than 9:16) the fixed-width policy
// applies instead of the fixed-height one.
inline constexpr double FIXED_WIDTH_BELOW_RATIO = 0.5625;
enum class ResolutionPolicy { FixedHeight, FixedWidth };
ResolutionPolicy resolutionPolicyFor(int screenWidth, int screenHeight);
// The platform's frame-statistics display.
inline constexpr bool SHOW_FPS = false;

// The key of the encrypted database. It comes from the build setting
// PALACE_SQLITE_ENCRYPT_KEY (empty by default) and is never logged or shown.
const std::string& sqliteEncryptKey();

// Numeric client version of a dotted build version:
// 100000000 + major * 1000000 + minor * 10000 + patch * 100.
// "3.2" gives 103020000, "2.1.7" 102010700, "2.0.17" 102001700.
// A text that is not one to three dot-separated whole numbers gives -1.
long clientVersion(std::string_view buildVersion);

}  // namespace config

namespace config {
// True where the database connection is keyed: on Android only.
bool isSqliteEncrypted();
}  // namespace config
