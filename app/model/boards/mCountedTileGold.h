#pragma once
// Gold for mode 10's counted tiles: a merge whose counter passes into a new
// tens band pays 10 gold a band (at most 200). Each award is remembered with
// the tile it was paid for, so that undoing that merge takes it back: merge,
// undo, merge pays once.

#include <memory>
#include <utility>
#include <vector>

#include "app/model/boards/mTile.h"

class mCountedTileGold {
 public:
  // The award for a merged counter c from counters c1 and c2: nothing when c
  // stays in the band of either, else min(10 x band, 200).
  static long long award(long long c, long long c1, long long c2);

  // Remembers an award paid for the merged tile.
  void paid(const TilePtr& merged, long long amount);
  // The award paid for that tile, forgotten now (0 when none).
  long long takeBack(const TilePtr& merged);
  void clear() { paid_.clear(); }

 private:
  // Held weakly: a tile gone from the game can never be undone back.
  std::vector<std::pair<std::weak_ptr<mTile>, long long>> paid_;
};
