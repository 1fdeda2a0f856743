#pragma once
// What the collection strip above the board shows: one entry per card of
// the mode that is not locked, in card order, and one "locked" entry last
// when any card of the mode is still locked.

#include <string>
#include <vector>

namespace mIllustratedStrip {

struct Entry {
  // "unclaimed", "claimed" or "locked".
  std::string kind;
  int index = 0;         // 0 for the locked entry
  long long cardId = 0;  // 0 for the locked entry
};

// From the card rows of the mode and their states.
std::vector<Entry> entries(int mode);
// The same from (card id, state) pairs in card order.
std::vector<Entry> entriesFromStates(const std::vector<std::pair<long long, std::string>>& cards);

}  // namespace mIllustratedStrip
