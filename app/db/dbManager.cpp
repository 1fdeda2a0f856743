#include "app/db/dbManager.h"

#include <filesystem>

#include "app/db/DamagedDatabase.h"
#include "app/db/GlobalSwitch.h"
#include "app/db/PItem.h"
#include "app/db/PKVStore.h"
#include "app/db/PLocalDB.h"
#include "app/db/PUser.h"
#include "app/libs/persistent/Connection.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/playerNotices.h"
#include "app/utilities/qvLog.h"
#include "engine/FileUtils.h"

namespace dbManager {

namespace {

std::string dataFolder() { return engine::FileUtils::getInstance()->getWritablePath() + "wdata"; }

std::string& errorText() {
  static std::string text;
  return text;
}

std::string& keptText() {
  static std::string text;
  return text;
}

// A damaged file is kept aside (never deleted) and the start goes on with a
// fresh one; the cloud archive, whose stamp is newer than a fresh player's,
// brings back what it holds when it next downloads. False, with the cause,
// when the file cannot be moved.
bool setAsideIfDamaged(const std::string& path, const std::string& folder) {
  const std::string damage = damagedDatabase::damage(path);
  if (damage.empty()) return true;
  std::string why;
  keptText() = damagedDatabase::keepAside(path, folder, why);
  if (keptText().empty()) {
    errorText() = "the database " + path + " is damaged (" + damage + ") and cannot be set aside: " + why;
    qv::log::error("dbManager - " + errorText());
    return false;
  }
  qv::log::error("dbManager - the database " + path + " is damaged (" + damage + "); kept as " + keptText() +
                 ", starting on a fresh one");
  playerNotices::toastDelayed(damagedDatabase::kText, 3.f, 1.f);
  return true;
}

// A query every start needs: a database whose tables could not be set up
// fails here, with SQLite's reason, instead of at the first read.
std::string tablesProblem() {
  persistent::Connection* c = persistent::connectionNamed("sqlite3");
  if (c == nullptr) return "no connection";
  try {
    c->query("SELECT count(*) FROM PUser", {}, [](sqlite3_stmt*) {});
    c->query("SELECT count(*) FROM PKVStore", {}, [](sqlite3_stmt*) {});
  } catch (const persistent::DbError& e) {
    return e.what();
  }
  return {};
}

template <class T>
void deleteAll() {
  for (T& obj : T::find()) obj.delete_();
}

}  // namespace

std::string dbPath() { return dataFolder() + "/local.db"; }

const std::string& lastError() { return errorText(); }

const std::string& keptDamagedFile() { return keptText(); }

bool init() {
  errorText().clear();
  keptText().clear();
  const std::string folder = dataFolder();
  engine::FileUtils* files = engine::FileUtils::getInstance();
  std::error_code ec;
  if (!files->isDirectoryExist(folder)) std::filesystem::create_directories(folder, ec);
  if (!files->isDirectoryExist(folder)) {
    errorText() = "cannot create the data folder " + folder + ": " + (ec ? ec.message() : "not a folder");
    qv::log::error("dbManager - " + errorText());
    throw qv::AssertionError(errorText());
  }
  const std::string path = dbPath();
  qv::log::debugf("dbManager - init database at path[%s]", path);
  if (!setAsideIfDamaged(path, folder)) return false;
  if (!PLocalDB::init(path)) {
    const std::string& why = persistent::Connection::lastOpenError();
    errorText() = "cannot open the database " + path + ": " + (why.empty() ? "unknown reason" : why);
    qv::log::error("dbManager - " + errorText());
    return false;
  }
  if (std::string problem = tablesProblem(); !problem.empty()) {
    errorText() = "cannot set up the tables of the database " + path + ": " + problem;
    qv::log::error("dbManager - " + errorText());
    persistent::closeAllConnections();
    return false;
  }
  qv::log::info("dbManager - init OK");
  return true;
}

bool delete_() {
  persistent::closeAllConnections();
  const std::string path = dbPath();
  std::error_code ec;
  std::filesystem::remove(path + "-wal", ec);
  std::filesystem::remove(path + "-shm", ec);
  return std::filesystem::remove(path, ec);
}

void clear() {
  qv::log::info("Clear sqlite database");
  try {
    deleteAll<PUser>();
    deleteAll<PItem>();
    deleteAll<PKVStore>();
  } catch (const persistent::DbError&) {
    // logged by the layer
  }
  GlobalSwitch::clearMem();
}

}  // namespace dbManager
