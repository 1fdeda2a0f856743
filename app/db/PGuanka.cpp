/*
 * Maps level records to their table and brings that table up to date. The attribute list ties
 * column names to fields, and the owner is held as a key that is looked up on request. init must
 * connect before the schema runs, and gives false without touching the schema when there is no
 * connection.
 */
#include "app/db/PGuanka.h"

#include <array>

#include "app/db/PLocalDB.h"
#include "app/db/PUser.h"
#include "app/utilities/qvLog.h"

std::span<const persistent::Attr<PGuanka>> PGuanka::attributes() {
  // Static because the returned span merely points at it. A new field needs an entry here, a
  // larger count and a column in the schema.
  static const std::array<persistent::Attr<PGuanka>, 17> attrs = {{
      {"id", &PGuanka::id},
      {"itemid", &PGuanka::itemid},
      {"unlocked", &PGuanka::unlocked},
      {"godUnlocked", &PGuanka::godUnlocked},
      {"hisBestScoreNm", &PGuanka::hisBestScoreNm},
      {"hisBestScoreLg", &PGuanka::hisBestScoreLg},
      {"wkyBestScoreNm", &PGuanka::wkyBestScoreNm},
      {"wkyBestScoreLg", &PGuanka::wkyBestScoreLg},
      {"savedNm", &PGuanka::savedNm},
      {"gamemode", &PGuanka::gamemode},
      {"ktuser", &PGuanka::ktuser},
      {"savedWkSkill", &PGuanka::savedWkSkill},
      {"daojusWkSkill", &PGuanka::daojusWkSkill},
      {"savedWkNormal", &PGuanka::savedWkNormal},
      {"wkyBestScoreSk", &PGuanka::wkyBestScoreSk},
      {"score", &PGuanka::score},
      {"puser_id", &PGuanka::puser_id},
  }};
  return attrs;
}

std::optional<PUser> PGuanka::puser() const { return persistent::ownerByKey<PUser>(puser_id); }

// Changes the key in this object only; nothing is written to the table here.
void PGuanka::setPuser(const PUser& owner) { puser_id = owner.id; }

bool PGuankaInit::init(const std::string& path) {
  qv::log::debug("PGuankaInit - init");
  persistent::Connection* c = PGuanka::establish_connection("sqlite3", path);
  if (c == nullptr) return false;
  // Order matters: the table must exist before columns are added. SQLite reports a duplicate
  // column when an ALTER meets one already present, as happens on a second start. The 9999 in the
  // defaults and updates has to match kNoColdPalaceResult.
  PLocalDB::runSchema(
      *c,
      {
          "CREATE TABLE IF NOT EXISTS PGuanka (id INTEGER PRIMARY KEY AUTOINCREMENT, itemid INTEGER DEFAULT 0, "
          "unlocked INTEGER DEFAULT 0, godUnlocked INTEGER DEFAULT 0, hisBestScoreNm INTEGER DEFAULT 0, "
          "hisBestScoreLg INTEGER DEFAULT 9999, wkyBestScoreNm INTEGER DEFAULT 0, wkyBestScoreLg INTEGER DEFAULT 9999, "
          "savedNm TEXT, gamemode INTEGER DEFAULT -1, ktuser TEXT, puser_id INTEGER)",
          "ALTER TABLE PGuanka ADD COLUMN savedWkSkill TEXT",
          "ALTER TABLE PGuanka ADD COLUMN daojusWkSkill TEXT",
          "ALTER TABLE PGuanka ADD COLUMN savedWkNormal TEXT",
          "ALTER TABLE PGuanka ADD COLUMN wkyBestScoreSk INTEGER",
          // Tables made when the cold-palace bests defaulted to 0: a NULL or a 0
          // there is no result (no game ends in 0 moves); real bests stay.
          "UPDATE PGuanka SET hisBestScoreLg = 9999 WHERE hisBestScoreLg IS NULL OR hisBestScoreLg <= 0",
          "UPDATE PGuanka SET wkyBestScoreLg = 9999 WHERE wkyBestScoreLg IS NULL OR wkyBestScoreLg <= 0",
      });
  return true;
}
