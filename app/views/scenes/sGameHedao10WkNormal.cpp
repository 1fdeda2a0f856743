/*
 * Adapts the tap-group scene to weekly-normal games through its game type, with weeklyRule
 * deciding on stale games and score reports.
 */
#include "app/views/scenes/sGameHedao10WkNormal.h"

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/model/mGuanka.h"
#include "app/views/scenes/weeklyRule.h"

QV_REGISTER_VIEW(sGameHedao10WkNormal)

std::string sGameHedao10WkNormal::getGameType() const { return kvq::GAMETYPE_WEEKY_NORMAL; }

bool sGameHedao10WkNormal::__canReportScoreBeforeEnterRank() {
  return weeklyRule::canReportScoreBeforeEnterRank(getGameType(), guanka_.get());
}

void sGameHedao10WkNormal::createMGame() {
  // Done before the base class creates the model from the level.
  if (guanka_) weeklyRule::dropStaleWeeklyGame(getGameType(), *guanka_);
  sGameHedao10::createMGame();
}
