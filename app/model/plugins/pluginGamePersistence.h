#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/components/Component.h"
#include "app/model/boards/SavedGame.h"
#include "app/net/Request.h"

class mGuanka;

// The common form of the persistence plug-ins by game type (pluginGameNM,
// pluginGameWkNormal, pluginGameWkSkill). Each maps four operations of its
// model onto the player's level record and the Request facade:
//   _setSavedGameData(record or null)  stores the saved game (null drops it)
//   _getSavedGameData()                the stored saved game of the type
//   _getSavedBestScore()               the stored best score of the type
//   _reportScore(score)                hands a score to the leaderboards
// The four names are exported onto the host's table of members; the models
// call them through their own virtual operations of the same names. The
// level record is taken from the host (a TileModelHost) when bound. A save
// that fails is told to the player (saveFailed).
class pluginGamePersistence : public Component {
 public:
  pluginGamePersistence();

  virtual void _setSavedGameData(const SavedGame* record) = 0;
  virtual std::optional<nlohmann::json> _getSavedGameData() = 0;
  virtual long long _getSavedBestScore() = 0;
  virtual void _reportScore(long long score) = 0;

  // The host's level record.
  std::shared_ptr<mGuanka> guanka;

 protected:
  // The failure callback of a save: a save that did not go through is told
  // to the player as every failed write of player data is (one toast for a
  // run of failures); the model saves its whole game again with its next
  // step, which retries it.
  static Request::Callback saveFailed(const char* operation);

  std::vector<std::string> _exportedMethods() override;
  void onBind_() override;
};
