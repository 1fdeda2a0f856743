#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/components/GameObject.h"
#include "app/model/boards/TileEvent.h"
#include "app/model/boards/TileModelHost.h"
#include "app/model/boards/mBoardModel.h"
#include "app/model/boards/mGrid.h"
#include "app/model/boards/mStateSaver.h"
#include "app/model/game/GameConf.h"
#include "app/utilities/QvEvent.h"

class mGuanka;
namespace components {
class Event;
}

// What the tap models (tap-converge of mode 7, tap-group of mode 11, and
// their cold-palace variants) share: the level record, the rule table, the
// board, the scores and the event channel.
//
// Every event of a tap model carries a payload, also where it has nothing to
// say, and the payload holds the event's own name in `TileEvent::name`: the
// event batcher of the tap scenes (umBridge) finds the handler of an event by
// that name and closes a batch at each "onBatchDone". An undo replay renames
// the recorded payload ("merge" becomes "unmerge") as it emits it again.
class mTapModel : public mBoardModel {
 public:
  ~mTapModel() override;

  // --- events -------------------------------------------------------------------
  // Names the payload (a fresh empty one when none is given), offers the
  // event to the undo record when the model keeps one, and dispatches it.
  void _emit(std::string_view name, const TileEventRef& payload) override;
  void _emit(std::string_view name) { _emit(name, TileEventRef()); }
  // The same without the undo record.
  void _pureEmit(std::string_view name, const TileEventRef& payload);

  // The undo record, or null (cold-palace models keep none).
  mStateSaver* undoRecord() const { return stateSaver_.get(); }

 protected:
  mTapModel(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType);

  // Binds the event component and looks up the rule table of the record's
  // mode. A missing record or table is a broken caller and stops the program.
  void bindEventsAndRules();
  // Binds the persistence plug-in of the game type and the largest-tile
  // plug-in (the models that save games).
  void bindPersistenceAndMaxTile();
  // The models that keep a saved game and an undo record: binds the plug-ins
  // above, keeps `record` as the undo record of the tap events ("move",
  // "merge", "newtile", "delete", "switch") and makes room in the save buffer.
  void keepSavedGameAndUndo(std::unique_ptr<mStateSaver> record);
  // Hands the saved game of the board to the persistence plug-in.
  void saveGame();
  // A whole number stored under `key` of a saved game; 0 when absent or not
  // a whole number.
  static long long storedNumber(const nlohmann::json& saved, const char* key);

  // Payload helpers.
  static TileEventRef numberPayload(long long n);
  static TileEventRef tilePayload(TilePtr t);

  // "score", "bestscore", "deltascore" after the score changed by delta
  // because of tile (a copy is handed out).
  void emitScoreChange(long long delta, const mTile& tile);

  // The undo replay of the batched undo records: the batches from the last
  // to the first, within a batch the operations from the last to the first,
  // each as "un" + its name with the recorded payload (not recorded again),
  // and "onBatchDone" after every batch, also an empty one.
  void replayBatches(const UndoOps& ops);

  // The swap item of the models that keep an undo record: exchanges two
  // tiles as one recorded step ("switch", "onBatchDone"); anything but two
  // distinct tiles logs `refusal` and changes nothing.
  void swapTiles(CellPoint a, CellPoint b, const char* refusal);

  // The undo hooks of the models that keep an undo record: the board's
  // tiles into a layout (no meta), the board cleared and the layout's tiles
  // placed again (a record that does not read is skipped), and the score
  // set with its "score" event.
  void saveTileLayout(SavedLayout& out) const;
  void loadTileLayout(const SavedLayout& layout);
  void setScoreAndEmit(long long n);

  // Empties the board with a "delete" for each of its tiles.
  void clearBoard();
  // The start of a cold-palace game: the board empty, the best the level
  // record's (the fewest steps), the score 0 (with their events), and the
  // rule table's first tiles placed (without events).
  void startColdPalaceBoard();
  // The delete item's first step: records the step for undo, takes the tile
  // off the board ("delete") and its score off the score. Null, and nothing
  // done, on an empty cell.
  TilePtr takeOffTile(CellPoint pos);

  // A saved game {bestscore, curscore, layout} of the board.
  void buildSavedGame(SavedGame& out) const;
  // Clears the board and places the tile records of a stored layout. A
  // stored value that is not a list of records, or a record without row,
  // column or type, of a type the rule table does not know, or off the board
  // or on a taken cell, logs "PANIC", leaves the board empty and gives false:
  // the caller then starts a new game instead.
  bool placeStoredLayout(const nlohmann::json& layout);
  // The saved game with its layout dropped and its score set to 0, written
  // back (nothing stays nothing).
  void dropSavedLayout();

  std::unique_ptr<mStateSaver> stateSaver_;

  SavedGame saveBuf_;
};
