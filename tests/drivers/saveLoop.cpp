// A program the kill test runs and kills: it plays the player's data through
// the real local handler in a loop, as the game does, and tells each finished
// step on its standard output ("ack N") once every write of the step has
// returned. Each step N merges a cloud archive stamped N (with the cloud map
// {"cloudStep": N} and N gold), saves a game whose best is N and sets the
// setting "killStep" to N.
//
// Usage: save_loop_driver DATA_DIR [STEPS]
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/db/PermKV.h"
#include "app/db/dbManager.h"
#include "app/gameMain.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/User.h"
#include "app/model/services/LocalRequestHandlerV1.h"
#include "app/net/Request.h"
#include "app/utilities/cloudKV.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "engine/native/JavaBridge.h"
#include "engine/native/NativeRegistry.h"

namespace {

using nlohmann::json;

int gDownloadHandle = -1;

void tick(double seconds) {
  for (double t = 0; t < seconds; t += 0.05) engine::Director::getInstance()->tick(0.05f);
}

bool must(const char* what, bool ok) {
  if (!ok) std::fprintf(stderr, "save_loop_driver: %s failed\n", what);
  return ok;
}

// One cloud archive merged through the real download road.
bool merge(long long step) {
  bool ok = false;
  Request::downloadCloudArchive([&ok](const Request::Response&) { ok = true; }, {});
  tick(1.05);
  const json archive{
      {"version", "archive_v1"},     {"items", json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", step}}})},
      {"guankas", json::array()},    {"checkinHistory", json::object()},
      {"kvstore", {{"step", step}}}, {"cloudKV", {{"cloudStep", step}}}};
  if (gDownloadHandle < 0) return false;
  engine::native::JavaBridge::invokeCallback(gDownloadHandle, json{{"data", archive.dump()}, {"ts", step}}.dump());
  gDownloadHandle = -1;
  tick(0.2);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: save_loop_driver DATA_DIR [STEPS]\n");
    return 2;
  }
  const long long steps = argc > 2 ? std::atoll(argv[2]) : 1000000;
  auto* files = engine::FileUtils::getInstance();
  files->setWritablePath(std::string(argv[1]) + "/");

  if (!must("dbManager::init", dbManager::init())) return 1;
  GlobalSwitch::setMemKV(&MemKV::shared());
  GlobalSwitch::setPermKV(&PermKV::layer());
  GlobalSwitch::loadFromDb();
  cloudKV::getInstance().init();
  // After the database opened: on Android it would be keyed.
  // The publisher's SDK as the Android road sees it: the download waits for
  // the archive this program hands it.
  engine::platform::setCurrent(engine::platform::Kind::Android);
  engine::native::JavaClass sdk;
  sdk["downloadCloudArchive"] = [](const engine::native::JavaCall& call) {
    gDownloadHandle = std::get<int>(call.args.at(0));
    return engine::native::Answer<std::string>::ok(std::string());
  };
  for (const char* m : {"login", "needToLogin", "uploadCloudArchive", "reportScore", "getServerTs"}) {
    sdk[m] = [](const engine::native::JavaCall&) { return engine::native::Answer<std::string>::ok(std::string()); };
  }
  engine::native::registry::registerJavaClass("com/palace/merge/Taverlind/QuenloPayBridge", std::move(sdk));
  quenlo::installPublisherLink();

  gameMain::installLinks();
  Request::setHandler(std::make_shared<LocalRequestHandlerV1>());
  bool registered = false;
  Request::register_or_login([&registered](const Request::Response&) { registered = true; }, {});
  if (!must("register_or_login", registered)) return 1;

  // Carry on from what the database holds.
  long long step = GlobalSwitch::get<long long>("killStep", 0);
  for (long long n = 0; n < steps; ++n) {
    ++step;
    if (!must("merge", merge(step))) return 1;
    bool saved = false;
    Request::saveGameDataNM(101004000, json{{"bestscore", step}, {"curscore", step}, {"layout", json::array({step})}},
                            [&saved](const Request::Response&) { saved = true; }, {});
    if (!must("save", saved)) return 1;
    if (!must("setting", GlobalSwitch::set("killStep", step))) return 1;
    std::printf("ack %lld\n", step);
    std::fflush(stdout);
  }
  return 0;
}
