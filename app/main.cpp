// The desktop program of the game: the engine options, then the game's
// start-up, which opens the first scene. --gallery shows the engine's widget
// gallery instead, --sample-screen a sample screen of the UI kit, --layout
// NAME one layout of the package alone; --scene enters a scene by name once
// the game has started.
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/configs/ConfRows.h"
#include "app/gameMain.h"
#include "app/layouts/LayoutPreview.h"
#include "app/model/rules/jxUtils.h"
#include "app/views/scenes/meta/sUiKitSample.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/ui/Gallery.h"

namespace {
// The options this program adds to the engine's.
constexpr const char* kGameOptions =
    "  --gallery          show the engine's widget gallery instead of the game\n"
    "  --sample-screen    show a sample screen of the UI kit instead of the game\n"
    "  --layout NAME      show the layout NAME (res/layouts/NAME.json) alone\n"
    "  --scene NAME       once the game has started, enter the scene of that class\n"
    "                     through the loading factory\n"
    "  --options JSON     the creation options of --scene's scene (a JSON object);\n"
    "                     a number as \"conf\" stands for that mode's level row\n";

// --options: a JSON object, or no value (and *error set).
std::optional<nlohmann::json> parseSceneOptions(const char* text, std::string* error) {
  auto options = nlohmann::json::parse(text, nullptr, false);
  if (options.is_discarded() || !options.is_object()) {
    *error = "--options needs a JSON object";
    return std::nullopt;
  }
  return options;
}

// A mode number given as "conf" becomes the mode's level row; false when the
// level table has no row for it.
bool resolveLevelRow(nlohmann::json& options) {
  auto it = options.find("conf");
  if (it == options.end() || !it->is_number_integer()) return true;
  auto row = jxUtils::guankaConf(it->get<int>());
  if (!row) return false;
  *it = row->data();
  return true;
}
}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // One heap for every thread: the game's few threads (the picture loader,
  // the disk's sync thread, the sound) allocate little, and a heap of their
  // own each would hold about half a megabyte more of the player's memory.
  mallopt(M_ARENA_MAX, 1);
#endif
  // --gallery shows the engine's widget gallery instead of the game.
  bool gallery = false;
  // --sample-screen shows a screen made of the UI kit's pieces.
  bool sample = false;
  // --layout NAME shows one layout alone.
  std::string layout;
  // --scene NAME [--options JSON] enters a scene once the game has started.
  std::string sceneName;
  nlohmann::json sceneOptions = nlohmann::json::object();
  bool sceneOptionsGiven = false;
  std::string error;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gallery") == 0) {
      gallery = true;
    } else if (std::strcmp(argv[i], "--sample-screen") == 0) {
      sample = true;
    } else if (std::strcmp(argv[i], "--layout") == 0) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = "--layout needs a layout name";
        break;
      }
      layout = argv[++i];
    } else if (std::strcmp(argv[i], "--scene") == 0) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = "--scene needs a scene name";
        break;
      }
      sceneName = argv[++i];
    } else if (std::strcmp(argv[i], "--options") == 0) {
      if (i + 1 >= argc) {
        error = "--options needs a JSON object";
        break;
      }
      auto parsed = parseSceneOptions(argv[++i], &error);
      if (!parsed) break;
      sceneOptions = std::move(*parsed);
      sceneOptionsGiven = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  if (error.empty() && sceneOptionsGiven && sceneName.empty()) error = "--options needs --scene";
  if (!error.empty()) {
    std::fprintf(stderr, "palace: %s\n%s%s", error.c_str(), engine::Application::usage(), kGameOptions);
    return 2;
  }
  argc = kept;
  auto options = engine::Application::parseOptions(argc, argv, &error);
  if (!options) {
    std::fprintf(stderr, "palace: %s\n%s%s", error.c_str(), engine::Application::usage(), kGameOptions);
    return 2;
  }
  if (options->help) {
    std::fputs(engine::Application::usage(), stdout);
    std::fputs(kGameOptions, stdout);
    return 0;
  }
  int code = 0;
  int run = engine::Application::run(*options, [gallery, sample, &layout, &sceneName, &sceneOptions, &code] {
    if (!layout.empty()) {
      try {
        engine::Director::getInstance()->runWithScene(layouts::createPreviewScene(layout));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "palace: %s\n", e.what());
        code = 2;
        engine::Director::getInstance()->end();
      }
      return;
    }
    if (sample) {
      engine::Director::getInstance()->runWithScene(sUiKitSample::create());
      return;
    }
    if (gallery) {
      engine::Director::getInstance()->runWithScene(engine::ui::createGalleryScene());
      return;
    }
    // The game's start: on an error no scene exists and the program ends,
    // telling why (the folder and the cause) and with a failing status.
    if (!gameMain::run()) {
      std::fprintf(stderr, "palace: the game could not start: %s\n", gameMain::lastError().c_str());
      code = 1;
      engine::Director::getInstance()->end();
      return;
    }
    if (sceneName.empty()) return;
    if (!resolveLevelRow(sceneOptions)) {
      std::fprintf(stderr, "palace: --options: no level row for conf %s\n", sceneOptions["conf"].dump().c_str());
      code = 2;
    } else if (!gameMain::enterScene(sceneName, sceneOptions, [&code, sceneName](const std::string& reason) {
                 // A developer option: a scene its options cannot build ends the run with the reason.
                 std::fprintf(stderr, "palace: --scene: %s cannot be entered: %s\n", sceneName.c_str(), reason.c_str());
                 code = 2;
                 engine::Director::getInstance()->end();
               })) {
      std::fprintf(stderr, "palace: --scene: no scene named %s\n", sceneName.c_str());
      code = 2;
    }
    if (code != 0) engine::Director::getInstance()->end();
  });
  return code != 0 ? code : run;
}
