/*
 * Supplies the weekly-normal game type and cell picture, and leaves the questions of when to
 * report and what to drop to weeklyRule.
 */
#include "app/views/scenes/play/sGameWkNormal.h"

#include "app/AppBase.h"

#include "app/configs/kvq.h"
#include "app/model/player/mGuanka.h"
#include "app/model/rules/weeklyRule.h"

QV_REGISTER_VIEW(sGameWkNormal)

std::string sGameWkNormal::getGameType() const { return kvq::GAMETYPE_WEEKY_NORMAL; }

std::optional<std::string> sGameWkNormal::getCellBackgroundImage(CellPoint) { return std::string("cellBgWkNormal"); }

bool sGameWkNormal::_canReportScoreBeforeEnterRank() {
  return weeklyRule::canReportScoreBeforeEnterRank(getGameType(), guanka_.get());
}

void sGameWkNormal::createMGame() {
  // Must precede the base call, or the model could pick up the stale game.
  if (guanka_) weeklyRule::dropStaleWeeklyGame(getGameType(), *guanka_);
  sGame::createMGame();
}
