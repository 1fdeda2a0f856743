// A save of a game through Request (the call a model makes after every step)
// against the persistent layer's own write of the same level row, and
// against the plain SQL statement that a save needs at the least: one
// prepared UPDATE of the row's saved game and best, on the same connection
// (so with the same journal and sync settings), its text made from the same
// record. The save through Request is meant to stay within 1.2 times the
// plain statement.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "app/configs/ConfigManager.h"
#include "app/db/GlobalSwitch.h"
#include "app/db/PGuanka.h"
#include "app/db/dbHelpers.h"
#include "app/db/dbManager.h"
#include "app/gameMain.h"
#include "app/libs/persistent/Connection.h"
#include "app/model/player/User.h"
#include "app/model/services/LocalRequestHandlerV1.h"
#include "app/net/Request.h"
#include "app/utilities/qvLog.h"
#include "engine/FileUtils.h"

namespace {

using nlohmann::json;

// A 4x4 board in the form the swipe models save.
json savedGame(long long step) {
  json layout = json::array();
  for (int x = 1; x <= 4; ++x) {
    for (int y = 1; y <= 4; ++y) {
      layout.push_back({{"x", x}, {"y", y}, {"value", "1111048576"}, {"mergedFrom", nullptr}, {"userdata", nullptr}});
    }
  }
  return {{"bestscore", 4000 + step},
          {"curscore", step},
          {"layout", layout},
          {"maxtile", {{"x", 1}, {"y", 1}, {"value", "1112097152"}}}};
}

class World {
 public:
  World() {
    std::string pattern = (std::filesystem::temp_directory_path() / "palace-bench-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    engine::FileUtils::getInstance()->setWritablePath(dir_ + "/");
    ConfigManager::getInstance().setFileReader([](const std::string& path) -> std::optional<std::string> {
      static const std::map<std::string, std::string> tables = {
          {"client_config/guankaIOS.json",
           R"([{"id":101004000,"gamemode":0,"ename":"davuduzi","rankIdNm":"davuduzi_zongbang"}])"},
          {"client_config/user.json", R"([{"id":1,"items":[{"id":101003001,"num":100}]}])"},
      };
      auto it = tables.find(path);
      return it == tables.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    dbManager::init();
    GlobalSwitch::setMemKV(&MemKV::shared());
    gameMain::installLinks();
    Request::setHandler(std::make_shared<LocalRequestHandlerV1>());
    Request::fastRegister();
  }
  ~World() {
    Request::setHandler(nullptr);
    CurUser.reset();
    persistent::closeAllConnections();
    std::filesystem::remove_all(dir_);
  }

 private:
  std::string dir_;
};

void BM_SaveThroughRequest(benchmark::State& state) {
  World world;
  long long step = 0;
  for (auto _ : state) {
    Request::saveGameDataNM(101004000, savedGame(++step));
  }
  if (CurUser->getGuankaByItemid(101004000)->hisBestScoreNm != 4000 + step) state.SkipWithError("save lost");
}

void BM_SaveThroughPersistentLayer(benchmark::State& state) {
  World world;
  auto user = dbHelpers::getCurUser();
  auto row = PGuanka::findFirst("itemid = ? and puser_id = ?",
                                {persistent::SqlValue(std::int64_t{101004000}), persistent::SqlValue(*user->id)});
  long long step = 0;
  for (auto _ : state) {
    const json saved = savedGame(++step);
    row->savedNm = saved.dump();
    row->hisBestScoreNm = 4000 + step;
    if (!row->save()) state.SkipWithError("write failed");
  }
}

void BM_SaveAsOneRawUpdate(benchmark::State& state) {
  World world;
  auto user = dbHelpers::getCurUser();
  auto row = PGuanka::findFirst("itemid = ? and puser_id = ?",
                                {persistent::SqlValue(std::int64_t{101004000}), persistent::SqlValue(*user->id)});
  sqlite3* db = PGuanka::connection()->handle();
  sqlite3_stmt* update = nullptr;
  if (sqlite3_prepare_v2(db, "UPDATE PGuanka SET savedNm = ?, hisBestScoreNm = ? WHERE id = ?", -1, &update, nullptr) !=
      SQLITE_OK) {
    state.SkipWithError("cannot prepare");
    return;
  }
  long long step = 0;
  for (auto _ : state) {
    const std::string text = savedGame(++step).dump();
    sqlite3_bind_text(update, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    sqlite3_bind_int64(update, 2, 4000 + step);
    sqlite3_bind_int64(update, 3, *row->id);
    if (sqlite3_step(update) != SQLITE_DONE) state.SkipWithError("write failed");
    sqlite3_reset(update);
  }
  sqlite3_finalize(update);
}

}  // namespace

BENCHMARK(BM_SaveAsOneRawUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveThroughRequest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveThroughPersistentLayer)->Unit(benchmark::kMicrosecond);
