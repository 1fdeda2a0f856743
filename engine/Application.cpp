/*
 * Parses the program's options and runs its main loop, from opening a window or off-screen target
 * to shutting everything down. Mouse and key input, real or scripted, travels through SDL's event
 * queue to handleEvent, which maps window points to frame pixels and on to design points before
 * the dispatcher gets them. run sets up the data folder, seed, script and renderer before it calls
 * start, so the first scene finds them ready. Its count of game seconds drives the script and, in
 * a seeded run of fixed steps, the engine's clocks as well.
 */
#include "engine/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/NodeDump.h"
#include "engine/ui/TextField.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

constexpr float kHeadlessDt = 1.f / 60.f;
// The window opens at this size where the display has room for it.
constexpr int kWindowWidth = 450;
constexpr int kWindowHeight = 800;
// Design points a wheel notch scrolls.
constexpr float kWheelStep = 60.f;

// The left button went down on the frame (not on a bar): its moves and its
// release are the touch's, even over a bar.
bool& mouseTouching() {
  static bool down = false;
  return down;
}

struct KeyPair {
  SDL_Keycode sdl;
  KeyCode key;
};

// Searched from the top in both directions, so order counts where two SDL keys share one code:
// Escape and the AC back key both read as Back, while toSdl turns Back into Escape, the first
// entry.
const KeyPair kKeys[] = {
    {SDLK_ESCAPE, KeyCode::Back},  {SDLK_AC_BACK, KeyCode::Back}, {SDLK_MENU, KeyCode::Menu},
    {SDLK_RETURN, KeyCode::Enter}, {SDLK_SPACE, KeyCode::Space},  {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_TAB, KeyCode::Tab},      {SDLK_LEFT, KeyCode::Left},    {SDLK_RIGHT, KeyCode::Right},
    {SDLK_UP, KeyCode::Up},        {SDLK_DOWN, KeyCode::Down},
};

// Keys outside the table are matched by range: 'c' is SDLK_a + 2 and becomes KeyCode::A + 2. This
// needs A to Z and Key0 to Key9 to be consecutive in KeyCode, and toSdl relies on the same.
KeyCode fromSdl(SDL_Keycode k) {
  for (const auto& p : kKeys) {
    if (p.sdl == k) return p.key;
  }
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Key0) + (k - SDLK_0));
  return KeyCode::Unknown;
}

SDL_Keycode toSdl(KeyCode k) {
  for (const auto& p : kKeys) {
    if (p.key == k) return p.sdl;
  }
  int v = static_cast<int>(k);
  if (v >= static_cast<int>(KeyCode::A) && v <= static_cast<int>(KeyCode::Z))
    return SDLK_a + (v - static_cast<int>(KeyCode::A));
  if (v >= static_cast<int>(KeyCode::Key0) && v <= static_cast<int>(KeyCode::Key9))
    return SDLK_0 + (v - static_cast<int>(KeyCode::Key0));
  return SDLK_UNKNOWN;
}

bool parseInt(const char* s, int& out) {
  if (!s || !*s) return false;
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  // strtol leaves end at the first character it could not use, so 12a stops at the a and fails. A
  // number too large for long comes back as LONG_MAX, which the upper limit turns away.
  if (*end || v < 0 || v > 100000000) return false;
  out = static_cast<int>(v);
  return true;
}

// A seed: decimal digits only, from 0 to 4294967295.
bool parseSeed(const char* s, std::optional<std::uint32_t>& out) {
  if (!s || !*s) return false;
  std::uint64_t v = 0;
  for (const char* c = s; *c; ++c) {
    if (*c < '0' || *c > '9') return false;
    v = v * 10 + static_cast<std::uint64_t>(*c - '0');
    // Checked after each digit, so v cannot overflow however long the text is: 4294967296 is
    // refused at its last digit, when 429496729 * 10 + 6 passes the maximum by one.
    if (v > UINT32_MAX) return false;
  }
  out = static_cast<std::uint32_t>(v);
  return true;
}

// "WxH" with both sides from 1 to 10000 points.
bool parseWindowSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const std::string w = text.substr(0, x), h = text.substr(x + 1);
  // width may already be written when the height fails, so the two results count only when this
  // returns true.
  if (!parseInt(w.c_str(), width) || !parseInt(h.c_str(), height)) return false;
  return width >= 1 && height >= 1 && width <= 10000 && height <= 10000;
}

// Frame pixel of a window point, through the renderer's letterbox (the same
// point when there is none).
std::optional<Vec2> framePixel(int x, int y) {
  const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
  Renderer* r = Director::getInstance()->getRenderer();
  return r ? r->windowToFrame(p) : std::optional<Vec2>(p);
}
// Gives a pixel for a point on a bar too, so a touch that began on the frame can still be followed
// and ended there.
Vec2 framePixelClamped(int x, int y) {
  const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
  Renderer* r = Director::getInstance()->getRenderer();
  return r ? r->windowToFrameClamped(p) : p;
}

// The clocks of a replay (a fixed seed, fixed steps) step with its frames:
// processor and monotonic time are the run's game time, the wall clock is
// the start's whole second plus the game time (the date stays the real
// one). Restored when the run ends.
class ReplayClocks {
 public:
  // The sources keep a reference to now, so that variable must outlive this object; run declares
  // it first, and locals are destroyed in reverse order.
  ReplayClocks(bool on, const double& now) : on_(on) {
    if (!on_) return;
    // Read before the sources are replaced, so it is not yet game time. The integer division drops
    // the milliseconds: 1234567 becomes 1234000, and half a second into the run the wall clock
    // reads 1234500.
    const std::int64_t start = clock::wallMillis() / 1000 * 1000;
    clock::setProcessTimeSource([&now] { return now; });
    clock::setMonotonicSource([&now] { return now; });
    clock::setWallMillisSource([&now, start] { return start + std::llround(now * 1000); });
  }
  ~ReplayClocks() {
    if (!on_) return;
    clock::setProcessTimeSource({});
    clock::setMonotonicSource({});
    clock::setWallMillisSource({});
  }
  ReplayClocks(const ReplayClocks&) = delete;
  ReplayClocks& operator=(const ReplayClocks&) = delete;

 private:
  bool on_;
};

}  // namespace

const char* Application::usage() {
  return "usage: palace [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR] [--input FILE]\n"
         "              [--dump-tree FILE] [--window WxH] [--seed N]\n"
         "  --headless         draw off screen, no window (60 frames unless --frames)\n"
         "  --window WxH       open the window at W x H points (default: 450 x 800, smaller\n"
         "                     where the display has no room for it)\n"
         "  --frames N         stop after N frames of 1/60 s each\n"
         "  --screenshot FILE  write a PNG of the last frame\n"
         "  --data-dir DIR     the writable folder (saved games, settings, logs)\n"
         "  --input FILE       scripted touches, drags and keys at given times\n"
         "  --dump-tree FILE   write the running scene's node tree at the last frame as JSON\n"
         "  --seed N           start the random engine from N (0 to 4294967295): the same\n"
         "                     seed, data folder and input script replay the same game\n"
         "  --help             this text\n";
}

std::optional<Application::Options> Application::parseOptions(int argc, char** argv, std::string* error) {
  Options o;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as the option's value and steps i over it, so the loop does not read
    // it as an option. A missing or empty value leaves i and out alone.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return false;
      out = argv[++i];
      return true;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      // Zero is accepted and runs no frame at all; the -1 for an open-ended run cannot be typed,
      // since parseInt refuses negative numbers.
      if (i + 1 >= argc || !parseInt(argv[i + 1], o.frames)) return fail("--frames needs a whole number");
      ++i;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return fail("--screenshot needs a file");
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return fail("--data-dir needs a folder");
    } else if (a == "--input") {
      if (!value(o.inputFile)) return fail("--input needs a file");
    } else if (a == "--dump-tree") {
      if (!value(o.dumpTree)) return fail("--dump-tree needs a file");
    } else if (a == "--seed") {
      if (i + 1 >= argc || !parseSeed(argv[i + 1], o.seed))
        return fail("--seed needs a whole number from 0 to 4294967295");
      ++i;
    } else if (a == "--window") {
      std::string size;
      if (!value(size) || !parseWindowSize(size, o.windowWidth, o.windowHeight))
        return fail("--window needs a size WxH");
    } else {
      return fail("unknown option " + a);
    }
  }
  return o;
}

bool Application::handleEvent(const SDL_Event& e) {
  Director* d = Director::getInstance();
  EventDispatcher& events = d->getEventDispatcher();
  auto point = [d](Vec2 framePixel) { return d->convertToGL(framePixel); };
  bool& touching = mouseTouching();
  switch (e.type) {
    case SDL_QUIT: return true;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      // A press on a bar is nobody's.
      if (auto p = framePixel(e.button.x, e.button.y)) {
        touching = true;
        events.handleTouchBegan(0, point(*p));
      }
      break;
    case SDL_MOUSEMOTION:
      // Both tests are needed: touching rules out a drag that began on a bar, and the button mask
      // rules out movement with the button up.
      if (touching && (e.motion.state & SDL_BUTTON_LMASK))
        events.handleTouchMoved(0, point(framePixelClamped(e.motion.x, e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || !touching) break;
      touching = false;
      events.handleTouchEnded(0, point(framePixelClamped(e.button.x, e.button.y)));
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      auto p = framePixel(x, y);
      if (!p) break;
      // A turn away from the player (y > 0) shows what lies above: the
      // content moves down.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      // One notch of y = 1 gives -60. On a flipped wheel the same turn arrives as y = -1 and is
      // multiplied by +60, which gives -60 again.
      events.handleScroll(point(*p), Vec2(e.wheel.preciseX, e.wheel.preciseY) * (-flip * kWheelStep));
      break;
    }
    case SDL_KEYDOWN:
      // Deleting follows the keyboard's repeats, so holding Backspace keeps erasing, while the
      // dispatcher below hears of the first press only.
      if (e.key.keysym.sym == SDLK_BACKSPACE && ui::TextField::focused()) ui::TextField::focused()->deleteBackward();
      if (!e.key.repeat) events.handleKey(fromSdl(e.key.keysym.sym), true);
      break;
    case SDL_TEXTINPUT:
      if (auto* field = ui::TextField::focused()) field->insertText(e.text.text);
      break;
    case SDL_KEYUP: events.handleKey(fromSdl(e.key.keysym.sym), false); break;
    default: break;
  }
  return false;
}

// Scripted points are turned back into window points, and handleEvent later maps them forward
// again like a real mouse. run calls this before it polls, so an event that is due acts in the
// same frame.
void Application::feedScript(InputScript& script, double time) {
  Director* d = Director::getInstance();
  Renderer* renderer = d->getRenderer();
  for (const auto& ev : script.takeDue(time)) {
    // Zeroed for each event, because fields not set below are read too: a key.repeat other than 0
    // would make handleEvent hold back the key press.
    SDL_Event e{};
    // The design point in window points, where the mouse would be.
    Vec2 px = d->convertToUI(ev.position);
    if (renderer) px = renderer->frameToWindow(px);
    int x = static_cast<int>(std::lround(px.x)), y = static_cast<int>(std::lround(px.y));
    switch (ev.kind) {
      case InputScript::Event::Kind::TouchDown:
      case InputScript::Event::Kind::TouchUp:
        e.type = ev.kind == InputScript::Event::Kind::TouchDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        break;
      case InputScript::Event::Kind::TouchMove:
        e.type = SDL_MOUSEMOTION;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
        break;
      case InputScript::Event::Kind::KeyDown:
      case InputScript::Event::Kind::KeyUp:
        e.type = ev.kind == InputScript::Event::Kind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = toSdl(ev.key);
        break;
    }
    SDL_PushEvent(&e);
  }
}

int Application::run(const Options& options, const std::function<void()>& start) {
  // Needed without a window as well, because scripted input goes through SDL's queue.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    log::error(std::string("cannot start SDL: ") + SDL_GetError());
    return 1;
  }
  if (!options.dataDir.empty()) {
    FileUtils::getInstance()->createDirectory(options.dataDir);
    FileUtils::getInstance()->setWritablePath(options.dataDir);
  }
  random::fixStartSeed(options.seed);
  std::optional<InputScript> script;
  if (!options.inputFile.empty()) {
    std::string error;
    // Loaded before the renderer is made, so a bad script ends the run with 2 and no window
    // appears.
    script = InputScript::load(options.inputFile, &error);
    if (!script) {
      log::error("input script " + options.inputFile + ": " + error);
      return 2;
    }
  }

  Director* d = Director::getInstance();
  std::unique_ptr<Renderer> renderer;
  if (!options.headless) {
    Size size{static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)};
    if (size.width <= 0 || size.height <= 0)
      size = Renderer::fitWindowSize({kWindowWidth, kWindowHeight}, Renderer::usableDisplayArea());
    std::string why;
    renderer = Renderer::createWindow("palace", static_cast<int>(size.width), static_cast<int>(size.height), &why);
    if (!renderer) {
      std::fprintf(stderr, "palace: no window: %s; run with --headless to draw off screen\n", why.c_str());
      return 1;
    }
  } else {
    renderer =
        Renderer::createOffscreen(static_cast<int>(Director::kDesignWidth), static_cast<int>(Director::kDesignHeight));
    if (!renderer) return 1;
  }
  // The design screen is the frame; a window shows it scaled and letterboxed.
  d->setFrameSize(static_cast<int>(Director::kDesignWidth), static_cast<int>(Director::kDesignHeight),
                  ResolutionPolicy::FixedHeight);
  d->setRenderer(renderer.get());
  // The flag outlives a run. A press still held when an earlier run ended would otherwise let a
  // move or release in this one pass as part of a touch.
  mouseTouching() = false;

  // A run of a given length steps 1/60 s a frame, window or not, so that it
  // shows the same at the same frame; an open-ended one follows the clock.
  const bool fixedSteps = options.headless || options.frames >= 0;
  clock::setFramesFixed(fixedSteps);
  double now = 0;
  // Installed before start, so the first scene already reads game time 0. An open-ended window run
  // keeps its usual clocks even with a seed, since its frame lengths are measured with them.
  const ReplayClocks replayClocks(options.seed && fixedSteps, now);
  start();

  int frames = options.frames;
  if (frames < 0 && options.headless) frames = 60;
  // Taken after start, so the time spent building the first scene does not count towards the first
  // frame.
  double last = clock::monotonic();
  bool quit = false;
  for (int frame = 0; !quit && !d->isEnding() && (frames < 0 || frame < frames); ++frame) {
    float dt = kHeadlessDt;
    if (!fixedSteps) {
      double t = clock::monotonic();
      // A stall of 2 seconds moves the game on by only 0.1, and a clock that steps back gives 0.
      dt = static_cast<float>(std::clamp(t - last, 0.0, 0.1));
      last = t;
    }
    // A replay does not hang on how fast the worker decodes: every image
    // asked for arrives on the next frame.
    if (options.seed) TextureCache::getInstance()->waitForPendingLoads();
    // now still holds the time at which this frame begins, so events at time 0 arrive in the first
    // frame.
    if (script) feedScript(*script, now);
    // handleEvent stands before the "or", so it runs for every polled event even after a quit.
    // That frame is still ticked and drawn before the loop ends.
    SDL_Event e;
    while (SDL_PollEvent(&e)) quit = handleEvent(e) || quit;
    d->tick(dt);
    renderer->render(*d);
    // Advanced only after the draw, so a replay's clocks stand still within a frame; after 3 fixed
    // steps now is about 0.05.
    now += dt;
  }
  int code = 0;
  if (!options.screenshot.empty()) {
    // Draw the final state again without showing it, so the back buffer
    // holds it whatever ended the loop.
    renderer->render(*d, false);
    if (!renderer->saveScreenshot(options.screenshot)) code = 1;
  }
  if (!options.dumpTree.empty()) {
    Scene* running = d->getRunningScene();
    if (!running) {
      log::error("--dump-tree: no scene is running");
      code = 1;
    } else if (!writeNodeTree(*running, options.dumpTree)) {
      log::error("--dump-tree: cannot write " + options.dumpTree);
      code = 1;
    }
  }
  // The scenes are taken down while the renderer still exists, and the director drops its pointer
  // before the unique_ptr destroys the renderer on return. The screenshot and the tree dump must
  // come earlier, as this empties the scene stack.
  d->reset();
  d->setRenderer(nullptr);
  clock::setFramesFixed(false);
  return code;
}

}  // namespace engine
