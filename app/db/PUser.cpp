/*
 * Maps table PUser to player objects and links a player to its items, levels and queued operations
 * through puser_id. Reading runs a fresh query on each call. Setting only queues save functions on
 * the player, and these run once the player has been saved and its key is known.
 */
#include "app/db/PUser.h"

#include <array>

#include "app/db/PGuanka.h"
#include "app/db/PItem.h"
#include "app/db/PItemOperQueue.h"
#include "app/db/PLocalDB.h"
#include "app/utilities/qvLog.h"

std::span<const persistent::Attr<PUser>> PUser::attributes() {
  static const std::array<persistent::Attr<PUser>, 11> attrs = {{
      {"id", &PUser::id},
      {"name", &PUser::name},
      {"isCur", &PUser::isCur},
      {"username", &PUser::username},
      {"password", &PUser::password},
      {"uid", &PUser::uid},
      {"ktuser", &PUser::ktuser},
      {"usertype", &PUser::usertype},
      {"archiveTS", &PUser::archiveTS},
      {"checkinHistory", &PUser::checkinHistory},
      {"kvstore", &PUser::kvstore},
  }};
  return attrs;
}

std::vector<PItem> PUser::pitems() const {
  // A player that was not saved yet has no key, so it owns no rows and no query is run.
  if (!id) return {};
  return PItem::find_by("puser_id", persistent::SqlValue(*id));
}

std::vector<PGuanka> PUser::pguankas() const {
  if (!id) return {};
  return PGuanka::find_by("puser_id", persistent::SqlValue(*id));
}

std::vector<PItemOperQueue> PUser::pitemoperqueues() const {
  if (!id) return {};
  return PItemOperQueue::find_by("puser_id", persistent::SqlValue(*id));
}

namespace {

// Each owned object is saved after its owner, taking the owner's key then.
template <class Owned>
void attach(const PUser& owner, std::vector<Owned> owned,
            const std::function<void(std::function<bool(std::int64_t)>)>& add) {
  // Each queued function holds its own copy of the object, so the list may go away before the
  // player is saved. The lambda is mutable because it sets the key on that copy and saves it.
  for (Owned& o : owned) {
    // With a player whose key is 7 the object carries 7 at once; a new player's key arrives only
    // as ownerKey.
    if (owner.id) o.puser_id = owner.id;
    add([o](std::int64_t ownerKey) mutable {
      o.puser_id = ownerKey;
      return o.save().has_value();
    });
  }
}

}  // namespace

void PUser::setPitems(std::vector<PItem> items) {
  attach(*this, std::move(items), [this](std::function<bool(std::int64_t)> s) { addPending(std::move(s)); });
}

void PUser::setPguankas(std::vector<PGuanka> guankas) {
  attach(*this, std::move(guankas), [this](std::function<bool(std::int64_t)> s) { addPending(std::move(s)); });
}

void PUser::setPitemoperqueues(std::vector<PItemOperQueue> ops) {
  attach(*this, std::move(ops), [this](std::function<bool(std::int64_t)> s) { addPending(std::move(s)); });
}

bool PUserInit::init(const std::string& path) {
  qv::log::debug("PUserInit - init");
  persistent::Connection* c = PUser::establish_connection("sqlite3", path);
  if (c == nullptr) return false;
  // The order matters: the ALTER statements need the table the first one creates. The added
  // columns have no default, so rows from before them hold NULL there.
  PLocalDB::runSchema(*c, {
                              "CREATE TABLE PUser (id INTEGER PRIMARY KEY AUTOINCREMENT, name CHAR(64) DEFAULT '', "
                              "isCur INTEGER DEFAULT 0, username CHAR(64) DEFAULT '', password CHAR(120) DEFAULT '', "
                              "uid INTEGER DEFAULT 0)",
                              "ALTER TABLE PUser ADD COLUMN ktuser TEXT",
                              "ALTER TABLE PUser ADD COLUMN usertype TEXT",
                              "ALTER TABLE PUser ADD COLUMN archiveTS INTEGER",
                              "ALTER TABLE PUser ADD COLUMN checkinHistory TEXT",
                              "ALTER TABLE PUser ADD COLUMN kvstore TEXT",
                          });
  return true;
}
