#pragma once

#include "app/model/boards/mGrid.h"
#include "app/model/game/GameConf.h"

namespace testsupport {

// The tiles the table's own opening puts on an empty 4 x 4 board.
inline int openingTiles(const GameConf& table) {
  mGrid grid(4, 4);
  table.initialState(grid);
  int n = 0;
  for (int x = 1; x <= 4; ++x)
    for (int y = 1; y <= 4; ++y) n += grid.cellAvailable({x, y}) ? 0 : 1;
  return n;
}

}  // namespace testsupport
