/*
 * Turns a mode's cards into strip entries in two steps: entries looks up the state of each card,
 * and entriesFromStates applies the display rules to plain pairs, which needs no player data.
 */
#include "app/model/screens/mIllustratedStrip.h"

#include "app/configs/ConfRows.h"
#include "app/model/rules/jxUtils.h"

namespace mIllustratedStrip {

std::vector<Entry> entriesFromStates(const std::vector<std::pair<long long, std::string>>& cards) {
  std::vector<Entry> out;
  bool anyLocked = false;
  for (const auto& [id, state] : cards) {
    if (state == jxUtils::ILLUSTRATION_LOCKED) {
      // Locked cards only set a flag, so several of them still end in a single entry.
      anyLocked = true;
      continue;
    }
    // Any state other than locked and unclaimed counts as claimed. The index is the last three
    // digits of the id: 102007012 gives 12.
    out.push_back(
        {state == jxUtils::ILLUSTRATION_UNCLAIMED ? "unclaimed" : "claimed", static_cast<int>(id % 1000), id});
  }
  if (anyLocked) out.push_back({"locked", 0, 0});
  return out;
}

std::vector<Entry> entries(int mode) {
  std::vector<std::pair<long long, std::string>> cards;
  for (const auto& row : jxUtils::illustrationConfs(mode))
    cards.emplace_back(row->id(), jxUtils::getIllustrationState(row->id()));
  return entriesFromStates(cards);
}

}  // namespace mIllustratedStrip
