/*
 * Queues the current player's item changes as database rows tagged "acq" or "syn", and lists or
 * deletes them again. Both add calls share one private routine, which asks the recording switch
 * first. Listing and deleting are limited to rows that carry the current player's id.
 */
#include "app/model/services/mItemOperations.h"

#include <optional>

#include "app/db/PItemOperQueue.h"
#include "app/db/PUser.h"
#include "app/db/dbHelpers.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/qvLog.h"

namespace {
std::optional<bool>& enabledFlag() {
  static std::optional<bool> flag;
  return flag;
}

PUser currentPlayer(const char* who) {
  std::optional<PUser> user = dbHelpers::getCurUser();
  if (!user || !user->id) throw qv::AssertionError(std::string(who) + " - no current player");
  return std::move(*user);
}
}  // namespace

void mItemOperations::setEnabled(bool on) { enabledFlag() = on; }

// Recording is on until setEnabled is first called, because the unset flag reads as true.
bool mItemOperations::getEnabled() { return enabledFlag().value_or(true); }

// With recording off this returns before the player lookup, so no player is needed. With it on, a
// missing player throws, while a failed save is only logged.
void mItemOperations::add(const char* what, long long itemid, long long num, const char* op) {
  if (!getEnabled()) return;
  const PUser user = currentPlayer(what);
  PItemOperQueue row;
  row.state = "default";
  row.num = num;
  row.itemid = itemid;
  row.op = op;
  row.puser_id = user.id;
  if (!row.save()) {
    qv::log::error(std::string(what) + " - the queue row was not saved", itemid, num);
    return;
  }
  qv::log::info(what, itemid, num, "->", row.num.value_or(0));
}

void mItemOperations::addAccquireItemOperation(long long itemid, long long num) {
  add("mItemOperations::addAccquireItemOperation", itemid, num, "acq");
}

void mItemOperations::addSyncItemOperation(long long itemid, long long num, const std::string&) {
  add("mItemOperations::addSyncItemOperation", itemid, num, "syn");
}

void mItemOperations::clear() {
  const PUser user = currentPlayer("mItemOperations::clear");
  for (PItemOperQueue& row : PItemOperQueue::find("puser_id = ?", persistent::binds(*user.id))) {
    // A failed delete is logged and the loop goes on, so the remaining rows are still removed.
    if (row.delete_() != 0) qv::log::error("mItemOperations::clear - a queue row was not deleted", row.id.value_or(0));
  }
  qv::log::info("mItemOperations::clear");
}

nlohmann::json mItemOperations::getAllItemOperations() {
  const PUser user = currentPlayer("mItemOperations::getAllItemOperations");
  nlohmann::json list = nlohmann::json::array();
  for (const PItemOperQueue& row : PItemOperQueue::find("puser_id = ?", persistent::binds(*user.id))) {
    // Unset columns get a default, so each record has all five keys.
    list.push_back({{"id", row.id.value_or(0)},
                    {"itemid", row.itemid.value_or(0)},
                    {"num", row.num.value_or(0)},
                    {"state", row.state.value_or("default")},
                    {"op", row.op.value_or("")}});
  }
  qv::log::debug("mItemOperations::getAllItemOperations", list.size(), list);
  return list;
}
