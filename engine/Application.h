#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

union SDL_Event;

namespace engine {

class InputScript;

// The desktop program's frame loop: one thread, one loop. Each frame polls
// input (window events and scripted input, both as SDL events through the
// same path), ticks the director and draws.
class Application {
 public:
  struct Options {
    bool headless = false;   // no window: draw off screen
    int frames = -1;         // stop after this many frames (-1: until quit;
                             // headless without --frames: 60)
    std::string screenshot;  // PNG of the last frame
    std::string dataDir;     // the writable folder
    std::string inputFile;   // scripted input (InputScript)
    std::string dumpTree;    // JSON of the running scene's node tree at the last frame
    int windowWidth = 0;     // the window's size in points (0: the default)
    int windowHeight = 0;
    std::optional<std::uint32_t> seed;  // the random engine's start seed (none: a fresh one)
    bool help = false;
  };

  static const char* usage();
  // No value (and *error set) for an unknown option or a missing or bad value.
  static std::optional<Options> parseOptions(int argc, char** argv, std::string* error);

  // Runs the loop; start() is called once the renderer exists and runs the
  // first scene. Returns the process exit code (0, or 1 when the window or
  // the screenshot failed, 2 for a bad input script). Without a display
  // that can show a window it prints so in one line and gives 1.
  static int run(const Options& options, const std::function<void()>& start);

  // Turns one SDL event into engine input (touch, key, wheel); true for quit
  // (the window closed). Mouse positions go through the renderer's
  // letterbox: a press on a bar is dropped, a drag over a bar stays on the
  // frame's edge.
  static bool handleEvent(const SDL_Event& event);
  // Pushes scripted events that are due as SDL events.
  static void feedScript(InputScript& script, double time);
};

}  // namespace engine
