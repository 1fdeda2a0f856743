/*
 * Lets an owned item be put into its wardrobe slot and asked whether it is there. Binding takes
 * the item id from the host and derives the slot; both calls then work on the shared slot map in
 * the cloud map.
 */
#include "app/model/plugins/pluginEquippable.h"

#include "app/configs/kvq.h"
#include "app/model/player/ItemBase.h"
#include "app/model/rules/busfunc.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/cloudKV.h"

QV_REGISTER_COMPONENT(pluginEquippable)

pluginEquippable::pluginEquippable() {
  defineMethod("equip", this, &pluginEquippable::equip);
  defineMethod("isEquipped", this, &pluginEquippable::isEquipped);
}

void pluginEquippable::onBind_() {
  // A host that is not an ItemBase leaves both ids at 0.
  if (auto* item = dynamic_cast<ItemBase*>(target)) {
    itemid = item->getItemId();
    slotid = busfunc::getEquipSlotId(itemid);
  }
}

void pluginEquippable::equip() {
  nlohmann::json slots = cloudKV::getInstance().get(kvq::kHuanzhuangSlots, nlohmann::json::object());
  if (!slots.is_object()) slots = nlohmann::json::object();
  // Only this slot's entry changes, replacing the item worn there; the whole map is written back
  // so the other slots survive.
  slots[std::to_string(slotid)] = itemid;
  cloudKV::getInstance().set(kvq::kHuanzhuangSlots, slots);
  // Sent after the write, so listeners that read the map find the new item.
  uifunc::dispatchEvent("onItemEquipped", itemid);
}

bool pluginEquippable::isEquipped() const {
  nlohmann::json slots = cloudKV::getInstance().get(kvq::kHuanzhuangSlots, nlohmann::json::object());
  if (!slots.is_object()) return false;
  auto it = slots.find(std::to_string(slotid));
  // The type is checked first because get() throws on a non-number.
  return it != slots.end() && it->is_number() && it->get<long long>() == itemid;
}
