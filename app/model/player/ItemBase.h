#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/components/GameObject.h"

class ConfRow;

// One owned item row of the current player: count, item id and state. Every
// item carries the wardrobe plug-in pluginEquippable.
class ItemBase : public GameObject {
 public:
  explicit ItemBase(long long itemid);

  // Merges an item row: count from `num` (never below 0), state from
  // `state`, and the row id on the first update.
  void fullUpdate(const nlohmann::json& row);

  long long getNum() const { return num_; }
  long long getItemId() const { return itemid_; }
  const std::string& getState() const { return state_; }
  long long getId() const { return id_; }
  // The item's configuration row, or nullptr.
  const std::shared_ptr<const ConfRow>& getConf() const { return conf_; }
  // The name of the item's configuration row ("" when it has none).
  std::string getName() const;
  // Same item id and same state.
  bool canMerge(const ItemBase& other) const;
  // {id, num, name, itemid, state}
  nlohmann::json data() const;
  std::string desc() const;

  // Wardrobe: puts this item into the slot its id gives / whether it is there.
  void equip();
  bool isEquipped() const;

 private:
  std::shared_ptr<const ConfRow> conf_;
  long long num_ = 1;
  long long itemid_ = 0;
  std::string state_ = "default";
  long long id_ = -1;
};
