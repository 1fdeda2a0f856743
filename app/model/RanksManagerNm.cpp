/*
 * Fills a leaderboard manager from allLeaderboardData when getInstance() is first called, then
 * returns that same object, which is never deleted.
 */
#include "app/model/RanksManagerNm.h"

#include "app/utilities/jxUtils.h"

RanksManagerNm& RanksManagerNm::getInstance() {
  static RanksManagerNm* instance = [] {
    auto* made = new RanksManagerNm();
    made->init();
    return made;
  }();
  return *instance;
}

void RanksManagerNm::init() {
  jxUtils::LeaderboardList data = jxUtils::allLeaderboardData(true);
  // A missing list becomes an empty array.
  list_ = data.list ? *data.list : nlohmann::json::array();
  rankType_ = data.selectorId;
  notifyKey_ = data.reportEvent;
  RanksManager::init();
}
