#pragma once
// The queue of the current player's item operations (table PItemOperQueue),
// with a recording switch that is off while a downloaded cloud archive is
// merged. Every successful archive upload empties the queue.

#include <nlohmann/json.hpp>

class mItemOperations {
 public:
  static void setEnabled(bool on);
  static bool getEnabled();

  // One queue row each while recording is on: "acq" adds, "syn" sets.
  static void addAccquireItemOperation(long long itemid, long long num);
  static void addSyncItemOperation(long long itemid, long long num, const std::string& state);
  // Deletes every queue row of the current player.
  static void clear();
  // The current player's rows as {id, itemid, num, state, op}.
  static nlohmann::json getAllItemOperations();

 private:
  static void add(const char* what, long long itemid, long long num, const char* op);
};
