#pragma once

// The item-id scheme: an item id is major * 1,000,000 + minor * 1000 + index
// (major 101 for items and most table rows, 102 for collection cards, whose
// minor is the game mode). busfunc splits ids, tells their kind and finds the
// game-data row that describes one.
//
// The splitting and kind functions also take an id's decimal text (a text
// that is not a number counts as 0, which is of no kind); the row lookup is
// keyed by number, so a text finds no row there.

#include <memory>
#include <string_view>

#include "app/configs/ConfRow.h"

class ItemBase;

namespace busfunc {

using ItemId = long long;

// The id as a whole number; a text is read as a number and rounded down.
ItemId toItemId(std::string_view text);

ItemId getMajorType(ItemId id);
ItemId getMinorType(ItemId id);
// major * 1000 + minor; also the equip slot of wearable items (101015
// clothes, 101016 hair).
ItemId getExactType(ItemId id);
ItemId getEquipSlotId(ItemId id);
ItemId getTypeIndex(ItemId id);
bool isMajorType(ItemId id, ItemId major);
bool isMinorType(ItemId id, ItemId minor);

bool isItemDaoju(ItemId id);
bool isItemConsumable(ItemId id);
bool isItemGuanka(ItemId id);
bool isItemShenmo(ItemId id);
bool isItemJieju(ItemId id);
bool isItemCtrl(ItemId id);
bool isItemVirtual(ItemId id);
bool isItemChengjiu(ItemId id);
bool isItemRank(ItemId id);
bool isItemWear(ItemId id);
bool isItemHair(ItemId id);
bool isItemCheckinResult(ItemId id);
// Any id of major 102.
bool isItemIllustration(ItemId id);

// The same functions on an id's decimal text.
inline ItemId getMajorType(std::string_view id) { return getMajorType(toItemId(id)); }
inline ItemId getMinorType(std::string_view id) { return getMinorType(toItemId(id)); }
inline ItemId getExactType(std::string_view id) { return getExactType(toItemId(id)); }
inline ItemId getEquipSlotId(std::string_view id) { return getEquipSlotId(toItemId(id)); }
inline ItemId getTypeIndex(std::string_view id) { return getTypeIndex(toItemId(id)); }
inline bool isMajorType(std::string_view id, ItemId major) { return isMajorType(toItemId(id), major); }
inline bool isMinorType(std::string_view id, ItemId minor) { return isMinorType(toItemId(id), minor); }
inline bool isItemDaoju(std::string_view id) { return isItemDaoju(toItemId(id)); }
inline bool isItemConsumable(std::string_view id) { return isItemConsumable(toItemId(id)); }
inline bool isItemGuanka(std::string_view id) { return isItemGuanka(toItemId(id)); }
inline bool isItemShenmo(std::string_view id) { return isItemShenmo(toItemId(id)); }
inline bool isItemJieju(std::string_view id) { return isItemJieju(toItemId(id)); }
inline bool isItemCtrl(std::string_view id) { return isItemCtrl(toItemId(id)); }
inline bool isItemVirtual(std::string_view id) { return isItemVirtual(toItemId(id)); }
inline bool isItemChengjiu(std::string_view id) { return isItemChengjiu(toItemId(id)); }
inline bool isItemRank(std::string_view id) { return isItemRank(toItemId(id)); }
inline bool isItemWear(std::string_view id) { return isItemWear(toItemId(id)); }
inline bool isItemHair(std::string_view id) { return isItemHair(toItemId(id)); }
inline bool isItemCheckinResult(std::string_view id) { return isItemCheckinResult(toItemId(id)); }
inline bool isItemIllustration(std::string_view id) { return isItemIllustration(toItemId(id)); }

// The game-data row that describes the id: power-up, consumable, level,
// god-mode item, ending, control, virtual item, achievement, clothes, hair,
// collection card, leaderboard or check-in lot, in that order of tests;
// nullptr when the kind's table has no such row. An id of any other kind
// gives nullptr and logs the warning "itemConf not found for itemid".
// Cast to the kind's row class (std::dynamic_pointer_cast) for its own fields.
std::shared_ptr<const ConfRow> getItemConfByItemid(ItemId id);
// A text is of the kind its number is, but finds no row.
std::shared_ptr<const ConfRow> getItemConfByItemid(std::string_view id);

// A new owned item for the id.
std::shared_ptr<ItemBase> createItemByItemid(ItemId id);

// The level id of a god-mode item: the id minus 1000.
ItemId guankaIdByShenmoId(ItemId id);

}  // namespace busfunc
