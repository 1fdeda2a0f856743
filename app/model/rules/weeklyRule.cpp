/*
 * Decides from the validity of the level record's weekly game whether a score may be reported, and
 * drops a stored game that fails the same test. Both go through canReportScoreBeforeEnterRank, so
 * a stored game that could still report is kept.
 */
#include "app/model/rules/weeklyRule.h"

#include "app/configs/kvq.h"
#include "app/model/player/mGuanka.h"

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

#include "app/net/Request.h"

namespace weeklyRule {

bool dropStaleWeeklyGame(const std::string& gameType, mGuanka& guanka) {
  if (!isWeeklyGameType(gameType)) return false;
  const bool normal = gameType == kvq::GAMETYPE_WEEKY_NORMAL;
  // Other types have already returned, so not normal means skill from here on.
  const auto& saved = normal ? guanka.savedWkNormal : guanka.savedWkSkill;
  if (!saved || canReportScoreBeforeEnterRank(gameType, &guanka)) return false;
  // Null stands in for the game data, and only the request of this type is made.
  if (normal)
    Request::saveGameDataWkNormal(guanka.itemid, nullptr);
  else
    Request::saveGameDataWkSkill(guanka.itemid, nullptr);
  return true;
}

}  // namespace weeklyRule
