#include "engine/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/NodeDump.h"
#include "engine/ui/TextField.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

constexpr float kHeadlessDt = 1.f / 60.f;
constexpr int kWindowWidth = 450;
constexpr int kWindowHeight = 800;

struct KeyPair {
  SDL_Keycode sdl;
  KeyCode key;
};

const KeyPair kKeys[] = {
    {SDLK_ESCAPE, KeyCode::Back},  {SDLK_AC_BACK, KeyCode::Back}, {SDLK_MENU, KeyCode::Menu},
    {SDLK_RETURN, KeyCode::Enter}, {SDLK_SPACE, KeyCode::Space},  {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_TAB, KeyCode::Tab},      {SDLK_LEFT, KeyCode::Left},    {SDLK_RIGHT, KeyCode::Right},
    {SDLK_UP, KeyCode::Up},        {SDLK_DOWN, KeyCode::Down},
};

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
  if (*end || v < 0 || v > 100000000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

const char* Application::usage() {
  return "usage: palace [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR] [--input FILE]\n"
         "              [--dump-tree FILE]\n"
         "  --headless         draw off screen, no window (60 frames unless --frames)\n"
         "  --frames N         stop after N frames (1/60 s each when headless)\n"
         "  --screenshot FILE  write a PNG of the last frame\n"
         "  --data-dir DIR     the writable folder (saved games, settings, logs)\n"
         "  --input FILE       scripted touches, drags and keys at given times\n"
         "  --dump-tree FILE   write the running scene's node tree at the last frame as JSON\n"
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
    } else {
      return fail("unknown option " + a);
    }
  }
  return o;
}

bool Application::handleEvent(const SDL_Event& e) {
  Director* d = Director::getInstance();
  EventDispatcher& events = d->getEventDispatcher();
  auto point = [d](int x, int y) { return d->convertToGL({static_cast<float>(x), static_cast<float>(y)}); };
  switch (e.type) {
    case SDL_QUIT: return true;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) events.handleTouchBegan(0, point(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.state & SDL_BUTTON_LMASK) events.handleTouchMoved(0, point(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) events.handleTouchEnded(0, point(e.button.x, e.button.y));
      break;
    case SDL_KEYDOWN:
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

void Application::feedScript(InputScript& script, double time) {
  Director* d = Director::getInstance();
  for (const auto& ev : script.takeDue(time)) {
    SDL_Event e{};
    Vec2 px = d->convertToUI(ev.position);
    int x = static_cast<int>(px.x), y = static_cast<int>(px.y);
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
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    log::error(std::string("cannot start SDL: ") + SDL_GetError());
    return 1;
  }
  if (!options.dataDir.empty()) {
    FileUtils::getInstance()->createDirectory(options.dataDir);
    FileUtils::getInstance()->setWritablePath(options.dataDir);
  }
  std::optional<InputScript> script;
  if (!options.inputFile.empty()) {
    std::string error;
    script = InputScript::load(options.inputFile, &error);
    if (!script) {
      log::error("input script " + options.inputFile + ": " + error);
      return 2;
    }
  }

  Director* d = Director::getInstance();
  std::unique_ptr<Renderer> renderer;
  if (!options.headless) {
    renderer = Renderer::createWindow("palace", kWindowWidth, kWindowHeight);
    if (!renderer) {
      log::error("no window could be opened; run with --headless to draw off screen");
      return 1;
    }
  } else {
    renderer =
        Renderer::createOffscreen(static_cast<int>(Director::kDesignWidth), static_cast<int>(Director::kDesignHeight));
    if (!renderer) return 1;
  }
  d->setFrameSize(renderer->getPixelWidth(), renderer->getPixelHeight(), ResolutionPolicy::FixedHeight);
  d->setRenderer(renderer.get());

  start();

  int frames = options.frames;
  if (frames < 0 && options.headless) frames = 60;
  double now = 0;
  double last = clock::monotonic();
  bool quit = false;
  for (int frame = 0; !quit && !d->isEnding() && (frames < 0 || frame < frames); ++frame) {
    float dt = kHeadlessDt;
    if (!options.headless) {
      double t = clock::monotonic();
      dt = static_cast<float>(std::clamp(t - last, 0.0, 0.1));
      last = t;
    }
    if (script) feedScript(*script, now);
    SDL_Event e;
    while (SDL_PollEvent(&e)) quit = handleEvent(e) || quit;
    d->tick(dt);
    renderer->render(*d);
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
  d->reset();
  d->setRenderer(nullptr);
  return code;
}

}  // namespace engine
