// Kills the save loop (a program of its own, writing through the real local
// handler) at random instants, a few dozen times over one data folder, and
// after every kill checks that the database opens, passes SQLite's integrity
// check and holds a step at most the one in flight away from the last one
// acknowledged (the step before it, while its frames were still queued for
// the log; or the step after it): in the merged archive (timestamp and cloud
// map together), the saved game and the settings.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

extern char** environ;

namespace {

// The save loop, started with its standard output on a pipe.
struct Driver {
  pid_t pid = -1;
  std::FILE* out = nullptr;

  explicit Driver(const std::string& dataDir) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string program = SAVE_LOOP_DRIVER;
    char* args[] = {program.data(), const_cast<char*>(dataDir.c_str()), nullptr};
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out = fdopen(fds[0], "r");
  }
  // The step of the next "ack" line, or nothing when the program ended.
  std::optional<long long> nextAck() {
    char line[64];
    while (out && std::fgets(line, sizeof line, out)) {
      long long n = 0;
      if (std::sscanf(line, "ack %lld", &n) == 1) return n;
    }
    return std::nullopt;
  }
  // SIGKILL: no handler, no flush, no destructor runs.
  int kill() {
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (out) std::fclose(out);
    out = nullptr;
    return status;
  }
};

struct Stored {
  std::string integrity;
  long long archiveTS = -2;
  std::optional<long long> cloudStep, killStep, best;
};

std::optional<long long> number(const std::string& text) {
  auto v = nlohmann::json::parse(text, nullptr, false);
  if (!v.is_number_integer()) return std::nullopt;
  return v.get<long long>();
}

Stored read(const std::string& path) {
  Stored s;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    s.integrity = "cannot open";
    sqlite3_close(db);
    return s;
  }
  auto each = [db](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) row(stmt);
    }
    sqlite3_finalize(stmt);
  };
  auto text = [](sqlite3_stmt* stmt, int i) {
    const unsigned char* t = sqlite3_column_text(stmt, i);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  };
  each("PRAGMA integrity_check", [&](sqlite3_stmt* st) { s.integrity += text(st, 0); });
  each("SELECT archiveTS FROM PUser WHERE isCur = 1",
       [&](sqlite3_stmt* st) { s.archiveTS = sqlite3_column_int64(st, 0); });
  each("SELECT key, value FROM PKVStore", [&](sqlite3_stmt* st) {
    if (text(st, 0) == "cloudStep") s.cloudStep = number(text(st, 1));
    if (text(st, 0) == "killStep") s.killStep = number(text(st, 1));
  });
  each("SELECT savedNm FROM PGuanka WHERE itemid = 101004000", [&](sqlite3_stmt* st) {
    auto saved = nlohmann::json::parse(text(st, 0), nullptr, false);
    if (saved.is_object() && saved["bestscore"].is_number_integer()) s.best = saved["bestscore"].get<long long>();
  });
  sqlite3_close(db);
  return s;
}

TEST(KillTest, EveryKillLeavesAStepAtMostTheOneInFlightFromTheLastAcknowledged) {
  testsupport::TempDir dir;
  const std::string data = dir.path();
  const std::string dbFile = data + "/wdata/local.db";
  std::mt19937 chance(19);
  long long acknowledged = 0;  // across every run: the driver carries on from the database
  const int kKills = 30;
  for (int kill = 0; kill < kKills; ++kill) {
    Driver driver(data);
    ASSERT_GT(driver.pid, 0) << "cannot start " << SAVE_LOOP_DRIVER;
    // Let it acknowledge 0 to 4 steps, then kill it somewhere inside the next
    // one (a short busy spin of random length moves the instant about).
    const int wait = static_cast<int>(chance() % 5);
    for (int i = 0; i < wait; ++i) {
      std::optional<long long> n = driver.nextAck();
      ASSERT_TRUE(n) << "the save loop ended early";
      EXPECT_EQ(*n, acknowledged + 1);
      acknowledged = *n;
    }
    volatile unsigned spin = chance() % 2000000;
    while (spin > 0) spin = spin - 1u;
    const int status = driver.kill();
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop failed on its own (status " << status << ")";

    const Stored s = read(dbFile);
    if (acknowledged == 0 && s.archiveTS == -2) continue;  // killed before the player existed
    SCOPED_TRACE("kill " + std::to_string(kill) + " after step " + std::to_string(acknowledged));
    EXPECT_EQ(s.integrity, "ok");
    EXPECT_TRUE(s.archiveTS == acknowledged || s.archiveTS == acknowledged + 1 ||
                (acknowledged == 0 && s.archiveTS == -1))
        << s.archiveTS;
    if (s.archiveTS > 0) {
      EXPECT_EQ(s.cloudStep, s.archiveTS) << "the cloud map is stored with its archive's timestamp";
    }
    // A step's save waits for the disk to hold everything before it, so the
    // merge of the acknowledged step is always there; its save and setting
    // may still have been queued for the log.
    auto oneStepAway = [acknowledged](long long v) { return v >= acknowledged - 1 && v <= acknowledged + 1; };
    const long long killStep = s.killStep.value_or(0);
    EXPECT_TRUE(oneStepAway(killStep)) << killStep;
    const long long best = s.best.value_or(0);
    EXPECT_TRUE(oneStepAway(best)) << best;
    // A step reaches the database in order: merge, save, setting.
    EXPECT_LE(killStep, best);
    EXPECT_LE(best, std::max<long long>(s.archiveTS, 0));
    // The driver carries on from the stored setting.
    acknowledged = killStep;
  }
  EXPECT_GT(acknowledged, 5) << "the loop should have got somewhere";
}

}  // namespace
