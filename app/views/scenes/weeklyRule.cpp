/*
 * Decides from the game type and the level whether a weekly game's score may be reported before
 * the rank opens; a null level or another game type gives false.
 */
#include "app/views/scenes/weeklyRule.h"

#include "app/configs/kvq.h"
#include "app/model/mGuanka.h"

namespace weeklyRule {

bool isWeeklyGameType(const std::string& gameType) {
  return gameType == kvq::GAMETYPE_WEEKY_NORMAL || gameType == kvq::GAMETYPE_WEEKY_SKILL;
}

bool canReportScoreBeforeEnterRank(const std::string& gameType, const mGuanka* guanka) {
  if (!guanka) return false;
  if (gameType == kvq::GAMETYPE_WEEKY_NORMAL) return guanka->isValidGameWkNormal();
  if (gameType == kvq::GAMETYPE_WEEKY_SKILL) return guanka->isValidGameWkSkill();
  return false;
}

}  // namespace weeklyRule
