#include "app/db/dbManager.h"

#include <filesystem>

#include "app/db/PItem.h"
#include "app/db/PKVStore.h"
#include "app/db/PLocalDB.h"
#include "app/db/PUser.h"
#include "app/libs/persistent/Connection.h"
#include "app/model/GlobalSwitch.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/qvLog.h"
#include "engine/FileUtils.h"

namespace dbManager {

namespace {

std::string dataFolder() { return engine::FileUtils::getInstance()->getWritablePath() + "wdata"; }

template <class T>
void deleteAll() {
  for (T& obj : T::find()) obj.delete_();
}

}  // namespace

std::string dbPath() { return dataFolder() + "/local.db"; }

bool init() {
  const std::string folder = dataFolder();
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
  if (!files->isDirectoryExist(folder)) {
    qv::log::error("dbManager - cannot create the data folder", folder);
    throw qv::AssertionError("cannot create the data folder " + folder);
  }
  const std::string path = dbPath();
  qv::log::debugf("dbManager - init database at path[%s]", path);
  if (!PLocalDB::init(path)) {
    qv::log::error("dbManager - cannot open the database", path);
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
