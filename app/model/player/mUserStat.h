#pragma once
// The player's own leaderboard statistics, kept in the cloud map so that they
// travel with the archive: best rank and best score per board, gold received
// as rewards of a board, and gold won or lost per mode.

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

class mUserStat {
 public:
  // A rank that is 0 or less is ignored; the best rank only falls, the best
  // score only rises.
  static void statRank(const std::string& rankId, long long rank, long long score);
  // {best rank, best score}, each 0 when absent; an empty id gives {0, 0}.
  static std::pair<long long, long long> getRankStat(const std::string& rankId);
  // Adds the gold entry of a reward map (item id -> count) to the board's
  // gold; other entries are ignored. A gold count that is not a whole number
  // of at least 0 is logged and not counted.
  static void statRewards(const std::string& rankId, const nlohmann::json& rewards);
  static long long getGoldStatForRankId(const std::string& rankId);
  // Gold won (or, below 0, lost) in a mode.
  static void statGoldForGamemode(int gamemode, long long gold);
  static long long getGoldStatForGamemode(int gamemode);
};
