#pragma once
// A game scene for the item buttons that does nothing: tests override the
// calls they watch.

#include "app/views/scenes/play/DaojuDelegate.h"

namespace dialogtest {

class NoopDaojuDelegate : public DaojuDelegate {
 public:
  void traverse(const TraverseFn&) override {}
  CellPoint tilerc(engine::Vec2) const override { return {}; }
  engine::Sprite* getTileAt(CellPoint) const override { return nullptr; }
  TilePtr getmTileAt(CellPoint) const override { return nullptr; }
  bool canDeleteTile(CellPoint) const override { return false; }
  void deleteTile(CellPoint) override {}
  void deleteTileNoSaving(CellPoint) override {}
  void resetTileAt(int, int) override {}
  void resetToPrevState() override {}
  void switchTiles(const TilePtr&, const TilePtr&) override {}
  engine::Vec2 tilepos(CellPoint, engine::Vec2) const override { return {}; }
  uiGrid* getUiGrid() const override { return nullptr; }
  int gamemode() const override { return 0; }
};

}  // namespace dialogtest
