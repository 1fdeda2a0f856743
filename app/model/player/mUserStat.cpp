/*
 * Keeps each statistic as one whole number in the cloud map, under a key made from a fixed prefix
 * and the board id or mode. Updates read the stored number, compare or add, and write it back;
 * nothing is cached here. A missing number counts as 0, which serves as "no rank yet" and as the
 * start of the gold sums.
 */
#include "app/model/player/mUserStat.h"

#include <optional>

#include <fmt/format.h>

#include "app/configs/kvq.h"
#include "app/model/services/serviceValues.h"
#include "app/utilities/cloudKV.h"
#include "app/utilities/qvLog.h"

namespace {

// An unreadable value also gives 0, so the next update starts that statistic afresh.
long long stored(const std::string& key) {
  std::optional<long long> v = services::wholeNumber(cloudKV::getInstance().get(key));
  return v.value_or(0);
}

// The prefixes are part of the stored data: after changing one, the existing numbers under it
// would read as 0.
std::string rankKey(const std::string& id) { return fmt::format("mUserStat_keyRank_{}", id); }
std::string scoreKey(const std::string& id) { return fmt::format("mUserStat_keyBestScore_{}", id); }
std::string goldRankKey(const std::string& id) { return fmt::format("mUserStat_keyGoldRank_{}", id); }
std::string goldModeKey(int mode) { return fmt::format("mUserStat_keyGoldMode_{}", mode); }

}  // namespace

void mUserStat::statRank(const std::string& rankId, long long rank, long long score) {
  if (rank <= 0 || rankId.empty()) return;
  const long long best = stored(rankKey(rankId));
  // A lower rank is better, and 0 stands for none, so it must not win the comparison. Rank and
  // score are judged apart: rank 5 with 800, then rank 9 with 900, leaves 5 and 900.
  if (best <= 0 || rank < best) cloudKV::getInstance().set(rankKey(rankId), rank);
  if (score > stored(scoreKey(rankId))) cloudKV::getInstance().set(scoreKey(rankId), score);
}

std::pair<long long, long long> mUserStat::getRankStat(const std::string& rankId) {
  if (rankId.empty()) return {0, 0};
  return {stored(rankKey(rankId)), stored(scoreKey(rankId))};
}

void mUserStat::statRewards(const std::string& rankId, const nlohmann::json& rewards) {
  if (!rewards.is_object()) {
    qv::log::error("mUserStat::statRewards - rewards are not a map, ignored", rewards);
    return;
  }
  // The map's keys are item ids as text. Rewards without gold are normal and end here without a
  // log entry.
  auto it = rewards.find(std::to_string(kvq::ITEMID_GOLD));
  if (it == rewards.end()) return;
  std::optional<long long> gold = services::wholeNumber(*it);
  if (!gold || *gold < 0) {
    qv::log::error("mUserStat::statRewards - unreadable gold count, not counted", rankId, *it);
    return;
  }
  if (rankId.empty()) {
    qv::log::error("mUserStat::statRewards - reward without a board, not counted", *gold);
    return;
  }
  cloudKV::getInstance().set(goldRankKey(rankId), stored(goldRankKey(rankId)) + *gold);
}

long long mUserStat::getGoldStatForRankId(const std::string& rankId) {
  if (rankId.empty()) return 0;
  return stored(goldRankKey(rankId));
}

void mUserStat::statGoldForGamemode(int gamemode, long long gold) {
  // Losses come in as negative amounts, so the sum can fall below 0: 100 and then -130 gives -30.
  cloudKV::getInstance().set(goldModeKey(gamemode), stored(goldModeKey(gamemode)) + gold);
}

long long mUserStat::getGoldStatForGamemode(int gamemode) { return stored(goldModeKey(gamemode)); }
