/*
 * Fills one hook record with four callbacks and hands it to quenlo, which reaches the player-data
 * services through them. The callbacks capture nothing, so they stay valid however long quenlo
 * keeps them.
 */
#include "app/model/services/ServiceHooks.h"

#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/mItemsWatcher.h"
#include "app/model/player/mUserStat.h"
#include "app/model/services/mOfflineSync.h"

namespace services {

void installQuenloHooks() {
  quenlo::ServiceHooks hooks;
  hooks.statRank = [](const std::string& leaderboardId, long long rank, long long score) {
    mUserStat::statRank(leaderboardId, rank, score);
  };
  hooks.statRewards = [](const std::string& rankId, const nlohmann::json& rewardMap) {
    mUserStat::statRewards(rankId, rewardMap);
  };
  hooks.onRewardReceived = [](const nlohmann::json& grants) { mItemsWatcher::onRewardReceived(grants); };
  hooks.watchForRelogin = [] { mOfflineSync::watchForRelogin(); };
  quenlo::setServiceHooks(std::move(hooks));
}

}  // namespace services
