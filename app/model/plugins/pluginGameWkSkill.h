#pragma once

#include "app/model/plugins/pluginGamePersistence.h"

// Persistence of weekly-skill games: saved game `savedWkSkill`, best score
// `wkyBestScoreSk`, stored through Request::saveGameDataWkSkill, reported through
// Request::reportScoreWkSkill only while the weekly game is valid (isValidGameWkSkill).
class pluginGameWkSkill : public pluginGamePersistence {
 public:
  static constexpr const char* kName = "pluginGameWkSkill";

  void _setSavedGameData(const SavedGame* record) override;
  std::optional<nlohmann::json> _getSavedGameData() override;
  long long _getSavedBestScore() override;
  void _reportScore(long long score) override;
};
