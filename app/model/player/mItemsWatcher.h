#pragma once
// Turns reward items from the publisher's reward system (pending rewards and
// gift codes) into their effects: unlocked modes and goddesses, character
// cards, timed power-ups and the name-card switch. The caller has already
// added every entry to the player's items.

#include <nlohmann/json.hpp>

class mItemsWatcher {
 public:
  // Nothing to start; start-up calls it.
  static void init();
  // `rewards`: list of {itemid, num}. Entries that cannot be read (no whole
  // item id of the nine-digit scheme, a count below 0, an index that names
  // no mode or item) are logged and skipped.
  static void onRewardReceived(const nlohmann::json& rewards);

 private:
  static void unlockCharIllustrated(int gamemode);
};
