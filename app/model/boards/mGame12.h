#pragma once

#include <memory>
#include <string>

#include "app/model/boards/mGame.h"

// The board model of mode 12: the swipe model whose spawn lets the rule table
// choose the cell together with the tile (a 2 in rows 1 and 2, an 11 in rows
// 4 and 5). Everything else is the swipe model's.
class mGame12 : public mGame {
 public:
  static std::shared_ptr<mGame12> create(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType);

  // Spawns the rule table's tile at the cell it chose, while a cell is free.
  void _addRandomCell() override;
  using mGame::_createNewTile;
  // The rule table's new tile, carrying the cell it chose (null on a full board).
  TilePtr _createNewTile();

 protected:
  friend class mGame;
  using mGame::mGame;
};
