#pragma once

#include "app/model/plugins/pluginGamePersistence.h"

// Persistence of weekly-normal games: saved game `savedWkNormal`, best score
// `wkyBestScoreNm`, stored through Request::saveGameDataWkNormal, reported through
// Request::reportScoreWkNormal only while the weekly game is valid (isValidGameWkNormal).
class pluginGameWkNormal : public pluginGamePersistence {
 public:
  static constexpr const char* kName = "pluginGameWkNormal";

  void _setSavedGameData(const SavedGame* record) override;
  std::optional<nlohmann::json> _getSavedGameData() override;
  long long _getSavedBestScore() override;
  void _reportScore(long long score) override;
};
