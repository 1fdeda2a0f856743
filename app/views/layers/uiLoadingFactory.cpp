/*
 * Turns a scene name into a loading layer over the running scene, or runs the callback at once
 * when there is none to show. A request goes from doLoading to loadingClassFor, which picks a
 * class name, and then to create, which builds the layer. The table in this file is the source of
 * the makers: the check on computed names, create and classNames all read it, so a new class needs
 * an entry there. The factory keeps no state between requests.
 */
#include "app/views/layers/uiLoadingFactory.h"

#include <cmath>
#include <map>
#include <utility>

#include <fmt/format.h>

#include "app/AppBase.h"
#include "app/QVView.h"
#include "app/configs/kvq.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiLoading.h"
#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"

namespace {

using Maker = std::function<std::shared_ptr<uiLoading>(const nlohmann::json&, std::function<void()>)>;

// Gives a lambda that builds a T and hands it back as its uiLoading base, so that different
// classes fit one table column. The cast is static, so T has to derive from uiLoading.
template <class T>
Maker maker() {
  return [](const nlohmann::json& options, std::function<void()> cb) {
    return std::static_pointer_cast<uiLoading>(QVView::make<T>(options, std::move(cb)));
  };
}

// The name-to-class table.
const std::vector<std::pair<std::string, Maker>>& table() {
  // Built on the first call and kept until the program ends, so the pointers that find gives out
  // stay good. The numbers skip 8, so mode 8 finds no class.
  static const std::vector<std::pair<std::string, Maker>> t = {
      {"uiLoadingGameNM0", maker<uiLoadingGameNM0>()},   {"uiLoadingGameNM1", maker<uiLoadingGameNM1>()},
      {"uiLoadingGameNM2", maker<uiLoadingGameNM2>()},   {"uiLoadingGameNM3", maker<uiLoadingGameNM3>()},
      {"uiLoadingGameNM4", maker<uiLoadingGameNM4>()},   {"uiLoadingGameNM5", maker<uiLoadingGameNM5>()},
      {"uiLoadingGameNM6", maker<uiLoadingGameNM6>()},   {"uiLoadingGameNM7", maker<uiLoadingGameNM7>()},
      {"uiLoadingGameNM9", maker<uiLoadingGameNM9>()},   {"uiLoadingGameNM10", maker<uiLoadingGameNM10>()},
      {"uiLoadingGameNM11", maker<uiLoadingGameNM11>()}, {"uiLoadingGameNM12", maker<uiLoadingGameNM12>()},
      {"uiLoadingGameNM13", maker<uiLoadingGameNM13>()}, {"uiLoadingGameNM14", maker<uiLoadingGameNM14>()},
      {"uiLoadingMain", maker<uiLoadingMain>()},
  };
  return t;
}

// The entries are bound by reference, so the pointer returned leads into the static table and not
// to a local copy. Callers must not delete it.
const Maker* find(const std::string& className) {
  for (const auto& [name, make] : table())
    if (name == className) return &make;
  return nullptr;
}

// options.conf.gamemode as a whole number, or nothing.
std::optional<long long> gamemodeOf(const nlohmann::json& options) {
  // The key is looked for before each operator[], because on a const json object that operator
  // needs the key to be there.
  if (!options.is_object() || !options.contains("conf")) return std::nullopt;
  const auto& conf = options["conf"];
  if (!conf.is_object() || !conf.contains("gamemode")) return std::nullopt;
  const auto& mode = conf["gamemode"];
  if (mode.is_number_integer()) return mode.get<long long>();
  if (mode.is_number_float()) {
    const double d = mode.get<double>();
    // 3.0 counts as mode 3, while 2.5 gives nothing. The finite test is needed as well, since an
    // infinity equals its own floor.
    if (std::isfinite(d) && d == std::floor(d)) return static_cast<long long>(d);
  }
  return std::nullopt;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

void uiLoadingFactory::install() {
  AppBase::setLoadingFactory([](const std::string& name, const nlohmann::json& options, std::function<void()> done) {
    uiLoadingFactory::doLoading(name, options, std::move(done));
  });
}

std::vector<std::string> uiLoadingFactory::classNames() {
  std::vector<std::string> out;
  for (const auto& entry : table()) out.push_back(entry.first);
  return out;
}

std::optional<std::string> uiLoadingFactory::loadingClassFor(const std::string& sceneName,
                                                             const nlohmann::json& options) {
  // For these names the class number comes from the level row and not from the scene name:
  // "sGame5" with gamemode 3 gives uiLoadingGameNM3. The match is on the whole name, so "sGame12"
  // is not taken for "sGame".
  static const char* const kByLevelRow[] = {"sGame", "sGame2", "sGame5", "sGame6", "sGameWkNormal", "sGameWkSkill"};
  for (const char* name : kByLevelRow) {
    if (sceneName != name) continue;
    auto mode = gamemodeOf(options);
    if (!mode) {
      qv::log::warn("uiLoadingFactory - no game mode in the level row of", sceneName);
      return std::nullopt;
    }
    std::string cname = fmt::format("uiLoadingGameNM{}", *mode);
    // A whole number may still have no class, as with 8 or -1. Testing here means that a name this
    // branch returns can be built by create.
    if (!find(cname)) {
      qv::log::warn("uiLoadingFactory - no loading class", cname);
      return std::nullopt;
    }
    return cname;
  }
  if (sceneName == "sGameNewbie") return "uiLoadingGameNM14";
  if (startsWith(sceneName, "sGameHedao10")) return "uiLoadingGameNM11";
  if (startsWith(sceneName, "sGameHuanghou")) return "uiLoadingGameNM7";
  if (sceneName == "sGame9") return "uiLoadingGameNM9";
  // "sGame12" and "sGame13" differ from this prefix in their seventh character, so they go on to
  // the exact tests below.
  if (startsWith(sceneName, "sGame10")) return "uiLoadingGameNM10";
  if (sceneName == "sGame12") return "uiLoadingGameNM12";
  if (sceneName == "sGame13") return "uiLoadingGameNM13";
  if (startsWith(sceneName, "sMainEasy")) return "uiLoadingMain";
  return std::nullopt;
}

std::shared_ptr<uiLoading> uiLoadingFactory::create(const std::string& className, const nlohmann::json& options,
                                                    std::function<void()> cb) {
  const Maker* make = find(className);
  return make ? (*make)(options, std::move(cb)) : nullptr;
}

void uiLoadingFactory::doLoading(const std::string& sceneName, const nlohmann::json& options,
                                 std::function<void()> cb) {
  // Calling an empty std::function throws, so it is replaced before the early exits below call cb
  // directly.
  if (!cb) cb = [] { kvq::NILFUNC(); };
  engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
  qvFrameAutoReloader::getInstance()->clear();
  auto cname = loadingClassFor(sceneName, options);
  if (!cname) {
    cb();
    return;
  }
  // With no scene to carry a layer, the callback is run here so that the caller's next step is not
  // lost.
  engine::Scene* running = engine::Director::getInstance()->getRunningScene();
  if (!running) {
    qv::log::warn("uiLoadingFactory - no running scene to show the loading layer on", sceneName);
    cb();
    return;
  }
  // The callback is moved away here and must not be used in this function afterwards.
  auto layer = create(*cname, options, std::move(cb));
  qv::ui::addToCenter(layer, running);
}
