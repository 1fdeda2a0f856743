// The player's data through power cuts: a game saved step after step
// through the real request road (each step a saved game whose best is the
// step, then the setting "step"), on a disk that loses power at random
// instants on either thread (the main thread's commits, the sync thread's
// syncs and checkpoints). Every cut's image must open as a whole database
// that holds every step the disk had acknowledged, and no more than the
// one step in flight less than the board shows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CrashDisk.h"
#include "app/db/GlobalSwitch.h"
#include "app/db/PUser.h"
#include "app/db/PermKV.h"
#include "app/db/dbManager.h"
#include "app/gameMain.h"
#include "app/libs/persistent/Connection.h"
#include "app/model/player/User.h"
#include "app/model/services/LocalRequestHandlerV1.h"
#include "app/net/Request.h"
#include "engine/FileUtils.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Cut {
  std::string integrity;
  std::optional<long long> stored;  // the saved game's best
  std::uint64_t durableCommits = 0;
  long long shown = 0;
};

// Opens a cut's image in a folder of its own and reads it back.
Cut readImage(const crashdisk::Image& image, const fs::path& folder) {
  Cut cut;
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& [name, content] : image) std::ofstream(folder / name, std::ios::binary) << content;
  sqlite3* db = nullptr;
  const std::string path = (folder / "local.db").string();
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, crashdisk::realVfsName()) != SQLITE_OK) {
    cut.integrity = "cannot open";
    sqlite3_close(db);
    return cut;
  }
  auto each = [db](const char* sql, auto&& row) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) row(stmt);
    } else {
      row(nullptr);
    }
    sqlite3_finalize(stmt);
  };
  auto text = [](sqlite3_stmt* stmt, int i) {
    const unsigned char* t = sqlite3_column_text(stmt, i);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  };
  each("PRAGMA integrity_check", [&](sqlite3_stmt* st) { cut.integrity += st ? text(st, 0) : sqlite3_errmsg(db); });
  each("SELECT savedNm FROM PGuanka WHERE itemid = 101004000", [&](sqlite3_stmt* st) {
    if (!st) return;
    json saved = json::parse(text(st, 0), nullptr, false);
    if (saved.is_object() && saved["bestscore"].is_number_integer()) cut.stored = saved["bestscore"].get<long long>();
  });
  sqlite3_close(db);
  return cut;
}

TEST(PowerLossTest, EveryCutKeepsEveryAcknowledgedStepAndTheBoardAtMostOneStepAhead) {
  crashdisk::install();
  testsupport::TempDir dir;
  const fs::path cuts = fs::exists("/dev/shm") ? fs::path("/dev/shm") / ("palace-cuts-" + std::to_string(::getpid()))
                                               : fs::path(dir.path()) / "cuts";
  engine::FileUtils::getInstance()->setWritablePath(dir.path() + "data/");
  fs::create_directories(dir.path() + "data");
  ASSERT_TRUE(dbManager::init());
  GlobalSwitch::setMemKV(&MemKV::shared());
  GlobalSwitch::setPermKV(&PermKV::layer());
  GlobalSwitch::loadFromDb();
  gameMain::installLinks();
  Request::setHandler(std::make_shared<LocalRequestHandlerV1>());
  bool registered = false;
  Request::register_or_login([&registered](const Request::Response&) { registered = true; }, {});
  ASSERT_TRUE(registered);
  persistent::DiskSync* sync = PUser::connection()->diskSync();
  ASSERT_NE(sync, nullptr) << "the database syncs on a thread of its own";

  const int kCuts = 500;
  std::atomic<long long> shown{0};
  std::vector<Cut> taken;
  crashdisk::cutEvery(60, 41, [&](const crashdisk::Image& image) {
    if (taken.size() >= static_cast<std::size_t>(kCuts)) return;
    // The disk's acknowledgement and the board, at the instant of the cut.
    const std::uint64_t durable = sync->durableCount();
    const long long board = shown.load();
    Cut cut = readImage(image, cuts);
    cut.durableCommits = durable;
    cut.shown = board;
    taken.push_back(cut);
  });
  // commitsAfter[n]: the commits counted once step n had been saved.
  std::vector<std::uint64_t> commitsAfter{sync->committedCount()};
  for (long long step = 1; taken.size() < static_cast<std::size_t>(kCuts) && step < 100000; ++step) {
    bool saved = false;
    Request::saveGameDataNM(101004000, json{{"bestscore", step}, {"curscore", step}, {"layout", json::array({step})}},
                            [&saved](const Request::Response&) { saved = true; }, {});
    ASSERT_TRUE(saved) << step;
    shown = step;  // the next frame draws the step's board
    ASSERT_TRUE(GlobalSwitch::set("step", step));
    commitsAfter.push_back(sync->committedCount());
  }
  crashdisk::cutEvery(0, 0, nullptr);
  ASSERT_EQ(taken.size(), static_cast<std::size_t>(kCuts));

  int damaged = 0, lost = 0, behind = 0;
  for (const Cut& cut : taken) {
    // The last step whose every commit a finished sync covered.
    long long acknowledged = 0;
    while (acknowledged + 1 < static_cast<long long>(commitsAfter.size()) &&
           commitsAfter[static_cast<std::size_t>(acknowledged + 1)] <= cut.durableCommits)
      ++acknowledged;
    const long long stored = cut.stored.value_or(0);
    damaged += cut.integrity != "ok";
    lost += stored < acknowledged;
    behind += cut.shown - stored > 1;
  }
  EXPECT_EQ(damaged, 0) << "cuts that left a damaged database";
  EXPECT_EQ(lost, 0) << "cuts that lost a step the disk had acknowledged";
  EXPECT_EQ(behind, 0) << "cuts that left the board more than the step in flight ahead";
  fs::remove_all(cuts);
  persistent::closeAllConnections();
}

}  // namespace
