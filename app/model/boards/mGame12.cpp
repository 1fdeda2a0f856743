/*
 * Replaces the spawn step: the rule table is called with cell 0, 0, and the tile it returns
 * carries its own cell, which the grid checks on insertion before the newtile event goes out.
 */
#include "app/model/boards/mGame12.h"

#include "app/model/game/GameConf.h"
#include "app/utilities/qvLog.h"

std::shared_ptr<mGame12> mGame12::create(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType) {
  return make<mGame12>(std::move(guanka), rows, cols, std::move(gameType));
}

TilePtr mGame12::_createNewTile() {
  if (!gameconf_->newTile) return nullptr;
  return gameconf_->newTile(0, 0, NewTileArgs{grid.get(), 0});
}

void mGame12::_addRandomCell() {
  if (!grid->cellsAvailable()) return;
  TilePtr tile = _createNewTile();
  if (!tile) return;
  if (!grid->insertTile(tile)) {
    qv::log::error("mGame12::_addRandomCell - spawn for a taken cell", tile->desc());
    return;
  }
  _onTileCreated(tile);
}
