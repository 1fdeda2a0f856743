/*
 * Brings up storage, settings and account services in a fixed order and throws at the first
 * required step that fails. runLoads opens the log; runStartupSteps opens the database, puts the
 * settings layers in place, and then either leaves the rest to the loading scene or does the
 * account, level and wardrobe work itself. isNewlyInstalled and getMainSceneWhich report on the
 * state this leaves behind.
 */
#include "app/ServiceStartup.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/configs/kvq.h"
#include "app/db/PermKV.h"
#include "app/db/dbHelpers.h"
#include "app/db/dbManager.h"
#include "app/libs/ga/ga.h"
#include "app/libs/netchecker/netchecker.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/libs/umeng/umeng.h"
#include "app/model/GlobalSwitch.h"
#include "app/model/User.h"
#include "app/net/LocalRequestHandlerV1.h"
#include "app/net/Request.h"
#include "app/utilities/cloudKV.h"
#include "app/utilities/qvLog.h"
#include "app/views/plugins/pluginGA.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "engine/SpriteFrameCache.h"

namespace startup {

namespace {

// Stays false until runStartupSteps has looked for a player, so an earlier read says nothing about
// the install.
bool gNewlyInstalled = false;

// Runs one player-data operation and insists on its success.
void must(const char* what, void (*op)(Request::Callback, Request::Callback)) {
  // The callbacks write to these locals by reference, so op has to answer before it returns. An
  // operation that calls neither callback counts as failed, and its message ends in "null".
  bool ok = false;
  nlohmann::json failure;
  op([&](const Request::Response&) { ok = true; }, [&](const Request::Response& r) { failure = r; });
  if (!ok) throw std::runtime_error(std::string("start-up: ") + what + " failed " + failure.dump());
}

}  // namespace

bool takesLoadingSceneRoad() { return engine::platform::isAndroid() || engine::platform::isMac(); }

bool isNewlyInstalled() { return gNewlyInstalled; }

std::string getMainSceneWhich() {
  nlohmann::json rec = GlobalSwitch::get(kMainSceneWhich);
  // A missing record, one of another shape, or an absent or empty "scene" falls through to the
  // default; {"scene": "sMainEasy2"} gives "sMainEasy2".
  if (rec.is_object()) {
    auto it = rec.find("scene");
    if (it != rec.end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
  }
  return kDefaultMainScene;
}

void runLoads() {
  // The constants, the shortcuts and the game-mode rules are compiled in; the
  // memory monitor stays off (DEBUG_MEM). What is left is the log file.
  qv::log::open(engine::FileUtils::getInstance()->getWritablePath());
}

void runStartupSteps() {
  // Database, then the settings store's layers (memory first), then the
  // cloud map, which reads through the store.
  if (!dbManager::init()) throw std::runtime_error("start-up: the database cannot be opened");
  GlobalSwitch::setMemKV(&MemKV::shared());
  GlobalSwitch::setPermKV(&PermKV::layer());
  GlobalSwitch::loadFromDb();
  cloudKV::getInstance().init();

  // Managers that are up by now.
  ga::init();
  umeng::installAnalyticsLink();
  quenlo::installPublisherLink();

  // New install: no current player row at this moment.
  gNewlyInstalled = !dbHelpers::getCurUser().has_value();
  qv::log::info("mPlayer::init - isNewlyInstalled:", gNewlyInstalled);
  pluginGA::isNewlyInstalled() = [] { return gNewlyInstalled; };
  // Stands ahead of the early return so that both roads get it. Later runs, which find a player,
  // leave the stored choice alone.
  if (gNewlyInstalled) GlobalSwitch::set(kMainSceneWhich, nlohmann::json{{"scene", kNewInstallMainScene}});

  if (takesLoadingSceneRoad()) {
    GlobalSwitch::set(kEnableShowCardnameInGame, true);
    return;  // the loading scene does the rest
  }

  // Set before the first Request operation, so that the calls below are answered by this handler.
  Request::setHandler(std::make_shared<LocalRequestHandlerV1>());
  must("register_or_login", &Request::register_or_login);
  must("addGuankas", &Request::addGuankas);
  must("migrateData", &Request::migrateData);
  {
    bool ok = false;
    // The extra arguments do not fit the signature must() takes, so the same check is written out
    // here; it too needs the callback before the call returns.
    Request::unlockGamemode(14, true, [&](const Request::Response&) { ok = true; });
    if (!ok) throw std::runtime_error("start-up: unlocking the tutorial mode failed");
  }

  // Written on a new install only, so later runs keep whatever these two settings hold by then,
  // while the settings below are written on each run that gets here.
  if (gNewlyInstalled) {
    GlobalSwitch::set(kOldEndingEnabled, false);
    GlobalSwitch::set(kAchievementEnabled, false);
  }
  GlobalSwitch::set(kForumEnabled, false);
  GlobalSwitch::set(kEnableShowCardnameInGame, true);

  quenlo::init();
  netchecker::init();

  for (const char* sheet : {"spsheet/shouye", "spsheet/shouye2", "spsheet/wkSelect"}) {
    // A sheet that does not load costs only a warning; start-up goes on with the next one.
    if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(std::string(sheet) + ".plist")) {
      qv::log::warn("start-up - sprite sheet not loaded", sheet);
    }
  }

  GlobalSwitch::set(kvq::KEFFECT_EXT, engine::platform::isAndroid() ? "aac" : "m4a");

  bool synced = false;
  Request::syncItems(nlohmann::json::array({{{"itemid", 101016001}, {"num", 1}}, {{"itemid", 101015001}, {"num", 1}}}),
                     [&](const Request::Response&) { synced = true; });
  // The flag is set only by the success callback, so a failure and a missing answer both stop the
  // start here.
  if (!synced) throw std::runtime_error("start-up: the default wardrobe items were not stored");
}

}  // namespace startup
