/*
 * Keeps one owned item in step with the rows that arrive for it. The constructor looks up the
 * configuration by item id and adds the wardrobe plug-in; fullUpdate then merges count, state and
 * row id, and data() and desc() give the result as JSON. Equipping is left to the plug-in.
 */
#include "app/model/player/ItemBase.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/configs/ConfRow.h"
#include "app/model/plugins/pluginEquippable.h"
#include "app/model/rules/busfunc.h"
#include "app/utilities/AssertionError.h"

ItemBase::ItemBase(long long itemid) : conf_(busfunc::getItemConfByItemid(itemid)), itemid_(itemid) {
  addComponent(pluginEquippable::kName);
}

void ItemBase::fullUpdate(const nlohmann::json& row) {
  if (!row.is_object()) return;
  long long rowId = -1;
  if (auto it = row.find("id"); it != row.end() && it->is_number()) rowId = it->get<long long>();
  // An item whose id_ is still -1 takes any row and adopts its id at the end. The test stands
  // before the first assignment, so a row that throws leaves count and state as they were.
  if (id_ != -1 && rowId != id_) {
    throw qv::AssertionError(fmt::format("ItemBase::fullUpdate - row {} is not item {}", rowId, id_));
  }
  if (auto it = row.find("num"); it != row.end() && it->is_number()) {
    // A row with num -3 stores 0; a row without a numeric num keeps the old count.
    num_ = std::max(0LL, it->get<long long>());
  }
  if (auto it = row.find("state"); it != row.end() && it->is_string()) state_ = it->get<std::string>();
  if (id_ == -1) id_ = rowId;
}

std::string ItemBase::getName() const { return conf_ ? conf_->text("name") : std::string(); }

bool ItemBase::canMerge(const ItemBase& other) const { return itemid_ == other.itemid_ && state_ == other.state_; }

nlohmann::json ItemBase::data() const {
  return {{"id", id_}, {"num", num_}, {"name", getName()}, {"itemid", itemid_}, {"state", state_}};
}

std::string ItemBase::desc() const { return data().dump(); }

void ItemBase::equip() {
  if (auto* plugin = component<pluginEquippable>()) plugin->equip();
}

bool ItemBase::isEquipped() const {
  auto* plugin = component<pluginEquippable>();
  return plugin && plugin->isEquipped();
}
