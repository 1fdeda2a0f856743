#include "app/db/PLocalDB.h"

#include "app/db/PGuanka.h"
#include "app/db/PItem.h"
#include "app/db/PItemOperQueue.h"
#include "app/db/PKVStore.h"
#include "app/db/PUser.h"
#include "app/libs/persistent/Connection.h"

namespace PLocalDB {

bool init(const std::string& path) {
  // The whole schema in one transaction: a new file is written and synced
  // once, and a start that stops half way leaves no half-made tables.
  persistent::Connection* c = persistent::openConnection("sqlite3", path);
  if (c == nullptr) return false;
  persistent::Transaction schema(c);
  const bool ok = PKVStoreInit::init(path) && PUserInit::init(path) && PItemInit::init(path) &&
                  PGuankaInit::init(path) && PItemOperQueueInit::init(path);
  return ok && (!schema.active() || schema.commit());
}

void runSchema(persistent::Connection& connection, std::initializer_list<const char*> statements) {
  // Each column is added by its own statement: a column that an interrupted
  // earlier start did not add is still added now.
  for (const char* sql : statements) connection.exec(sql);
}

}  // namespace PLocalDB
