/*
 * Adds obstacles that take hits and an announcement of the next tile to the swipe model. The next
 * tile is drawn and emitted after begin, after reset and after each call for a new tile. Loading
 * turns plain tiles of the obstacle key into obstacle objects, and undo gives back lives.
 */
#include "app/model/boards/mGame13.h"

#include "app/model/boards/mTileZhangai1.h"
#include "app/model/game/GameConf.h"
#include "app/utilities/qvLog.h"
#include "engine/Random.h"

std::shared_ptr<mGame13> mGame13::create(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType) {
  return make<mGame13>(std::move(guanka), rows, cols, std::move(gameType));
}

std::array<CellPoint, 6>& mGame13::candidates() {
  // One list serves all boards of this model and keeps the order the last shuffle left.
  static std::array<CellPoint, 6> cells = {CellPoint{2, 2}, CellPoint{2, 4}, CellPoint{3, 2},
                                           CellPoint{3, 4}, CellPoint{4, 2}, CellPoint{4, 4}};
  return cells;
}

void mGame13::begin() {
  mGame::begin();
  if (gameconf_->genNextTileIdx) gameconf_->genNextTileIdx();
  _onNextTile();
}

void mGame13::reset(const std::optional<ResetOpts>& opts) {
  mGame::reset(opts);
  if (gameconf_->genNextTileIdx) gameconf_->genNextTileIdx();
  _onNextTile();
}

TilePtr mGame13::_createNewTile(CellPoint cell) {
  TilePtr tile = mGame::_createNewTile(cell);
  // The current tile is made first; only then is the following one drawn and announced.
  if (gameconf_->genNextTileIdx) gameconf_->genNextTileIdx();
  _onNextTile();
  return tile;
}

void mGame13::_onNextTile() {
  if (!gameconf_->nextTile) return;
  _emit("nexttile", tile_event::tile(gameconf_->nextTile(3, 3)));
}

void mGame13::loadLayout(const SavedLayout& layout) {
  mGame::loadLayout(layout);
  if (loadFailed()) return;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      const TilePtr& t = grid->getCellContent({r, c});
      if (!t || t->key() != kObstacleKey || t->isObstacle()) continue;
      // The obstacle has to be built before the removal, because t refers into the grid cell that
      // is emptied next.
      auto ob = mTileZhangai1::from(*t);
      grid->removeTile(CellPoint{r, c});
      grid->insertTile(ob);
    }
}

void mGame13::_undoOperations(const UndoOps& ops) {
  for (const UndoOp& op : ops.ops) {
    if (op.name != "onhit" && op.name != "onhitdead") continue;
    if (!op.payload) continue;
    // Lives are restored before the base class sends "unonhit" and "unonhitdead", so listeners
    // find the obstacle with its life back.
    if (auto* ob = dynamic_cast<mTileZhangai1*>(op.payload->tile.get())) ob->increaseLife();
  }
  mGame::_undoOperations(ops);
}

void mGame13::tryAddTileZhangai1() {
  if (!grid->cellsAvailable()) {
    qv::log::debug("No room for Miss Black");
    return;
  }
  auto& cells = candidates();
  for (int i = 0; i < 6; ++i) {
    // Each place swaps with itself or a later one, which gives every order the same chance. The
    // first free cell then takes the obstacle, and nothing is placed when all six are taken.
    const int j = engine::random::uniformInt(i, 5);
    std::swap(cells[static_cast<std::size_t>(i)], cells[static_cast<std::size_t>(j)]);
  }
  for (const CellPoint& p : cells) {
    if (!grid->withinBounds(p) || !grid->cellAvailable(p)) continue;
    auto ob = mTileZhangai1::create(p.x, p.y, gameconf_->tileType(kObstacleKey));
    grid->insertTile(ob);
    _onTileCreated(ob);
    return;
  }
}
