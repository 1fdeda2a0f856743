/*
 * Builds and registers a 4 x 4 rule table whose hooks share the board's spawn counters.
 * initialState sets them for a new game, newTile counts them down, and afterLoad works them out
 * again from the tiles of a loaded board. The hooks hold a plain pointer to the table, so they
 * must not outlive it.
 */
#include "app/model/game/gamemode_4.h"

#include <algorithm>

#include "app/model/boards/gmutils.h"

// Mode 4: a plain chain of 10 and two kinds of obstacle that fuse into fixed
// blocks. The spawn numbers (waiting count, obstacles of each kind still to
// come) live on the board the table is handed.
namespace gamemode_4 {

std::unique_ptr<GameConf> create() {
  using namespace gmutils;
  auto c = std::make_unique<GameConf>();
  c->mode = 4;
  c->rows_ = 4;
  c->cols_ = 4;
  c->scale_ = 0.95;
  c->tiles = GameConf::plainChain(10);
  c->tiles.push_back(set(MvO, MgO, RmX, 18, 11, 11, 12, 0));  // 11 first obstacle
  c->tiles.push_back(set(MvX, MgX, RmX, 19, 12, 12, 0, 0));   // 12 first fused block
  c->tiles.push_back(set(MvO, MgO, RmX, 25, 13, 13, 14, 0));  // 13 second obstacle
  c->tiles.push_back(set(MvX, MgX, RmX, 26, 14, 14, 0, 0));   // 14 second fused block
  c->setStandardPictures(4, {"spsheet/4"}, "levelui/gezi", [](const mTile& t) { return t.key() < 11; });
  const GameConf* self = c.get();
  auto coinTile = [self](int x, int y) { return self->makeTile(x, y, gameconf_draw::coin() ? 1 : 2); };
  c->newTile = [self, coinTile](int x, int y, const NewTileArgs& args) -> TilePtr {
    mGrid* g = args.grid;
    // With no board there are no counters to read, so the spawn is a plain 1 or 2.
    if (!g) return coinTile(x, y);
    if (g->waitround < 0) {
      // The wait is 4 to 17. With 4 drawn, this spawn and the next four are plain, and the fifth
      // after it takes the counter to -1 and may bring an obstacle.
      g->waitround = gameconf_draw::between(1, 10) + 2 + gameconf_draw::between(1, 5);
    } else {
      g->waitround -= 1;
    }
    if (g->waitround < 0 && (g->obstacle0 > 0 || g->obstacle1 > 0)) {
      // The second kind waits until the first is used up.
      if (g->obstacle0 > 0) {
        g->obstacle0 -= 1;
        return self->makeTile(x, y, 11);
      }
      g->obstacle1 -= 1;
      return self->makeTile(x, y, 13);
    }
    return coinTile(x, y);
  };
  c->initialState = [self, coinTile](mGrid& grid) {
    gameconf_draw::placeOnFreeCell(grid, coinTile);
    gameconf_draw::placeOnFreeCell(grid, coinTile);
    gameconf_draw::placeOnFreeCell(grid, [self](int x, int y) { return self->makeTile(x, y, 11); });
    grid.obstacle0 = 1;
    grid.obstacle1 = 2;
    grid.waitround = -1;
  };
  c->afterLoad = [](mGrid& grid) {
    int n11 = 0, n12 = 0, n13 = 0, n14 = 0;
    grid.traverse([&](int, int, const TilePtr& t) {
      if (!t) return;
      switch (t->key()) {
        case 11: ++n11; break;
        case 12: ++n12; break;
        case 13: ++n13; break;
        case 14: ++n14; break;
        default: break;
      }
    });
    // Each kind has two pieces in a game, so one 11 on the board leaves one to come; a fused block
    // has used up both.
    grid.obstacle0 = n12 > 0 ? 0 : std::max(0, 2 - n11);
    grid.obstacle1 = n14 > 0 ? 0 : std::max(0, 2 - n13);
    grid.waitround = -1;
  };
  c->isNormalTile = [](const mTile& t) { return t.key() < 11; };
  return c;
}

static const bool registered = GameConf::registerTable("gamemode_4", &create);

}  // namespace gamemode_4
