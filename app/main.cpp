// The desktop program of the game: the engine options, then the game's
// start-up, which opens the first scene. --gallery shows the engine's widget
// gallery instead, --sample-screen a sample screen of the UI kit.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/gameMain.h"
#include "app/views/scenes/sUiKitSample.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/ui/Gallery.h"

namespace {
// The options this program adds to the engine's.
constexpr const char* kGameOptions =
    "  --gallery          show the engine's widget gallery instead of the game\n"
    "  --sample-screen    show a sample screen of the UI kit instead of the game\n";
}  // namespace

int main(int argc, char** argv) {
  // --gallery shows the engine's widget gallery instead of the game.
  bool gallery = false;
  // --sample-screen shows a screen made of the UI kit's pieces.
  bool sample = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gallery") == 0) gallery = true;
    else if (std::strcmp(argv[i], "--sample-screen") == 0) sample = true;
    else argv[kept++] = argv[i];
  }
  argc = kept;
  std::string error;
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
  bool startFailed = false;
  const int code = engine::Application::run(*options, [gallery, sample, &startFailed] {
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
      startFailed = true;
      std::fprintf(stderr, "palace: the game could not start: %s\n", gameMain::lastError().c_str());
      engine::Director::getInstance()->end();
    }
  });
  return startFailed ? 1 : code;
}
