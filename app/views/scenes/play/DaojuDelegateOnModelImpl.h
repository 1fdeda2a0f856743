/*
 * Forwards the item buttons' calls to the scene's board widget and board model, reached through
 * self(), and gives an empty answer or does nothing while the one it needs is null.
 */
#pragma once
// The bodies of DaojuDelegateOnModel (see there); include only where the
// scene's model is complete, beside the explicit instantiation.

#include "app/views/kit/uiGrid.h"
#include "app/views/scenes/play/DaojuDelegateOnModel.h"

template <class Scene>
CellPoint DaojuDelegateOnModel<Scene>::tilerc(engine::Vec2 worldPoint) const {
  if (!self().uigrid) return {};
  auto [row, col] = self().uigrid->tilerc(worldPoint);
  return {row, col};
}

template <class Scene>
engine::Vec2 DaojuDelegateOnModel<Scene>::tilepos(CellPoint cell, engine::Vec2 anchor) const {
  return self().uigrid ? self().uigrid->pos({cell.x, cell.y}, anchor) : engine::Vec2{};
}

template <class Scene>
TilePtr DaojuDelegateOnModel<Scene>::getmTileAt(CellPoint cell) const {
  return self().game ? self().game->getTileAt(cell) : nullptr;
}

template <class Scene>
bool DaojuDelegateOnModel<Scene>::canDeleteTile(CellPoint cell) const {
  return self().game && self().game->canDeleteTile(cell);
}

template <class Scene>
void DaojuDelegateOnModel<Scene>::deleteTile(CellPoint cell) {
  // self() is const, but that constness stops at the scene's pointer, so the model behind it can
  // still be changed.
  if (self().game) self().game->deleteTile(cell);
}

template <class Scene>
void DaojuDelegateOnModel<Scene>::resetToPrevState() {
  if (self().game) self().game->resetToPrevState();
}

template <class Scene>
void DaojuDelegateOnModel<Scene>::switchTiles(const TilePtr& a, const TilePtr& b) {
  // The model swaps by position, so both tiles must exist; a null one, such as from an empty cell,
  // drops the swap.
  if (self().game && a && b) self().game->switchTiles(a->position(), b->position());
}
