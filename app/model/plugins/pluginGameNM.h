#pragma once

#include "app/model/plugins/pluginGamePersistence.h"

// Persistence of normal and princess games (and any type that is not weekly): saved game `savedNm`, best score
// `hisBestScoreNm`, stored through Request::saveGameDataNM, reported through
// Request::reportScoreNM.
class pluginGameNM : public pluginGamePersistence {
 public:
  static constexpr const char* kName = "pluginGameNM";

  void _setSavedGameData(const SavedGame* record) override;
  std::optional<nlohmann::json> _getSavedGameData() override;
  long long _getSavedBestScore() override;
  void _reportScore(long long score) override;
};
