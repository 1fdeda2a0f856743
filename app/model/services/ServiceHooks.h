#pragma once
// The player-data services the publisher bridge reports to.

namespace services {

// Installs them into quenlo: statRank and statRewards go to mUserStat,
// onRewardReceived to mItemsWatcher, watchForRelogin to mOfflineSync.
void installQuenloHooks();

}  // namespace services
