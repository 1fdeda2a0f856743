#pragma once

// The current player's row and the plain records of rows for response bodies.

#include <optional>

#include <nlohmann/json.hpp>

#include "app/db/PGuanka.h"
#include "app/db/PItem.h"
#include "app/db/PUser.h"

namespace dbHelpers {

// The first player row with isCur = 1, read afresh; nullopt when there is
// none. Throws persistent::DbError when the database cannot be read.
std::optional<PUser> getCurUser();
// Makes `user` the one current player: every other row marked current is
// unmarked, then `user` is marked and saved (inserted when new). All or
// nothing: on a failed write nothing changes, `user` included, and it gives false.
bool setCurUser(PUser& user);

// The object's value record; absent attributes are left out.
nlohmann::json PItem2Json(const PItem& obj);
nlohmann::json PGuanka2Json(const PGuanka& obj);
nlohmann::json PUser2Json(const PUser& obj);

}  // namespace dbHelpers
