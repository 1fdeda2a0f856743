#include "app/db/PLocalDB.h"

#include "app/db/PGuanka.h"
#include "app/db/PItem.h"
#include "app/db/PItemOperQueue.h"
#include "app/db/PKVStore.h"
#include "app/db/PUser.h"
#include "app/libs/persistent/Connection.h"

namespace PLocalDB {

bool init(const std::string& path) {
  return PKVStoreInit::init(path) && PUserInit::init(path) && PItemInit::init(path) && PGuankaInit::init(path) &&
         PItemOperQueueInit::init(path);
}

void runSchema(persistent::Connection& connection, std::initializer_list<const char*> statements) {
  // Each column is added by its own statement: a column that an interrupted
  // earlier start did not add is still added now.
  for (const char* sql : statements) connection.exec(sql);
}

}  // namespace PLocalDB
