/*
 * Fills a leaderboard manager from allLenggongLeaderboardData when getInstance() is first called,
 * then returns that same object, which is never deleted.
 */
#include "app/model/RanksManagerLg.h"

#include "app/utilities/jxUtils.h"

RanksManagerLg& RanksManagerLg::getInstance() {
  static RanksManagerLg* instance = [] {
    auto* made = new RanksManagerLg();
    made->init();
    return made;
  }();
  return *instance;
}

void RanksManagerLg::init() {
  jxUtils::LeaderboardList data = jxUtils::allLenggongLeaderboardData(true);
  // Without a list, count() is 0.
  list_ = data.list ? *data.list : nlohmann::json::array();
  rankType_ = data.selectorId;
  notifyKey_ = data.reportEvent;
  RanksManager::init();
}
