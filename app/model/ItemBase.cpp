/*
 * Holds the basic state of one item and merges rows into it field by field: a missing or wrongly
 * typed field keeps its old value.
 */
#include "app/model/ItemBase.h"

#include <algorithm>
#include <cassert>

ItemBase::ItemBase(long long itemid) : itemid_(itemid) {}

void ItemBase::fullUpdate(const nlohmann::json& row) {
  if (!row.is_object()) return;
  long long rowId = -1;
  if (auto it = row.find("id"); it != row.end() && it->is_number()) rowId = it->get<long long>();
  // An id of -1 means no row was taken yet. The first row fixes the id, and later rows must carry
  // the same one.
  assert((id_ == -1 || rowId == id_) && "ItemBase::fullUpdate - row of another item");
  if (auto it = row.find("num"); it != row.end() && it->is_number()) {
    // A negative count is stored as 0, so -3 becomes 0.
    num_ = std::max(0LL, it->get<long long>());
  }
  if (auto it = row.find("state"); it != row.end() && it->is_string()) state_ = it->get<std::string>();
  if (id_ == -1) id_ = rowId;
}

std::string ItemBase::getName() const { return ""; }

bool ItemBase::canMerge(const ItemBase& other) const {
  return itemid_ == other.itemid_ && state_ == other.state_;
}

nlohmann::json ItemBase::data() const {
  return {{"id", id_}, {"num", num_}, {"name", getName()}, {"itemid", itemid_}, {"state", state_}};
}

std::string ItemBase::desc() const { return data().dump(); }

void ItemBase::equip() {}
bool ItemBase::isEquipped() const { return false; }
