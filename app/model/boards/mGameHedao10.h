#pragma once

#include <memory>
#include <string>

#include "app/model/boards/mStateSaver.h"
#include "app/model/boards/mTapGroup.h"

// The board model of mode 11: a full 5x5 board on which a first tap selects
// the connected group of equal tiles around a tile and a second tap inside
// the group merges it into one tile of the next step of the chain, on the
// cell of the second tap. The group's other cells empty, the tiles above fall
// and new tiles drop in from above. Large groups score more; the game is over
// when no two side-by-side tiles can merge.
//
// The scenes play the events through the event batcher ("onBatchDone" closes
// a batch; every payload carries its event's name, see mTapModel) and accept
// the next tap once the batch of "IDLE" or "TRAVERSE" has been played.
class mGameHedao10 : public mTapGroup, public UndoHost {
 public:
  static std::shared_ptr<mGameHedao10> create(std::shared_ptr<mGuanka> guanka, int rows, int cols,
                                              std::string gameType);
  ~mGameHedao10() override;

  // The largest tile (by score) a merge has made since the game was loaded
  // or started, or none.
  TilePtr maxtile;

  void begin();
  // The replay: drops the saved layout, clears the board and starts a new
  // game (the best stays); the scene saves before.
  void reset();
  // Drops any selection without the game-over test ("cancelHighlight").
  void forceToIdleState();
  // The hint: selects the first group (row-major) of two or more tiles.
  void showNextMoveTip();
  void save();
  void reportScore();
  void deleteSavedLayout();
  // After an item: when no pair can merge, saves and emits "gameover".
  void _checkIfGameOver() override;

  // Items.
  using mBoardModel::canDeleteTile;
  void deleteTile(CellPoint pos);
  void switchTiles(CellPoint a, CellPoint b);
  void resetToPrevState();

  // The score a group of n tiles like `first` earns.
  static long long _calcScore(const mTile& first, int n);

  // --- UndoHost -----------------------------------------------------------------
  long long undoScore() const override { return score; }
  TilePtr undoMaxTile() const override { return maxtile; }
  void saveLayout(SavedLayout& out) override { saveTileLayout(out); }
  void loadLayout(const SavedLayout& layout) override { loadTileLayout(layout); }
  void setScore(long long n) override { setScoreAndEmit(n); }
  void _updateMaxTile(const TilePtr& tile) override;
  void _undoOperations(const UndoOps& ops) override;
  void _undoDone() override;

 protected:
  mGameHedao10(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType);
  void construct();

  void beforeMerging() override;
  void enterMerging() override;
  void _loadOrNewGame();
  void _newGame();
  void announceBoard();
};
