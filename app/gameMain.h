#pragma once
// The start function: the loading steps, then the start sequence under an
// error-traceback handler. The game's own steps (the service start-up's loads
// and start-up steps, and the application object) come from gameSteps();
// tests hand in steps of their own.
//
// Off Android and the Mac desktop the start-up steps also do the loading work
// of the loading scene (request handler, registration or resumption, levels,
// audio switches, the SDK login, the network checker, sheets, default
// wardrobe items, voice preloads), so the main scene opens at once.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gameMain {

struct Steps {
  // After the helper namespace and the log: constants, memory monitor,
  // shortcuts, settings store, game-mode rules.
  std::function<void()> serviceLoads;
  // After the log is cleared: database, settings layers, cloudKV, managers,
  // the new-install test (and, off Android and the Mac, the iOS road).
  std::function<void()> serviceStartSteps;
  // The default hair and clothes: each counted 1, and worn where its slot is
  // empty. Throws when the player data refuse the count.
  void equipDefaultClothes();
  // Creates the application object and runs it.
  std::function<void()> runApp;
};

// The loading steps: resource search paths "res/" then "splash/", the
// display's design resolution and policy, then the log is opened in the
// writable folder. Throws qv::AssertionError when the log cannot be opened:
// the program does not start.
void load(int frameWidth = 720, int frameHeight = 1280);

// The start sequence under the traceback handler: clears the log, logs
// "main - start game at:" with the local date and time, then the service
// start-up steps and the application. An error in any step is reported with
// its message and skips every later step. Gives true when every step ran.
bool startSequence(const Steps& steps);

// load() and then the loads of the service start-up and startSequence();
// false when anything failed.
bool start(const Steps& steps, int frameWidth = 720, int frameHeight = 1280);

// What the traceback handler last reported (empty when nothing failed).
const std::string& lastError();

// ---- the game's own steps ------------------------------------------------

// The loads, the start-up steps and the application of the game.
Steps gameSteps();
// The links through which the layers below the views reach them: the
// player's notices (toast, gold tip: playerNotices), the request facade's
// answer merger (into CurUser) and the layout loader's button maker. The
// first rows of the one list of links (installSceneLinks, the first of the
// service loads); every test program's start installs them too.
void installLinks();
void serviceLoads();
// Throws on the first step that fails (the caller stops there).
void serviceStartSteps();
// The default hair and clothes: each counted 1, and worn where its slot is
// empty. Throws when the player data refuse the count.
void equipDefaultClothes();
// Creates the application object (kept until the next start) and enters the
// first scene.
void runApp();

// Enters a scene by name through the application object and its loading
// factory, on the next frame after run() (the developer option --scene), so
// that the loading layer stands over the first scene; false, logged, when no
// application runs or no class bears the name. A scene that fails while it
// is built (its options lacking what it needs) goes to onFailure with the
// reason; without one the failure is thrown.
bool enterScene(const std::string& name, const nlohmann::json& options = nlohmann::json::object(),
                std::function<void(const std::string& reason)> onFailure = {});

// start(gameSteps()); the name of the scene the application entered, or no
// value after an error (then no scene exists).
std::optional<std::string> run(int frameWidth = 720, int frameHeight = 1280);

// True on the roads that hand the loading work to the loading scene
// (Android, the Mac desktop).
bool takesLoadingSceneRoad();
// "sLoadGame" on that road, else the main scene the player settings name.
std::string firstSceneName();

// The voices preloaded at the end of the desktop road, in order.
const std::vector<std::string>& preloadedVoices();

}  // namespace gameMain
