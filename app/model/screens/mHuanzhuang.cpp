/*
 * Works out what the wardrobe and the clothes shop show from the game data, the player's items and
 * a slot map read from cloudKV. Slots tie the parts together: a tab maps to a slot id, busfunc
 * gives the slot of an item, and both the slot map and the preview are keyed by the slot id
 * written as text. Stored entries that do not fit are logged and passed over, so one bad entry
 * does not empty a list.
 */
#include "app/model/screens/mHuanzhuang.h"

#include <algorithm>

#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/rules/busfunc.h"
#include "app/utilities/cloudKV.h"
#include "app/utilities/qvLog.h"

namespace mHuanzhuang {

namespace {
constexpr long long kMajorIllustration = 102;
constexpr long long kGuankaBase = 101004000;
}  // namespace

long long slotOfTab(int tab) {
  if (tab == 1) return SLOT_WEAR_ID;
  if (tab == 2) return SLOT_HAIR_ID;
  return 0;
}

Owner curUserOwner() {
  // Both functions read CurUser when they are called, not when the Owner is built, so a kept Owner
  // follows a change of user. Without a user they answer false.
  return Owner{[](long long id) { return CurUser && CurUser->hasItem(id); },
               [](long long guanka) { return CurUser && CurUser->isGodnessUnlocked(guanka); }};
}

// The order of the tests matters: owning the piece wins over any lock, and an unlock id of 0 means
// there is no condition. A negative unlock id passes none of the tests and stays Locked.
PieceState pieceState(long long id, long long unlockItemId, const Owner& owner) {
  if (owner.hasItem(id)) return PieceState::Owned;
  if (unlockItemId == 0) return PieceState::Unlocked;
  if (unlockItemId > 0 && owner.hasItem(unlockItemId)) return PieceState::Unlocked;
  // An illustration that is not held can still open the piece through the level with the same
  // minor type: a minor type of 3 asks for 101004000 + 3 = 101004003.
  if (unlockItemId > 0 && busfunc::getMajorType(unlockItemId) == kMajorIllustration &&
      owner.isGodnessUnlocked(kGuankaBase + busfunc::getMinorType(unlockItemId))) {
    return PieceState::Unlocked;
  }
  return PieceState::Locked;
}

std::vector<std::shared_ptr<const ConfRow>> shopRows(int tab) {
  std::vector<std::shared_ptr<const ConfRow>> rows;
  auto& conf = ConfigManager::getInstance();
  if (tab == 1) {
    for (const auto& [id, row] : conf.getAllYifuConfs()) rows.push_back(row);
  } else if (tab == 2) {
    for (const auto& [id, row] : conf.getAllFaxingConfs()) rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->id() < b->id(); });
  return rows;
}

// Rounds up: 7 pieces give (7 + 2) / 3 = 3 rows, and 0 pieces give 0.
int gridRows(std::size_t pieces) { return static_cast<int>((pieces + 2) / 3); }

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find('$', start);
    // Empty pieces are kept, so "a$$b" gives three lines with a blank one in the middle, and a "$"
    // at the end adds a blank last line.
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

std::vector<long long> wardrobeItems(long long slot, std::vector<long long> owned) {
  std::vector<long long> out;
  for (long long id : owned) {
    if (busfunc::getEquipSlotId(id) != slot) continue;
    if (!busfunc::getItemConfByItemid(id)) {
      qv::log::warn("mHuanzhuang - owned item without its row, skipped", id);
      continue;
    }
    out.push_back(id);
  }
  std::sort(out.begin(), out.end());
  // unique removes only neighbouring duplicates, so the sort has to come first.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<long long> wardrobeItems(long long slot) {
  std::vector<long long> owned;
  if (CurUser) {
    for (const auto& [id, item] : CurUser->getAllItems()) {
      // An entry whose count is 0 does not count as owned. The id is taken from the item itself,
      // not from the map key.
      if (item && item->getNum() > 0) owned.push_back(item->getItemId());
    }
  }
  return wardrobeItems(slot, std::move(owned));
}

std::map<std::string, long long> slotMap() {
  std::map<std::string, long long> out;
  const nlohmann::json slots = cloudKV::getInstance().get(kvq::kHuanzhuangSlots, nlohmann::json::object());
  if (!slots.is_object()) {
    qv::log::warn("mHuanzhuang - slot map is not a map", slots.dump());
    return out;
  }
  for (const auto& [key, value] : slots.items()) {
    // A bad entry is dropped alone and the others are kept, so one damaged slot does not undress
    // the rest.
    if (value.is_number_integer())
      out[key] = value.get<long long>();
    else
      qv::log::warn("mHuanzhuang - slot entry is not an item id, skipped", key, value.dump());
  }
  return out;
}

std::optional<long long> wornItem(long long slot) {
  const auto slots = slotMap();
  auto it = slots.find(std::to_string(slot));
  if (it == slots.end()) return std::nullopt;
  // The stored item must belong to the slot it is stored under: a hair item under the clothes slot
  // gives nothing, even if its row exists.
  if (busfunc::getEquipSlotId(it->second) != slot || !busfunc::getItemConfByItemid(it->second)) {
    qv::log::warn("mHuanzhuang - slot holds an unknown item, skipped", slot, it->second);
    return std::nullopt;
  }
  return it->second;
}

BuyDecision decideBuy(bool owned, long long gold, long long price) {
  // Ownership is tested before gold, so an owner who is short of gold still gets AlreadyOwned.
  // Gold equal to the price is enough to buy.
  if (owned) return BuyDecision::AlreadyOwned;
  if (gold < price) return BuyDecision::GoldShort;
  return BuyDecision::Buy;
}

// The key comes from the item's own slot, so a new piece replaces the earlier one of that slot and
// leaves other slots alone. Only the preview's copy changes; the stored slot map is not written.
void Preview::select(long long itemid) { selection_[std::to_string(busfunc::getEquipSlotId(itemid))] = itemid; }

std::optional<long long> Preview::selectedOf(int tab) const {
  auto it = selection_.find(std::to_string(slotOfTab(tab)));
  if (it == selection_.end()) return std::nullopt;
  return it->second;
}

}  // namespace mHuanzhuang
