/*
 * Carries the four persistence operations over to the normal-game fields of the level record.
 * Without a record, saves and reports do nothing, the saved game is nullopt and the best score is
 * 0.
 */
#include "app/model/plugins/pluginGameNM.h"

#include "app/model/player/mGuanka.h"
#include "app/net/Request.h"

void pluginGameNM::_setSavedGameData(const SavedGame* record) {
  if (!guanka) return;
  // Passing null sends a JSON null in place of the game.
  Request::saveGameDataNM(guanka->itemid, record ? record->toJson() : nlohmann::json(nullptr), {},
                          saveFailed("saveGameDataNM"));
}

std::optional<nlohmann::json> pluginGameNM::_getSavedGameData() {
  if (!guanka) return std::nullopt;
  return guanka->savedNm;
}

long long pluginGameNM::_getSavedBestScore() { return guanka ? guanka->hisBestScoreNm : 0; }

void pluginGameNM::_reportScore(long long score) {
  if (!guanka) return;
  Request::reportScoreNM(guanka->gamemode, score);
}

QV_REGISTER_COMPONENT(pluginGameNM)
