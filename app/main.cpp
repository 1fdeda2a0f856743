// The desktop program of the game: the engine options, then the game's
// start-up, which opens the first scene. --gallery shows the engine's widget
// gallery instead, --sample-screen a sample screen of the UI kit, --layout
// NAME one layout of the package alone.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "app/gameMain.h"
#include "app/layouts/LayoutPreview.h"
#include "app/views/scenes/sUiKitSample.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/ui/Gallery.h"

namespace {
// The options this program adds to the engine's.
constexpr const char* kGameOptions =
    "  --gallery          show the engine's widget gallery instead of the game\n"
    "  --sample-screen    show a sample screen of the UI kit instead of the game\n"
    "  --layout NAME      show the layout NAME (res/layouts/NAME.json) alone\n";
}  // namespace

int main(int argc, char** argv) {
  // --gallery shows the engine's widget gallery instead of the game.
  bool gallery = false;
  // --sample-screen shows a screen made of the UI kit's pieces.
  bool sample = false;
  // --layout NAME shows one layout alone.
  std::string layout;
  std::string error;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gallery") == 0) gallery = true;
    else if (std::strcmp(argv[i], "--sample-screen") == 0) sample = true;
    else if (std::strcmp(argv[i], "--layout") == 0) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') error = "--layout needs a layout name";
      else layout = argv[++i];
    } else argv[kept++] = argv[i];
  }
  argc = kept;
  auto options = error.empty() ? engine::Application::parseOptions(argc, argv, &error) : std::nullopt;
  if (!options) {
    std::fprintf(stderr, "palace: %s\n%s%s", error.c_str(), engine::Application::usage(), kGameOptions);
    return 2;
  }
  if (options->help) {
    std::fputs(engine::Application::usage(), stdout);
    std::fputs(kGameOptions, stdout);
    return 0;
  }
  bool layoutFailed = false;
  const int code = engine::Application::run(*options, [gallery, sample, &layout, &layoutFailed] {
    if (!layout.empty()) {
      try {
        engine::Director::getInstance()->runWithScene(layouts::createPreviewScene(layout));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "palace: %s\n", e.what());
        layoutFailed = true;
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
    // The game's start: on an error no scene exists and the program ends.
    if (!gameMain::run()) engine::Director::getInstance()->end();
  });
  return layoutFailed ? 2 : code;
}
