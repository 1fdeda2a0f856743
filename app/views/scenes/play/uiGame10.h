#pragma once
// Mode 10's board animator: a counter label on each counted tile, and gold
// for a merge whose counter passes into a new tens band (10 a band, at most
// 200), with its floater. Undoing such a merge takes the gold back, so
// merge, undo, merge pays once.

#include <memory>

#include "app/model/boards/mCountedTileGold.h"
#include "app/views/scenes/play/uiGame.h"

class uiGame10 : public uiGame {
 public:
  // Tag of the counter label on a tile sprite.
  static constexpr int kCounterTag = 291;
  static constexpr const char* kGoldFloaterName = "goldFloater";

  static std::shared_ptr<uiGame10> create() { return std::shared_ptr<uiGame10>(new uiGame10()); }

 protected:
  uiGame10() = default;
  void _removeTile(engine::Node* sprite) override;
  void onNewTile(const TilePtr& tile) override;
  void onMerge(const TilePtr& merged, const TilePtr& target, const TilePtr& moving) override;
  void onUnMerge(const TilePtr& merged, const TilePtr& target, const TilePtr& moving) override;

 private:
  void _addLabel(const TilePtr& tile);
  void payGold(const TilePtr& merged, long long award);
  mCountedTileGold gold_;
};
