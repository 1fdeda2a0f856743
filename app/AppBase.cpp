/*
 * Turns scene names into views and brings them on screen. Scene classes leave a factory in a
 * process-wide table; createView finds and calls it, and the enter and push methods then give the
 * view its transition settings and let it wrap itself in a scene. One JSON options record serves
 * both the factory and the switch. Of these methods, enterSceneWithOptions alone lets the
 * process-wide loading factory run before the switch.
 */
#include "app/AppBase.h"

#include <cstdio>

#include <fmt/format.h>

#include "app/QVView.h"
#include "app/config.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/utilities/qvLog.h"
#include "engine/Platform.h"
#include "engine/Random.h"

namespace views {
namespace {
// Built on first use, so registrations made during static initialisation in other source files
// find a ready map whatever their order.
std::map<std::string, Factory>& registry() {
  static std::map<std::string, Factory> r;
  return r;
}
}  // namespace
bool registerView(const std::string& name, Factory factory) {
  // A later registration under the same name replaces the earlier one.
  registry()[name] = std::move(factory);
  return true;
}
bool isRegistered(const std::string& name) { return registry().count(name) > 0; }
}  // namespace views

namespace {
AppBase::LoadingFactory& loadingFactory() {
  static AppBase::LoadingFactory f;
  return f;
}
}  // namespace

void AppBase::setLoadingFactory(LoadingFactory factory) { loadingFactory() = std::move(factory); }
bool AppBase::hasLoadingFactory() { return static_cast<bool>(loadingFactory()); }

AppBase::AppBase(const Overrides& o) {
  configs_.defaultSceneNameIOS = mPlayerSettings::getMainSceneWhich();
  if (o.defaultSceneName) configs_.defaultSceneName = *o.defaultSceneName;
  if (o.defaultSceneNameIOS) configs_.defaultSceneNameIOS = *o.defaultSceneNameIOS;
  if (o.viewsRoot) configs_.viewsRoot = *o.viewsRoot;
  if (o.modelsRoot) configs_.modelsRoot = *o.modelsRoot;
  if (o.initOptions) configs_.initOptions = *o.initOptions;
  if (config::DEBUG > 1) {
    nlohmann::json dump{{"defaultSceneName", configs_.defaultSceneName},
                        {"defaultSceneNameIOS", configs_.defaultSceneNameIOS},
                        {"viewsRoot", configs_.viewsRoot},
                        {"modelsRoot", configs_.modelsRoot}};
    if (configs_.initOptions) dump["initOptions"] = *configs_.initOptions;
    std::printf("AppBase configs\n%s\n", dump.dump(2).c_str());
  }
  // The run's fixed seed (--seed) or a fresh one.
  engine::random::seed(engine::random::startSeed());
  // Inside this constructor the call reaches AppBase's own onCreate, since virtual dispatch does
  // not yet see a derived class.
  onCreate();
}

void AppBase::run(std::optional<std::string> name) {
  const bool loadingRoad = engine::platform::isAndroid() || engine::platform::isMac();
  const std::string scene = name.value_or(loadingRoad ? configs_.defaultSceneName : configs_.defaultSceneNameIOS);
  enterSceneWithOptionsDirectly(scene, configs_.initOptions);
}

void AppBase::enterSceneWithOptions(const std::string& name, std::optional<nlohmann::json> options,
                                    std::function<void(const std::string& reason)> onFailure) {
  nlohmann::json opts = options.value_or(nlohmann::json::object());
  // The arguments are captured as copies because the loading factory may call this in a later
  // frame; the object itself is held only by pointer, so the AppBase must still exist then.
  auto done = [this, name, opts, onFailure] {
    if (!onFailure) {
      enterSceneWithOptionsDirectly(name, opts);
      return;
    }
    // Only a ViewNotFoundError goes to onFailure. A wrong type in the options, such as a string
    // under "time", still throws out of done.
    try {
      enterSceneWithOptionsDirectly(name, opts);
    } catch (const ViewNotFoundError& e) {
      onFailure(e.what());
    }
  };
  if (loadingFactory())
    loadingFactory()(name, opts, done);
  else
    done();
}

std::shared_ptr<QVView> AppBase::enterSceneWithOptionsDirectly(const std::string& name,
                                                               std::optional<nlohmann::json> options) {
  // value() below throws on JSON that is not an object, so absent options become {}; the view then
  // receives {} too, not an empty optional.
  nlohmann::json opts = options.value_or(nlohmann::json::object());
  qv::log::infof("AppBase - enter scene:%s", name);
  // Built before the director is asked to switch, so a throw here leaves the running scene in
  // place.
  auto view = createView(name, opts);
  const std::string transition = opts.value("transition", std::string());
  const float time = opts.value("time", 0.f);
  const std::string more = opts.contains("more") && opts["more"].is_string() ? opts["more"].get<std::string>() : "";
  view->showWithScene(transition, time, more);
  return view;
}

void AppBase::pushSceneWithOptions(const std::string& name, std::optional<nlohmann::json> options) {
  nlohmann::json opts = options.value_or(nlohmann::json::object());
  qv::log::infof("AppBase - push scene:%s", name);
  auto view = createView(name, opts);
  const std::string transition = opts.value("transition", std::string());
  const float time = opts.value("time", 0.f);
  const std::string more = opts.contains("more") && opts["more"].is_string() ? opts["more"].get<std::string>() : "";
  view->pushWithScene(transition, time, more);
}

std::shared_ptr<QVView> AppBase::enterScene(const std::string& name, const std::string& transition, float time,
                                            const std::string& more) {
  qv::log::infof("AppBase - enter scene:%s", name);
  // No options are passed on, so a view that stores them has none, unlike the {} it gets from
  // enterSceneWithOptionsDirectly.
  auto view = createView(name);
  view->showWithScene(transition, time, more);
  return view;
}

std::shared_ptr<QVView> AppBase::createView(const std::string& name, std::optional<nlohmann::json> options) {
  std::optional<std::string> cause;
  // Makes one attempt per root, though the table is keyed by name alone. With the default
  // {"scenes"} a factory is called once; with two roots, one that throws is called a second time;
  // with an empty list even a registered name ends in the not-found error.
  for (std::size_t i = 0; i < configs_.viewsRoot.size(); ++i) {
    auto it = views::registry().find(name);
    if (it == views::registry().end()) continue;
    try {
      return it->second(this, name, options);
    } catch (const ViewNotFoundError&) {
      // Already names the view that could not be made, perhaps one nested in this one, so it
      // passes through without being wrapped again.
      throw;
    } catch (const std::exception& e) {
      // The class exists but failed while it was built: that is no missing
      // name, and the reason must reach the log whatever its level.
      cause = e.what();
      qv::log::warn("AppBase:createView() - view failed while it was built", name, *cause);
    }
  }
  std::string roots;
  for (std::size_t i = 0; i < configs_.viewsRoot.size(); ++i) roots += (i ? "," : "") + configs_.viewsRoot[i];
  if (cause)
    throw ViewNotFoundError(
        fmt::format("AppBase:createView() - view \"{}\" failed while it was built: {}", name, *cause));
  const std::string text =
      fmt::format("AppBase:createView() - not found view \"{}\" in search paths \"{}\"", name, roots);
  qv::log::debug(text);
  throw ViewNotFoundError(text);
}

void AppBase::createScene(const std::string& name) { createView(name)->wrapScene(); }
