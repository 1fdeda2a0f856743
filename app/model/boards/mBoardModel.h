#pragma once
// What every board model has (the swipe models of mGame, the tap models of
// mTapModel and the cold-palace swipe model mGameLG): the level record, the
// mode and its rule table, the game type, the board and its size, the
// scores, the event channel its events go out on, and the plug-ins of the
// models that save games.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/components/GameObject.h"
#include "app/model/boards/TileModelHost.h"
#include "app/model/boards/mGrid.h"
#include "app/model/game/GameConf.h"
#include "app/utilities/QvEvent.h"

namespace components {
class Event;
}
class mGuanka;
class pluginGamePersistence;
class pluginRecordMaxTile;
struct SavedGame;

class mBoardModel : public GameObject, public TileModelHost {
 public:
  ~mBoardModel() override;

  std::shared_ptr<mGuanka> guanka;
  int gamemode = -1;
  GameConf* gameconf_ = nullptr;
  std::string gameType;
  int rows;
  int cols;
  std::unique_ptr<mGrid> grid;
  long long score = 0;
  long long bestscore = 0;

  // --- events -------------------------------------------------------------------
  components::Event* events() const { return events_; }
  std::string addEventListener(const std::string& name, qv::QvListener listener);
  std::string addEventListenerOnce(const std::string& name, qv::QvListener listener);
  void removeEventListener(const std::string& name, const std::string& handle);

  // --- queries ------------------------------------------------------------------
  TilePtr getTileAt(CellPoint cell) const;

  // --- TileModelHost --------------------------------------------------------------
  std::shared_ptr<mGuanka> hostGuanka() const override { return guanka; }
  mGrid* hostGrid() const override { return grid.get(); }
  std::optional<bool> isNormalTile(const mTile& tile) const override;

 protected:
  mBoardModel(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType);

  // Binds the event component and finds the mode (from the level record; a
  // record not yet filled from its row names it by its item id) and its rule
  // table. A missing record or table stops the program, logged under `who`.
  void bindEventsAndRules(const char* who);

  // A stored layout the board cannot place (not a list of tile records, a
  // tile the rule table does not know, a cell off the board or taken): its
  // text is kept aside in the data folder and an error logged, before the
  // caller replaces it with a new board.
  void keepRefusedLayout(const nlohmann::json& layout) const;

  // Binds the persistence plug-in of the game type: pluginGameWkSkill,
  // pluginGameWkNormal, or pluginGameNM for every other game.
  void bindPersistence();
  // Binds the plug-in that records the largest tile.
  void bindMaxTileRecord();

  // The delete item takes only a deletable tile.
  bool canDeleteTile(CellPoint cell) const;

  // Operations of the bound plug-ins (nothing where none is bound).
  virtual void _setSavedGameData(const SavedGame* record);
  virtual std::optional<nlohmann::json> _getSavedGameData();
  virtual long long _getSavedBestScore();
  virtual void _reportScore(long long s);
  void _refreshMaxTile(const char* reason, const TilePtr& tile = nullptr);

  // Writes the board, one line a row of keys ("NA" for an empty cell), to the
  // debug log under the number of the round.
  void logBoard(int round) const;

  components::Event* events_ = nullptr;
  pluginGamePersistence* persistence_ = nullptr;
  pluginRecordMaxTile* maxcat_ = nullptr;
};
