#pragma once
// The game's start: fixes the log, brings every process-wide service up in
// its fixed order (ServiceStartup) and names the first scene. Any error in a
// step ends the start there: the rest is skipped and no scene is made.
#include <optional>
#include <string>

namespace startup {

// The whole start, after the engine is up (writable folder and search paths
// set). Gives the name of the scene to open, or no value after an error,
// which is written to standard error and, when the log is open, to the log.
std::optional<std::string> startGame();

// The scene the start names: on Android and the Mac desktop the loading
// scene, elsewhere the main scene the player settings name.
std::string firstSceneName();

// Stands under the main scenes' names until the main screen exists: a plain
// paper-coloured scene that names the scene it stands for.
void runFirstScene(const std::string& name);

}  // namespace startup
