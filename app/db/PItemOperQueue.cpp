/*
 * Maps queued item operations to their table and creates it after connecting; the owner is stored
 * as a key and fetched on request.
 */
#include "app/db/PItemOperQueue.h"

#include <array>

#include "app/db/PLocalDB.h"
#include "app/db/PUser.h"
#include "app/utilities/qvLog.h"

std::span<const persistent::Attr<PItemOperQueue>> PItemOperQueue::attributes() {
  // Names must match the columns created in init, and the array is static because the span refers
  // to it.
  static const std::array<persistent::Attr<PItemOperQueue>, 6> attrs = {{
      {"id", &PItemOperQueue::id},
      {"itemid", &PItemOperQueue::itemid},
      {"num", &PItemOperQueue::num},
      {"state", &PItemOperQueue::state},
      {"op", &PItemOperQueue::op},
      {"puser_id", &PItemOperQueue::puser_id},
  }};
  return attrs;
}

std::optional<PUser> PItemOperQueue::puser() const { return persistent::ownerByKey<PUser>(puser_id); }

void PItemOperQueue::setPuser(const PUser& owner) { puser_id = owner.id; }

bool PItemOperQueueInit::init(const std::string& path) {
  qv::log::debug("PItemOperQueue - init");
  persistent::Connection* c = PItemOperQueue::establish_connection("sqlite3", path);
  if (c == nullptr) return false;
  // num and state have defaults but op has none, so a row inserted without op holds NULL there.
  PLocalDB::runSchema(
      *c,
      {
          "CREATE TABLE IF NOT EXISTS PItemOperQueue (id INTEGER PRIMARY KEY AUTOINCREMENT, itemid INTEGER DEFAULT 0, "
          "num INTEGER DEFAULT 1, state TEXT DEFAULT 'default', op TEXT, puser_id INTEGER)",
      });
  return true;
}
