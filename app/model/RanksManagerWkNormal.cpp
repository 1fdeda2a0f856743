/*
 * Loads the weekly-normal leaderboard data into the ranks base and starts it, once, when the
 * single instance is first asked for.
 */
#include "app/model/RanksManagerWkNormal.h"

#include "app/utilities/jxUtils.h"

RanksManagerWkNormal& RanksManagerWkNormal::getInstance() {
  static RanksManagerWkNormal* instance = [] {
    auto* made = new RanksManagerWkNormal();
    made->init();
    return made;
  }();
  return *instance;
}

void RanksManagerWkNormal::init() {
  jxUtils::LeaderboardList data = jxUtils::allWeekNormalLeaderboardData(true);
  // A null list pointer becomes an empty array.
  list_ = data.list ? *data.list : nlohmann::json::array();
  rankType_ = data.selectorId;
  notifyKey_ = data.reportEvent;
  RanksManager::init();
}
