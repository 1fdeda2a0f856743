/*
 * Ties the row class to its table: the field list gives each column its member, and the init step
 * opens the connection and creates the table.
 */
#include "app/db/PKVStore.h"

#include <array>

#include "app/db/PLocalDB.h"
#include "app/utilities/qvLog.h"

std::span<const persistent::Attr<PKVStore>> PKVStore::attributes() {
  static const std::array<persistent::Attr<PKVStore>, 4> attrs = {{
      {"id", &PKVStore::id},
      {"key", &PKVStore::key},
      {"value", &PKVStore::value},
      {"vtype", &PKVStore::vtype},
  }};
  return attrs;
}

bool PKVStoreInit::init(const std::string& path) {
  qv::log::debug("PKVStoreInit - init");
  persistent::Connection* c = PKVStore::establish_connection("sqlite3", path);
  if (c == nullptr) return false;
  // UNIQUE allows one row per key, which PermKV relies on when it takes the first match for a key.
  PLocalDB::runSchema(
      *c, {
              "CREATE TABLE PKVStore (id INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT UNIQUE, value TEXT DEFAULT '', "
              "vtype TEXT)",
          });
  return true;
}
