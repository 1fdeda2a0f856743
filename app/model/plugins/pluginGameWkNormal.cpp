/*
 * Carries the persistence operations over to the weekly-normal fields of the level record, and
 * answers nullopt, 0 or nothing while no record is bound.
 */
#include "app/model/plugins/pluginGameWkNormal.h"

#include "app/model/player/mGuanka.h"
#include "app/net/Request.h"

void pluginGameWkNormal::_setSavedGameData(const SavedGame* record) {
  if (!guanka) return;
  Request::saveGameDataWkNormal(guanka->itemid, record ? record->toJson() : nlohmann::json(nullptr), {},
                                saveFailed("saveGameDataWkNormal"));
}

std::optional<nlohmann::json> pluginGameWkNormal::_getSavedGameData() {
  if (!guanka) return std::nullopt;
  return guanka->savedWkNormal;
}

long long pluginGameWkNormal::_getSavedBestScore() { return guanka ? guanka->wkyBestScoreNm : 0; }

void pluginGameWkNormal::_reportScore(long long score) {
  if (!guanka) return;
  // Only reporting depends on the weekly game still being valid; saving and reading go on without
  // this test.
  if (!guanka->isValidGameWkNormal()) return;
  Request::reportScoreWkNormal(guanka->gamemode, score);
}

QV_REGISTER_COMPONENT(pluginGameWkNormal)
