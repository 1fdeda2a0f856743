/*
 * Builds one lasting ranks object, loaded with the weekly-skill leaderboard data, on the first
 * request for it.
 */
#include "app/model/RanksManagerWkSkill.h"

#include "app/utilities/jxUtils.h"

RanksManagerWkSkill& RanksManagerWkSkill::getInstance() {
  static RanksManagerWkSkill* instance = [] {
    auto* made = new RanksManagerWkSkill();
    made->init();
    return made;
  }();
  return *instance;
}

void RanksManagerWkSkill::init() {
  jxUtils::LeaderboardList data = jxUtils::allWeekSkillLeaderboardData(true);
  // A null list pointer becomes an empty array, not JSON null.
  list_ = data.list ? *data.list : nlohmann::json::array();
  rankType_ = data.selectorId;
  notifyKey_ = data.reportEvent;
  RanksManager::init();
}
