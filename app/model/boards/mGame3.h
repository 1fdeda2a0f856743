#pragma once

#include <memory>
#include <string>

#include "app/model/boards/mStateSaver.h"
#include "app/model/boards/mTapConverge.h"

// The board model of mode 7 (the empress): the player taps an empty point of
// a 5x5 lattice and the nearest tile of each of the four lines through it is
// drawn towards it; equal tiles that meet merge on the point, groups of three
// or four skip one or two steps of the chain, and the merged tile keeps
// absorbing equal neighbours round after round. A changing tap brings one new
// tile; the game is over when the board is full.
//
// The scenes feed the events into the event batcher: every "onBatchDone"
// closes one animation batch (one per round of a tap), and every payload
// carries the event's own name (see mTapModel). A scene creates the model with
// mGame3::create, subscribes, calls begin, and then passes one tap at a time
// to onCellTouched (only after the previous tap's "stepDone" was played).
class mGame3 : public mTapConverge, public UndoHost {
 public:
  static std::shared_ptr<mGame3> create(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType);
  ~mGame3() override;

  void begin();
  // The replay: reports and saves the finished game, drops its layout, clears
  // the undo record (an undo never reaches into the previous game) and starts
  // a new game.
  void reset();
  // One tap on cell pos = (row, column). A tap off the board, or on a taken
  // cell, changes nothing: "stepDone", "onBatchDone".
  void onCellTouched(CellPoint pos);
  // After an item: when the board is full, saves and emits "gameover",
  // "stepDone", "onBatchDone" and answers true; else "stepDone",
  // "onBatchDone" and false.
  bool checkGameOver();
  void save();
  void reportScore();
  void deleteSavedLayout();

  // Items.
  using mBoardModel::canDeleteTile;
  void deleteTile(CellPoint pos);
  void switchTiles(CellPoint a, CellPoint b);
  void resetToPrevState();

  // --- UndoHost -----------------------------------------------------------------
  long long undoScore() const override { return score; }
  TilePtr undoMaxTile() const override { return maxtile; }
  void saveLayout(SavedLayout& out) override { saveTileLayout(out); }
  void loadLayout(const SavedLayout& layout) override { loadTileLayout(layout); }
  void setScore(long long n) override { setScoreAndEmit(n); }
  void _updateMaxTile(const TilePtr&) override {}
  void _undoOperations(const UndoOps& ops) override;
  void _undoDone() override;

 protected:
  mGame3(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType);
  void construct();

  bool chooseFirstRound(const Nearest& near, Merge& m) override;
  void _scoreMerge(const mTile& made) override;
  void loadOrNewGame();
};
