#pragma once

// What the player's home, its wardrobe and the clothes shop show, without
// nodes: the slots, the state of a piece, the wardrobe's lists, the shop's
// grid and preview selection, and the decision of a buy tap.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ConfRow;

namespace mHuanzhuang {

inline constexpr long long SLOT_WEAR_ID = 101015;
inline constexpr long long SLOT_HAIR_ID = 101016;

// Tab 1 clothes, tab 2 hair; any other tab has no slot (0).
long long slotOfTab(int tab);

enum class PieceState { Owned, Unlocked, Locked };

// What the state of a piece asks of the player.
struct Owner {
  std::function<bool(long long itemid)> hasItem;
  std::function<bool(long long guankaItemId)> isGodnessUnlocked;
};
Owner curUserOwner();

PieceState pieceState(long long id, long long unlockItemId, const Owner& owner);

// The rows of a tab (clothes or hair) of the game data, smallest id first.
std::vector<std::shared_ptr<const ConfRow>> shopRows(int tab);

// Rows of pieces in the shop's grid of three columns.
int gridRows(std::size_t pieces);

// The lines of a "desc" or "unlockDesc" text ("$" between lines).
std::vector<std::string> lines(const std::string& text);

// The owned item ids of a slot, smallest first; an item without its row in
// the game data is logged and left out.
std::vector<long long> wardrobeItems(long long slot, std::vector<long long> owned);
std::vector<long long> wardrobeItems(long long slot);

// The item worn in a slot (from the slot map), when it has a row; an entry
// that is not a number or names an unknown item is logged and gives nothing.
std::optional<long long> wornItem(long long slot);
// The whole slot map, slot id text -> item id, numbers only.
std::map<std::string, long long> slotMap();

enum class BuyDecision { Buy, AlreadyOwned, GoldShort };
BuyDecision decideBuy(bool owned, long long gold, long long price);

// The shop's preview selection: slot id text -> item id, copied from the
// slot map when the shop opens; a tab's selected piece is its slot's entry.
class Preview {
 public:
  explicit Preview(std::map<std::string, long long> slots) : selection_(std::move(slots)) {}
  // The row's slot now previews the row.
  void select(long long itemid);
  std::optional<long long> selectedOf(int tab) const;
  const std::map<std::string, long long>& selection() const { return selection_; }

 private:
  std::map<std::string, long long> selection_;
};

}  // namespace mHuanzhuang
