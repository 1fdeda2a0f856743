#include "app/model/boards/mGameThrees.h"

std::shared_ptr<mGameThrees> mGameThrees::create(std::shared_ptr<mGuanka> guanka, int rows, int cols,
                                                 std::string gameType) {
  return make<mGameThrees>(std::move(guanka), rows, cols, std::move(gameType));
}

// The visiting order (rows R, columns C):
//   "r"  rows 1..R, columns C..1, each tile one cell right
//   "l"  rows 1..R, columns 1..C, each tile one cell left
//   "u"  columns 1..C, rows 1..R, each tile one cell up
//   "d"  columns 1..C, rows R..1, each tile one cell down
bool mGameThrees::_moveTiles(char dir) {
  bool changed = false;
  if (dir == 'r' || dir == 'l') {
    const int dc = dir == 'r' ? 1 : -1;
    for (int r = 1; r <= rows; ++r)
      for (int i = 0; i < cols; ++i) {
        const int c = dir == 'r' ? cols - i : i + 1;
        changed = stepTile({r, c}, {r, c + dc}, dir) || changed;
      }
  } else {
    const int dr = dir == 'u' ? -1 : 1;
    for (int c = 1; c <= cols; ++c)
      for (int i = 0; i < rows; ++i) {
        const int r = dir == 'u' ? i + 1 : rows - i;
        changed = stepTile({r, c}, {r + dr, c}, dir) || changed;
      }
  }
  return changed;
}

bool mGameThrees::stepTile(CellPoint from, CellPoint to, char dir) {
  TilePtr tile = grid->getCellContent(from);
  if (!tile || !grid->withinBounds(to)) return false;
  if (TilePtr occupant = grid->getCellContent(to)) {
    if (!mTile::canMerge(occupant.get(), tile.get())) return false;
    // No obstacle stands on these boards, so the merge's hit test finds none.
    _mergeTiles(occupant, tile, dir);
    return true;
  }
  grid->removeTile(from);
  tile->setPosition(to);
  grid->insertTile(tile);
  _emit("move", tile_event::moved(tile, from));
  return true;
}
