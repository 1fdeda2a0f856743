/*
 * Fills a leaderboard manager from allPrincessLeaderboardData when getInstance() is first called,
 * then returns that same object, which is never deleted.
 */
#include "app/model/RanksManagerPr.h"

#include "app/utilities/jxUtils.h"

RanksManagerPr& RanksManagerPr::getInstance() {
  static RanksManagerPr* instance = [] {
    auto* made = new RanksManagerPr();
    made->init();
    return made;
  }();
  return *instance;
}

void RanksManagerPr::init() {
  jxUtils::LeaderboardList data = jxUtils::allPrincessLeaderboardData(true);
  // With no list there are no pages.
  list_ = data.list ? *data.list : nlohmann::json::array();
  rankType_ = data.selectorId;
  notifyKey_ = data.reportEvent;
  RanksManager::init();
}
