#pragma once
// The item button delegate's calls that every game scene answers the same
// way, through its board model (`game`) and its board widget (`uigrid`):
// the scene derives from DaojuDelegateOnModel<Scene> and answers only the
// calls that name its sprites (traverse, getTileAt, resetTileAt) and its own
// hooks.
//
// The bodies need the scene's model whole: they stand in
// DaojuDelegateOnModelImpl.h, which the scene's own .cpp includes with
//   template class DaojuDelegateOnModel<Scene>;
// while its header declares
//   extern template class DaojuDelegateOnModel<Scene>;

#include "app/model/boards/mTile.h"
#include "app/views/scenes/play/DaojuDelegate.h"

template <class Scene>
class DaojuDelegateOnModel : public DaojuDelegate {
 public:
  CellPoint tilerc(engine::Vec2 worldPoint) const override;
  engine::Vec2 tilepos(CellPoint cell, engine::Vec2 anchor) const override;
  TilePtr getmTileAt(CellPoint cell) const override;
  bool canDeleteTile(CellPoint cell) const override;
  void deleteTile(CellPoint cell) override;
  void deleteTileNoSaving(CellPoint cell) override { deleteTile(cell); }
  void resetToPrevState() override;
  void switchTiles(const TilePtr& a, const TilePtr& b) override;

 protected:
  const Scene& self() const { return static_cast<const Scene&>(*this); }
};
