#pragma once

#include <optional>
#include <vector>

#include "app/model/boards/mTapModel.h"

namespace components {
class StateMachine;
}

// The mechanics that the tap-group models (mGameHedao10 of mode 11 and its
// cold-palace variant mGameLGHedao10) share: the state machine with its four
// states, the taps, the flood fill of a group, gravity and refill, and the
// game-over test. A first tap selects the connected group of equal tiles
// around a tile; a second tap inside the group merges it on the tapped cell.
//
// The state lives in the bound StateMachine component (its current state is
// the state's name, one of the `States` texts); the model changes it through
// `changeToState`, which runs the entry action at once.
class mTapGroup : public mTapModel {
 public:
  struct States {
    static constexpr const char* Idle = "IDLE";
    static constexpr const char* Traverse = "TRAVERSE";
    static constexpr const char* Wait4Merge = "WAIT4MERGE";
    static constexpr const char* Merging = "MERGING";
  };

  // The cell of the tap being handled, and the selected group (the first
  // tapped tile first).
  std::optional<CellPoint> xyClicked;
  std::vector<TilePtr> mergableSet;

  // A tap on cell pos = (row, column). Off the board it selects nothing.
  void onCellTouched(CellPoint pos);

  // The state's name (one of States), or null before begin.
  const char* curState() const;
  // Sets the state and runs its entry action; `noCheckGameOver` skips the
  // game-over test of Idle.
  void changeToState(const char* state, bool noCheckGameOver = false);
  // Sets the state without its entry action, and runs the current entry.
  void setInitialState(const char* state);
  void run();

  // The group of the tile at cell: depth first from the cell, neighbours
  // above, below, left, right; a cell whose tile does not merge with the
  // origin ends its branch. Fills `out` (cleared first).
  void _traverseMergableSet(CellPoint cell, std::vector<TilePtr>& out);
  // True when no two side-by-side tiles can merge.
  bool _gameOver() const;

 protected:
  using mTapModel::mTapModel;

  // Binds the state machine and defines the host's "onStateChanged".
  void bindStateMachine();
  void reserveBuffers();

  // Entry actions (Traverse and Wait4Merge are shared).
  void onStateChanged(const char* state, bool noCheckGameOver);
  virtual void enterIdle(bool noCheckGameOver);
  virtual void enterMerging() = 0;
  // Called before the change to Merging (the undo record opens there).
  virtual void beforeMerging() {}
  // The game-over test of Idle with what follows from it.
  virtual void _checkIfGameOver() = 0;

  // The type of the tile a group of `first` merges into, or null.
  const std::string* mergedType(const mTile& first) const;
  // The head of every merge step: the product of the selected group on the
  // cell of the second tap, with the group taken off the board (the product
  // is not on it yet); null, and back to Idle, when there is nothing to merge.
  TilePtr takeGroupForMerge();
  // Gravity and refill of the columns of `gone` (the tiles that left the
  // board), into the entries of `p`: `tiles` the moved or new tiles (copies
  // when `copies`), `cells` the cells they came from (above the board for new
  // ones), `entered` true for the new ones.
  void _fillHoles(const std::vector<TilePtr>& gone, TileEvent& p, bool copies);

  components::StateMachine* sm_ = nullptr;
  std::vector<char> visited_;
  std::vector<TilePtr> gone_;
  std::vector<int> columns_;

 private:
  void visit(int row, int col, const mTile* origin, std::vector<TilePtr>& out);
};
