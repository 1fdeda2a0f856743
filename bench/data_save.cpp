// One saved-game write (a 4x4 game's JSON text into its level row): through
// the persistent-object layer, and as the same UPDATE issued directly with
// the SQLite C API on the same connection, in the same run.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/db/PGuanka.h"
#include "app/db/PLocalDB.h"
#include "app/db/PUser.h"
#include "app/libs/persistent/Connection.h"

namespace {

std::string savedGame() {
  nlohmann::json layout = nlohmann::json::array();
  int score = 2;
  for (int x = 1; x <= 4; ++x) {
    for (int y = 1; y <= 4; ++y) {
      layout.push_back({{"x", x},
                        {"y", y},
                        {"value", "111" + std::to_string(score * 1048576 + x * 32 + y)},
                        {"mergedFrom", nlohmann::json::array()},
                        {"userdata", nlohmann::json::object()}});
      score = score * 2 % 4096;
    }
  }
  nlohmann::json game = {{"bestscore", 20480}, {"curscore", 100000}, {"layout", layout}, {"maxtile", layout[5]}};
  return game.dump();
}

// Every step saves a different game: the score digits change each time.
void nextStep(std::string& text, long step) {
  const std::size_t at = text.find("\"curscore\":") + 11;
  const std::string digits = std::to_string(100000 + step % 900000);
  text.replace(at, digits.size(), digits);
}

struct Fixture {
  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "palace-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    PLocalDB::init(dir + "/local.db");
    PUser user;
    user.isCur = 1;
    user.save();
    level.itemid = 101004000;
    level.gamemode = 0;
    level.hisBestScoreLg = 9999;
    level.wkyBestScoreLg = 9999;
    level.wkyBestScoreSk = 0;
    level.setPuser(user);
    level.save();
  }
  ~Fixture() {
    persistent::closeAllConnections();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
  PGuanka level;
  const std::string text = savedGame();
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Argument 1: the game's durable setting (synchronous FULL, a sync per
// write); argument 0: synchronous OFF, which leaves only the work of the
// layer and of SQLite to compare.
void setSync(benchmark::State& state) {
  PGuanka::connection()->exec(state.range(0) != 0 ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
}

void BM_SaveThroughLayer(benchmark::State& state) {
  Fixture& f = fixture();
  setSync(state);
  PGuanka level = *PGuanka::find(*f.level.id);
  std::string text = f.text;
  long step = 0;
  for (auto _ : state) {
    nextStep(text, ++step);
    level.savedNm = text;
    if (!level.save()) state.SkipWithError("save failed");
  }
  state.SetLabel(std::to_string(f.text.size()) + " bytes");
}
BENCHMARK(BM_SaveThroughLayer)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_SaveRawUpdate(benchmark::State& state) {
  Fixture& f = fixture();
  setSync(state);
  sqlite3* db = PGuanka::connection()->handle();
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "UPDATE PGuanka SET savedNm = ? WHERE id = ?", -1, &stmt, nullptr);
  std::string text = f.text;
  long step = 0;
  for (auto _ : state) {
    nextStep(text, ++step);
    sqlite3_bind_text(stmt, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    sqlite3_bind_int64(stmt, 2, *f.level.id);
    if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError("update failed");
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
}
BENCHMARK(BM_SaveRawUpdate)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
