#pragma once

#include <string>
#include <vector>

#include "app/components/Component.h"

// The wardrobe plug-in of an owned item: keeps the item's id and its slot
// (item id / 1000: 101015 clothes, 101016 hair) and puts the item into the
// slot. The wardrobe map lives in the cloud map under kHuanzhuangSlots, from
// the slot id as decimal text to the equipped item id.
class pluginEquippable : public Component {
 public:
  static constexpr const char* kName = "pluginEquippable";

  pluginEquippable();

  // Puts the host's item into its slot and sends "onItemEquipped" with the id.
  void equip();
  bool isEquipped() const;

  long long itemid = 0;
  long long slotid = 0;

 protected:
  std::vector<std::string> _exportedMethods() override { return {"isEquipped", "equip"}; }
  void onBind_() override;
};
