#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/components/GameObject.h"
#include "app/model/boards/SavedGame.h"
#include "app/model/boards/TileEvent.h"
#include "app/model/boards/TileModelHost.h"
#include "app/model/boards/mBoardModel.h"
#include "app/model/boards/mGrid.h"
#include "app/model/boards/mStateSaver.h"
#include "app/model/boards/mTile.h"
#include "app/model/game/GameConf.h"

class mGuanka;
class Component;
namespace components {
class Event;
}
class pluginMergeCombo;

// The board model of the swipe modes (0, 1, 2, 3, 4, 9, 14) in normal,
// princess and weekly games, and the base of the other swipe models.
//
// A scene creates it, subscribes to its events (addEventListener of the event
// component; names match without regard to case), calls `begin`, then passes
// one swipe at a time to `move` and the item actions to `deleteTile`,
// `switchTiles` and `resetToPrevState`. Every operation emits all its events
// synchronously before it returns; payloads are TileEvent (see TileEvent.h).
//
// Variants reuse one copy of each rule by overriding the hooks:
//   _createMGrid, saveLayout, loadLayout, _onTileCreated,
//   _onTileMerged, _createNewTile, _mergeTile, _addRandomCell, _gameOver,
//   _gridEmpty, _undoOperations, _undoDone, and begin / reset / load / save.
// Construct through mGame::create or mGame::make<Derived>(...), which run the
// construction steps after the object exists so that overridden hooks apply.
class mGame : public mBoardModel, public UndoHost {
 public:
  // The events that enter the undo record.
  static const std::vector<std::string>& recordedEvents();

  // The option record of reset: type "lottery" places the rule table's tile
  // of `key` on a free cell and hands `target` through to the board view.
  struct ResetOpts {
    std::string type;
    int key = 0;
    std::any target;
  };

  static std::shared_ptr<mGame> create(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType);
  template <class T, class... A>
  static std::shared_ptr<T> make(A&&... args) {
    std::shared_ptr<T> m(new T(std::forward<A>(args)...));
    m->construct();
    return m;
  }
  ~mGame() override;

  // --- fields (the rest in mBoardModel) ----------------------------------------
  TilePtr maxtile;  // the largest-score tile reached in this game
  std::unique_ptr<mStateSaver> stateSaver;

  // --- the game -----------------------------------------------------------------
  virtual void begin();
  virtual void load();
  virtual void reset(const std::optional<ResetOpts>& opts = std::nullopt);
  virtual void quickreset();
  virtual void save();
  void reportScore();

  // One swipe: direction "u", "d", "l" or "r"; speed as measured, or nothing.
  virtual void move(std::string_view direction, std::optional<double> speed = std::nullopt);
  // After the swap item: saves and emits "gameover" when no move is left.
  void checkIfGameOver();

  // Items.
  void deleteTile(CellPoint cell);
  using mBoardModel::canDeleteTile;
  void switchTiles(CellPoint a, CellPoint b);
  void resetToPrevState();

  // --- events -------------------------------------------------------------------
  // Records the event for undo (when listed) and dispatches it on the model.
  void _emit(std::string_view name, const TileEventRef& payload) override;
  void _emit(std::string_view name) { _emit(name, TileEventRef()); }
  // Dispatches without recording.
  void _pureEmit(std::string_view name, const TileEventRef& payload);
  // Whether an event of this name reaches anything: a listener, the undo
  // record, or the warning log of events nobody hears. Emitters of payloads
  // that only listeners read (scores) skip building them otherwise.
  bool _heard(std::string_view name) const;

  // --- hooks --------------------------------------------------------------------
  virtual std::unique_ptr<mGrid> _createMGrid();
  void saveLayout(SavedLayout& out) override;
  SavedLayout saveLayout() {
    SavedLayout l;
    saveLayout(l);
    return l;
  }
  // Empties the board and places a tile for each record. A broken record
  // (no row, column or type; a type the rule table does not know; a cell off
  // the board or taken) logs "PANIC", starts a quick new game and ends the
  // loading (loadFailed() is then true).
  void loadLayout(const SavedLayout& layout) override;
  virtual void _onTileCreated(const TilePtr& tile);
  virtual void _onTileMerged(const TilePtr& product, const TilePtr& standing, const TilePtr& moving);
  virtual TilePtr _createNewTile(CellPoint cell);
  virtual TilePtr _mergeTile(const mTile& standing, const mTile& moving);
  virtual void _addRandomCell();
  virtual bool _gameOver();
  virtual bool _gridEmpty();
  void _undoOperations(const UndoOps& ops) override;
  void _undoDone() override;

  // --- scores and records -------------------------------------------------------
  void setScore(long long n) override;
  void _setbestscore(long long n);
  void _updateScore(long long delta, const TilePtr& tile);
  void _updateMaxTile(const TilePtr& tile) override;
  // The highest-score tile on the board (first in row-major order on a tie).
  TilePtr _getMaxTile() const;

  // --- operations of the bound plug-ins ------------------------------------------
  using mBoardModel::_getSavedBestScore;
  using mBoardModel::_getSavedGameData;
  using mBoardModel::_refreshMaxTile;
  using mBoardModel::_reportScore;
  using mBoardModel::_setSavedGameData;
  void mcOnReplay();
  void mcOnBeginGame();
  void mcCheckIfTimeout();
  void mcUpdateMergeCombo(const TilePtr& product, const TilePtr& a, const TilePtr& b);

  // --- TileModelHost / UndoHost -------------------------------------------------
  long long undoScore() const override { return score; }
  TilePtr undoMaxTile() const override { return maxtile; }

  // True when the last loadLayout met a broken record.
  bool loadFailed() const { return loadFailed_; }
  // The debug-log round counter.
  int round() const { return round_; }

 protected:
  mGame(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType);
  // The construction steps: event component, rule table, persistence
  // plug-in, grid, combo and largest-tile plug-ins, undo record.
  virtual void construct();
  // The undo record of the model (variants may choose a batch variant).
  virtual std::unique_ptr<mStateSaver> _createStateSaver();

  // The heart of a swipe: slides and merges the tiles of every line towards
  // the edge of `dir`; true when a tile moved or merged. The one-cell-step
  // models replace it.
  virtual bool _moveTiles(char dir);
  // Merges moving into standing during a swipe; true when the product
  // destroyed an obstacle and took its cell.
  bool _mergeTiles(const TilePtr& standing, const TilePtr& moving, char dir);
  // The obstacle hit test; true when the target was destroyed.
  bool _tryHitTile(const mTile& hitter, const TilePtr& target);
  // Writes the board to the debug log.
  void _printGrid();
  // What reset and quickreset share before the board is dealt: the stored
  // game dropped, "newgame" emitted, the score reported, the undo record
  // cleared, the scores and the largest tile set back.
  void resetScoresAndRecord();

  pluginMergeCombo* combo_ = nullptr;

 private:
  std::vector<mTile*> lineBuf_;
  SavedGame saveBuf_;
  SavedLayout loadBuf_;
  bool loadFailed_ = false;
  int round_ = 0;
};
