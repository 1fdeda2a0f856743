#pragma once
// Every process-wide service brought up in one fixed order. The loads come
// before the start sequence; the start-up steps after the log is cleared.
// Off Android and the Mac desktop the steps also do the loading work of the
// loading scene (handler, registration or resumption, levels, login, the
// network checker, settings of the run), so the main scene can open at once.
//
// A step that fails throws (qv::AssertionError or std::runtime_error); the
// caller stops there.
#include <string>

namespace startup {

// Settings of the player kept in the settings store.
inline constexpr const char* kMainSceneWhich = "kMainSceneWhich";  // {scene}
inline constexpr const char* kForumEnabled = "kForumEnabled";
inline constexpr const char* kOldEndingEnabled = "kOldEndingEnabled";
inline constexpr const char* kAchievementEnabled = "kAchievementEnabled";
inline constexpr const char* kEnableShowCardnameInGame = "kEnableShowCardnameInGame";
inline constexpr const char* kDefaultMainScene = "sMainEasy";
inline constexpr const char* kNewInstallMainScene = "sMainEasy2";
inline constexpr const char* kLoadingScene = "sLoadGame";

// The loads: opens the log in the writable folder.
void runLoads();
// The start-up steps.
void runStartupSteps();

// True when the database held no current player when the steps ran; fixed
// for the run.
bool isNewlyInstalled();
// The stored main scene's name, "sMainEasy" when none is stored.
std::string getMainSceneWhich();
// True on the roads that hand the loading work to the loading scene.
bool takesLoadingSceneRoad();

}  // namespace startup
