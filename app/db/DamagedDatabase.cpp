#include "app/db/DamagedDatabase.h"

#include <sqlite3.h>

#include <filesystem>

#include "app/config.h"

namespace damagedDatabase {

namespace {

bool isDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Keys the connection where the database is encrypted; false when it cannot
// be keyed (the start's own open refuses such a file with its reason).
bool keyed(sqlite3* db) {
  if (!config::isSqliteEncrypted()) return true;
#ifdef SQLITE_HAS_CODEC
  const std::string& key = config::sqliteEncryptKey();
  return sqlite3_key(db, key.data(), static_cast<int>(key.size())) == SQLITE_OK;
#else
  (void)db;
  return false;
#endif
}

}  // namespace

std::string damage(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  // Read only, and no checkpoint when it closes: the check never changes the
  // file or its log.
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK || !keyed(db)) {
    sqlite3_close(db);
    return {};
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::string found;
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      const std::string verdict = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      if (verdict != "ok") found = verdict.empty() ? "the check found a fault" : verdict;
    }
  }
  if (found.empty() && isDamageCode(rc)) found = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return found;
}

std::string keepAside(const std::string& path, const std::string& folder, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target;
  for (int n = 1;; ++n) {
    target = fs::path(folder) / "damaged" / std::to_string(n);
    if (!fs::exists(target, ec)) break;
  }
  if (!fs::create_directories(target, ec)) {
    why = "cannot make " + target.string() + ": " + (ec ? ec.message() : "not made");
    return {};
  }
  const std::string name = fs::path(path).filename().string();
  // The log first: a log left beside a fresh file would be read into it.
  for (const char* suffix : {"-wal", "-shm", ""}) {
    const fs::path from = path + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, target / (name + suffix), ec);
    if (ec) {
      why = "cannot move " + from.string() + " to " + target.string() + ": " + ec.message();
      return {};
    }
  }
  return (target / name).string();
}

}  // namespace damagedDatabase
