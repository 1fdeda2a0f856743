#pragma once
// What every board model of a saved game has (the swipe models of mGame and
// the tap models of mTapModel): the level record, the mode and its rule
// table, the game type, the board and its size, the scores, and the event
// channel its events go out on.

#include <memory>
#include <string>

#include "app/components/GameObject.h"
#include "app/model/boards/TileModelHost.h"
#include "app/model/boards/mGrid.h"
#include "app/model/game/GameConf.h"
#include "app/utilities/QvEvent.h"

namespace components {
class Event;
}
class mGuanka;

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

  // --- TileModelHost --------------------------------------------------------------
  std::shared_ptr<mGuanka> hostGuanka() const override { return guanka; }
  mGrid* hostGrid() const override { return grid.get(); }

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

  components::Event* events_ = nullptr;
};
