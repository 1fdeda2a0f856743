/*
 * Supplies a table of named methods that answer Java-style calls on desktop. The lambdas and the
 * setters share one Hooks object, so a handler or version set after the table was built still
 * takes effect at the next call. Without a handler, the quit and toast methods fall back to an SDL
 * quit event and a log line.
 */
#include "engine/native/AppActivity.h"

#include "engine/Log.h"

#include <SDL.h>

namespace engine::native::appactivity {
namespace {

struct Hooks {
  std::function<void()> terminate;
  std::function<void(const std::string&)> toast;
  std::string version = "1.0.0";
};

// Built on first use, so setters can run during static initialisation elsewhere.
Hooks& hooks() {
  static Hooks h;
  return h;
}

}  // namespace

void setTerminateHandler(std::function<void()> fn) { hooks().terminate = std::move(fn); }
void setToastHandler(std::function<void(const std::string&)> fn) { hooks().toast = std::move(fn); }
bool hasToastHandler() { return static_cast<bool>(hooks().toast); }
void setVersion(std::string version) { hooks().version = std::move(version); }

JavaClass standInClass() {
  JavaClass cls;
  cls["version"] = [](const JavaCall&) { return Answer<std::string>::ok(hooks().version); };
  cls["terminateProcess"] = [](const JavaCall&) {
    if (hooks().terminate) {
      hooks().terminate();
    } else {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    return Answer<std::string>::ok();
  };
  cls["makeToast"] = [](const JavaCall& call) {
    // Index 0 is the text alternative of JavaValue; a leading number or an empty list is refused.
    if (call.args.empty() || call.args[0].index() != 0) return Answer<std::string>::fail("makeToast takes one text");
    const auto& text = std::get<std::string>(call.args[0]);
    if (hooks().toast) {
      hooks().toast(text);
    } else {
      log::info("makeToast: " + text);
    }
    return Answer<std::string>::ok();
  };
  cls["removeLaunchImage"] = [](const JavaCall&) { return Answer<std::string>::ok(); };
  return cls;
}

}  // namespace engine::native::appactivity
