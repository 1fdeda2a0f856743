#pragma once

#include <memory>
#include <string>

#include "app/model/boards/mGame.h"

// The board model of mode 5: the swipe model with one-cell steps. A swipe
// moves every tile at most one cell towards the swiped edge, the cells
// nearest that edge stepping first, and two tiles merge only when one steps
// into the cell of the other. Everything around the walk (speed, combo
// window, undo record, validity, spawn, save, game over) is the swipe
// model's.
class mGameThrees : public mGame {
 public:
  static std::shared_ptr<mGameThrees> create(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType);

 protected:
  friend class mGame;
  using mGame::mGame;

  // The one-cell walk; true when a tile moved or merged.
  bool _moveTiles(char dir) override;
  // One step of the tile on `from` towards `to`.
  bool stepTile(CellPoint from, CellPoint to, char dir);
};
