#pragma once
// After a downloaded cloud archive has been merged: tells the listeners and
// reports every best score again. Also logs in to the publisher again when
// the network comes back while the player is logged out.

#include <nlohmann/json.hpp>

class mOfflineSync {
 public:
  // Starts the relogin watch. The watch is registered once, however often
  // this is called (the bridge and the loading scene both ask for it).
  static void watchForRelogin();
  static void onNetworkStateChanged(const nlohmann::json& isConnected);
  static void _syncOfflineUpstream();
  static void reportScores();
  // Syncs one item, with a card's state only when it is the claimed state.
  static void _selectivelySyncItem(long long itemid, long long num, const std::string& state);
  // Ends the watch (tests).
  static void reset();
};
