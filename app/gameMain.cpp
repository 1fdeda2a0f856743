#include "app/gameMain.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/AppBase.h"
#include "app/MyApp.h"
#include "app/config.h"
#include "app/installSceneLinks.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/db/PermKV.h"
#include "app/db/dbManager.h"
#include "app/layouts/LayoutLoader.h"
#include "app/libs/persistent/Connection.h"
#include "app/libs/ga/ga.h"
#include "app/libs/netchecker/netchecker.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/InfoManager.h"
#include "app/model/player/ItemBase.h"
#include "app/model/player/User.h"
#include "app/model/player/mAchievements.h"
#include "app/model/player/mCheckInRecord.h"
#include "app/model/player/mItemsWatcher.h"
#include "app/model/player/mPlayer.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/model/player/mTimedDaojuManager.h"
#include "app/model/player/mTimerManager.h"
#include "app/model/services/LocalRequestHandlerV1.h"
#include "app/model/services/SavePace.h"
#include "app/net/Request.h"
#include "app/utilities/AudioHelper.h"
#include "app/utilities/cloudKV.h"
#include "app/utilities/mEventRegistry.h"
#include "app/utilities/playerNotices.h"
#include "app/utilities/qvDatetime.h"
#include "app/utilities/qvLog.h"
#include "app/utilities/qvmonitor.h"
#include "app/utilities/scheduler.h"
#include "app/views/controls/QVButton.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/Toast.h"
#include "app/views/plugins/pluginAudio.h"
#include "app/views/scenes/meta/sMainStyles.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PixelCache.h"
#include "engine/Platform.h"
#include "engine/TextureCache.h"

namespace gameMain {
namespace {

std::string& errorText() {
  static std::string text;
  return text;
}

// The traceback handler: the message goes to the console and the log.
void report(const std::string& message) {
  errorText() = message;
  std::fprintf(stderr, "[start] error: %s\n", message.c_str());
  qv::log::error("main - start sequence stopped", message);
}

// Runs one player-data operation and insists on its success (the local
// handler answers before the call returns).
void must(const char* what, const std::function<void(Request::Callback, Request::Callback)>& op) {
  bool ok = false;
  nlohmann::json failure;
  op([&](const Request::Response&) { ok = true; }, [&](const Request::Response& r) { failure = r; });
  if (!ok) throw std::runtime_error(std::string("start-up: ") + what + " failed " + failure.dump());
}

// The sheets the first screen draws (both main-screen styles share them).
constexpr const char* kFirstScreenSheets[] = {"spsheet/shouye", "spsheet/shouye2"};

constexpr const char* kReadAhead[] = {"img/loading/gongdeng.png", "img/loading/logo_yinzhang.png"};

constexpr long long kDefaultHair = 101016001;
constexpr long long kDefaultWear = 101015001;

std::unique_ptr<MyApp>& app() {
  static std::unique_ptr<MyApp> instance;
  return instance;
}

std::string& enteredScene() {
  static std::string name;
  return name;
}

}  // namespace

void load(int frameWidth, int frameHeight) {
  auto* files = engine::FileUtils::getInstance();
  files->addSearchPath("res/");
  files->addSearchPath("splash/");
  auto policy = config::resolutionPolicyFor(frameWidth, frameHeight) == config::ResolutionPolicy::FixedWidth
                    ? engine::ResolutionPolicy::FixedWidth
                    : engine::ResolutionPolicy::FixedHeight;
  engine::Director::getInstance()->setFrameSize(frameWidth, frameHeight, policy);
  qv::log::open(files->getWritablePath());
  // Pictures decoded once are read back from the data folder; the first
  // screen's come decoded with the package.
  engine::pixelcache::setFolder(files->getWritablePath() + "pixels");
  engine::pixelcache::setPackageFolder(files->getDefaultResourceRootPath() + "pixels");
  // A step that would wait for the disk inside a frame waits for the
  // player's next swipe or tap instead.
  savePace::setGated(true);
  // The engine's own errors and warnings (a refused particle file, a bad
  // sheet) reach the game's log file too.
  engine::log::setSink([](engine::log::Level level, const std::string& text) {
    if (level == engine::log::Level::Error) {
      qv::log::error("engine", text);
    } else if (level == engine::log::Level::Warning) {
      qv::log::warn("engine", text);
    } else {
      qv::log::info("engine", text);
    }
  });
}

bool startSequence(const Steps& steps) {
  errorText().clear();
  try {
    qv::log::clear();
    qv::log::info("main - start game at:", qv::datetime::longDateText(engine::clock::wallMillis() / 1000));
    // Records and lists are JSON documents, whose arrays have no gaps, so the
    // writer needs no setting for sparse arrays.
    if (steps.serviceStartSteps) steps.serviceStartSteps();
    if (steps.runApp) steps.runApp();
  } catch (const std::exception& e) {
    report(e.what());
    return false;
  } catch (...) {
    report("unknown error");
    return false;
  }
  return true;
}

bool start(const Steps& steps, int frameWidth, int frameHeight) {
  try {
    load(frameWidth, frameHeight);
    if (steps.serviceLoads) steps.serviceLoads();
  } catch (const std::exception& e) {
    report(e.what());
    return false;
  }
  return startSequence(steps);
}

const std::string& lastError() { return errorText(); }

// ---- the game's own steps ------------------------------------------------

bool takesLoadingSceneRoad() { return engine::platform::isAndroid() || engine::platform::isMac(); }

// A stored main style that names no style opens the default one.
std::string firstSceneName() { return takesLoadingSceneRoad() ? "sLoadGame" : sMainStyles::chosen(); }

const std::vector<std::string>& preloadedVoices() {
  static const std::vector<std::string> voices = {
      "yindao_xinxiugong", "yindao_suiyuxuan", "yindao_jingrengong", "yindao_yangxindian", "yindao_biantainan",
      "yindao_lenggong",   "intro_meizhuang",  "intro_anlingrong",   "intro_huafei",       "intro_huanghou",
      "intro_huangzi",     "intro_meizhuang",  "intro_wenyuan",      "intro_xinxiu",       "intro_yelanyi",
      "intro_yuyinger",    "intro_davuduzi"};
  return voices;
}

void installLinks() {
  playerNotices::install({
      .toast = [](const std::string& text, float seconds,
                  std::optional<std::string> key) { Toast::makeText(text, seconds, std::move(key)); },
      .toastDelayed = [](const std::string& text, float seconds,
                         float delay) { return Toast::makeTextDelayed(text, seconds, delay); },
      .goldTip = [](long long amount) { uifunc::goldTip(amount); },
  });
  Request::setAnswerMerger(mergeRequestAnswer);
  layouts::setButtonMaker([]() -> std::shared_ptr<engine::ui::Button> { return QVButton::create(); });
}

void serviceLoads() {
  // What the screens and the layers below them take from outside (the first
  // stage of the one list, app/installSceneLinks.h).
  installSceneLinks();
  // The constants, the shortcuts, the settings store and the game-mode rules
  // are compiled in. The memory monitor runs only when asked for.
  qvmonitor::load(config::DEBUG_MEM);
}

void serviceStartSteps() {
  // The first screen's sheets are read on the loader's thread meanwhile.
  for (const char* sheet : kFirstScreenSheets)
    engine::TextureCache::getInstance()->addImageAsync(std::string(sheet) + ".png", {});

  // The database, the settings store's layers (memory first), then the
  // cloud map, which reads through the store.
  if (!dbManager::init()) throw std::runtime_error("start-up: " + dbManager::lastError());
  GlobalSwitch::setMemKV(&MemKV::shared());
  GlobalSwitch::setPermKV(&PermKV::layer());
  GlobalSwitch::loadFromDb();
  cloudKV::getInstance().init();

  // The managers; none of them needs the current player.
  mItemsWatcher::init();
  ga::init();
  InfoManager::getInstance().init();
  mCheckInRecord::getInstance().init();
  mTimedDaojuManager::getInstance().init();
  mEventRegistry::init();
  mTimerManager::getInstance().init();
  // The analytics, the page views, the activity's toast and the publisher
  // (the second stage of the one list, app/installSceneLinks.h).
  installServiceLinks();

  // New install when no current player row exists right now.
  mPlayer::init();
  if (mPlayer::isNewlyInstalled()) mPlayerSettings::setMainScene("sMainEasy2");

  // The loading scene does the rest on Android and the Mac.
  if (takesLoadingSceneRoad()) {
    mPlayerSettings::enableShowNamecardInGame(true);
    return;
  }

  // A new install's first rows are written in one transaction.
  std::optional<persistent::Transaction> firstRows;
  if (mPlayer::isNewlyInstalled()) firstRows.emplace(persistent::connectionNamed("sqlite3"));

  // The player.
  Request::setHandler(std::make_shared<LocalRequestHandlerV1>());
  must("register_or_login", [](auto ok, auto fail) { Request::register_or_login(ok, fail); });
  must("addGuankas", [](auto ok, auto fail) { Request::addGuankas(ok, fail); });
  must("migrateData", [](auto ok, auto fail) { Request::migrateData(ok, fail); });
  must("unlockGamemode 14", [](auto ok, auto fail) { Request::unlockGamemode(14, true, ok, fail); });

  // Audio and the player's switches.
  AudioHelper::init();
  AudioHelper::enableMusic(GlobalSwitch::getBool("music_is_on", true));
  AudioHelper::enableEffect(GlobalSwitch::getBool("effect_is_on", true));

  // Settings switched at every start.
  if (mPlayer::isNewlyInstalled()) {
    mPlayerSettings::enableOldEnding(false);
    mPlayerSettings::enableAchievement(false);
  }
  mPlayerSettings::enableForum(false);
  mPlayerSettings::enableShowNamecardInGame(true);

  // Achievements, unless switched off.
  if (mPlayerSettings::isAchievementEnabled()) mAchievements::init();

  // The SDK bridge's silent login and the network-state checker.
  quenlo::init();
  netchecker::init();

  // The first screen's sheets; the others load with the screens that show them.
  engine::TextureCache::getInstance()->waitForPendingLoads();
  engine::TextureCache::getInstance()->processAsyncResults();
  for (const char* sheet : kFirstScreenSheets) qv::ui::addSpriteFrames(sheet);
  // The loading layer's pictures, shown before its own loads can run, read
  // ahead on the loader's thread.
  for (const char* picture : kReadAhead) engine::TextureCache::getInstance()->addImageAsync(picture, {});

  // The audio file extension.
  GlobalSwitch::set(kvq::KEFFECT_EXT, engine::platform::isAndroid() ? "aac" : "m4a");

  // The default wardrobe items, equipped where their slot is empty.
  equipDefaultClothes();
  if (firstRows && !firstRows->commit()) throw std::runtime_error("start-up: the new player could not be stored");

  // The voices.
  pluginAudio audio;
  for (const auto& voice : preloadedVoices()) {
    qv::log::debug("preload", voice);
    audio.preloadEffect(voice);
  }
}

void equipDefaultClothes() {
  must("syncItems", [](auto ok, auto fail) {
    Request::syncItems(
        nlohmann::json::array({{{"itemid", kDefaultHair}, {"num", 1}}, {{"itemid", kDefaultWear}, {"num", 1}}}), ok,
        fail);
  });
  const nlohmann::json slots = cloudKV::getInstance().get(kvq::kHuanzhuangSlots, nlohmann::json::object());
  auto slotTaken = [&slots](const char* slot) { return slots.is_object() && slots.contains(slot); };
  for (auto [slot, itemid] : {std::pair{"101016", kDefaultHair}, std::pair{"101015", kDefaultWear}}) {
    if (slotTaken(slot)) continue;
    if (auto item = CurUser->getItemByItemId(itemid))
      item->equip();
    else
      qv::log::warn("start-up - default wardrobe item missing", itemid);
  }
}

void runApp() {
  app() = std::make_unique<MyApp>();
  const std::string name = firstSceneName();
  app()->run(name);
  enteredScene() = name;
}

bool enterScene(const std::string& name, const nlohmann::json& options,
                std::function<void(const std::string& reason)> onFailure) {
  if (!app()) {
    qv::log::error("gameMain - enterScene: the game has not started", name);
    return false;
  }
  if (!views::isRegistered(name)) {
    qv::log::error("gameMain - enterScene: no scene of that name", name);
    return false;
  }
  // The loading factory lays its loading layer over the running scene; the
  // first scene runs from the next frame on, so the entry waits for it.
  scheduler::performWithDelayGlobal(
      [name, options, onFailure] {
        if (app()) app()->enterSceneWithOptions(name, options, onFailure);
      },
      0);
  enteredScene() = name;
  return true;
}

Steps gameSteps() {
  Steps steps;
  steps.serviceLoads = serviceLoads;
  steps.serviceStartSteps = serviceStartSteps;
  steps.runApp = runApp;
  return steps;
}

std::optional<std::string> run(int frameWidth, int frameHeight) {
  enteredScene().clear();
  if (!start(gameSteps(), frameWidth, frameHeight)) return std::nullopt;
  return enteredScene();
}

}  // namespace gameMain
