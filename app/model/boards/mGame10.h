#pragma once

#include <memory>
#include <string>

#include "app/model/boards/mGame.h"

// The board model of mode 10: the swipe model with the counted tile (key 12)
// added. Every counted tile carries a count (`mTile::obscount`); two counted
// tiles merge into a counted tile carrying the sum, and once the sum reaches
// 100 the merge makes a character tile 5, 6 or 7 instead. The counts travel
// with the saved game and the undo record in the layout form
// {counters: {"row_col": count}, layout: [tile records]}.
class mGame10 : public mGame {
 public:
  static std::shared_ptr<mGame10> create(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType);

  static constexpr int kCountedKey = 12;
  // True for an existing tile of key 12.
  static bool _shouldrecord(const mTile* tile) { return tile && tile->key() == kCountedKey; }

  void saveLayout(SavedLayout& out) override;
  // Places the tiles, then gives every tile named by `counters` its count
  // (keys of one digit, "_", one digit; counts from 1 to 99; other entries
  // are ignored). A broken layout (a quick new game) applies no counts.
  void loadLayout(const SavedLayout& layout) override;
  void _onTileCreated(const TilePtr& tile) override;
  void _onTileMerged(const TilePtr& product, const TilePtr& standing, const TilePtr& moving) override;
  TilePtr _mergeTile(const mTile& standing, const mTile& moving) override;

 protected:
  friend class mGame;
  using mGame::mGame;
};
