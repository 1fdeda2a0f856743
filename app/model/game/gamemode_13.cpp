#include "app/model/game/gamemode_13.h"

#include <memory>

#include "app/model/boards/gmutils.h"
#include "app/model/game/gamemode_12.h"

// Mode 13: the two chains of mode 12 plus an obstacle (key 20) that the model
// places. The key of the next spawn is known in advance (the preview) and is
// kept here, one value for the process: 1 until the first draw, then 2 or 11.
namespace gamemode_13 {

std::unique_ptr<GameConf> create() {
  using namespace gmutils;
  auto c = std::make_unique<GameConf>();
  c->mode = 13;
  c->rows_ = 5;
  c->cols_ = 5;
  c->scale_ = 0.8;
  c->tiles = gamemode_12::twoChainTiles();
  c->tiles.push_back(set(MvX, MgX, RmX, 12, 20, 0, 0, 0));  // 20 obstacle
  gamemode_12::setTwoChainPictures(*c, 1, 13, {"spsheet/1", "spsheet/9", "spsheet/13"});
  const GameConf* self = c.get();
  auto nextKey = std::make_shared<int>(1);
  c->genNextTileIdx = [nextKey] { *nextKey = gameconf_draw::coin() ? 2 : 11; };
  c->nextTile = [self, nextKey](int x, int y) { return self->makeTile(x, y, *nextKey); };
  // The spawn is the previewed tile; the model draws the next key itself.
  c->newTile = [self](int x, int y, const NewTileArgs&) { return self->nextTile(x, y); };
  c->initialState = [self](mGrid& grid) {
    gameconf_draw::placeOnFreeCell(grid, [self](int x, int y) { return self->makeTile(x, y, 2); });
    gameconf_draw::placeOnFreeCell(grid, [self](int x, int y) { return self->makeTile(x, y, 11); });
  };
  return c;
}

static const bool registered = GameConf::registerTable("gamemode_13", &create);

}  // namespace gamemode_13
