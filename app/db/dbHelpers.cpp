/*
 * Reads the current player, moves the current mark from one player to another in one transaction,
 * and turns rows into JSON.
 */
#include "app/db/dbHelpers.h"

#include "app/libs/persistent/Connection.h"

namespace dbHelpers {

std::optional<PUser> getCurUser() {
  auto rows = PUser::find_by_sql("select * from PUser where isCur = 1");
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

bool setCurUser(PUser& user) {
  persistent::Connection* connection = PUser::connection();
  if (connection == nullptr) return false;
  // The transaction covers only the table; this copy puts the caller's object back when a step
  // fails.
  const PUser before = user;
  persistent::Transaction tx(connection);
  bool ok = tx.active();
  if (ok) {
    try {
      // The old marks go first. If the user's own row is among them, it is cleared here and marked
      // again below.
      for (PUser& other : PUser::find("isCur = ?", {persistent::SqlValue(std::int64_t{1})})) {
        other.isCur = 0;
        if (!other.save()) {
          ok = false;
          break;
        }
      }
    } catch (const persistent::DbError&) {
      ok = false;  // logged by the layer
    }
  }
  if (ok) {
    user.isCur = 1;
    ok = user.save().has_value() && tx.commit();
  }
  if (!ok) user = before;
  return ok;
}

nlohmann::json PItem2Json(const PItem& obj) { return obj.toJson(); }
nlohmann::json PGuanka2Json(const PGuanka& obj) { return obj.toJson(); }
nlohmann::json PUser2Json(const PUser& obj) { return obj.toJson(); }

}  // namespace dbHelpers
