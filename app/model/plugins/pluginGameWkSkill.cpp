/*
 * Carries the persistence operations over to the weekly-skill fields of the level record, with
 * nullopt, 0 or no action as the answer while no record is bound.
 */
#include "app/model/plugins/pluginGameWkSkill.h"

#include "app/model/player/mGuanka.h"
#include "app/net/Request.h"

void pluginGameWkSkill::_setSavedGameData(const SavedGame* record) {
  if (!guanka) return;
  Request::saveGameDataWkSkill(guanka->itemid, record ? record->toJson() : nlohmann::json(nullptr), {},
                               saveFailed("saveGameDataWkSkill"));
}

std::optional<nlohmann::json> pluginGameWkSkill::_getSavedGameData() {
  if (!guanka) return std::nullopt;
  return guanka->savedWkSkill;
}

long long pluginGameWkSkill::_getSavedBestScore() { return guanka ? guanka->wkyBestScoreSk : 0; }

void pluginGameWkSkill::_reportScore(long long score) {
  if (!guanka) return;
  // An expired or otherwise invalid weekly game drops the score silently, while its saved game can
  // still be written.
  if (!guanka->isValidGameWkSkill()) return;
  Request::reportScoreWkSkill(guanka->gamemode, score);
}

QV_REGISTER_COMPONENT(pluginGameWkSkill)
