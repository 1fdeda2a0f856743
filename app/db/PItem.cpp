/*
 * Maps owned items to their table, linking each to its player by key, and creates the table once a
 * connection exists.
 */
#include "app/db/PItem.h"

#include <array>

#include "app/db/PLocalDB.h"
#include "app/db/PUser.h"
#include "app/utilities/qvLog.h"

std::span<const persistent::Attr<PItem>> PItem::attributes() {
  // Static, as the returned span points into it.
  static const std::array<persistent::Attr<PItem>, 5> attrs = {{
      {"id", &PItem::id},
      {"itemid", &PItem::itemid},
      {"num", &PItem::num},
      {"state", &PItem::state},
      {"puser_id", &PItem::puser_id},
  }};
  return attrs;
}

std::optional<PUser> PItem::puser() const { return persistent::ownerByKey<PUser>(puser_id); }

void PItem::setPuser(const PUser& owner) { puser_id = owner.id; }

bool PItemInit::init(const std::string& path) {
  qv::log::debug("PItemInit - init");
  persistent::Connection* c = PItem::establish_connection("sqlite3", path);
  if (c == nullptr) return false;
  // IF NOT EXISTS leaves an older table as it is, so a column added to this text reaches new
  // databases only; existing ones need an ALTER TABLE.
  PLocalDB::runSchema(
      *c, {
              "CREATE TABLE IF NOT EXISTS PItem (id INTEGER PRIMARY KEY AUTOINCREMENT, itemid INTEGER DEFAULT 0, "
              "num INTEGER DEFAULT 1, state TEXT DEFAULT 'default', puser_id INTEGER)",
          });
  return true;
}
