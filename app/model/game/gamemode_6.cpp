#include "app/model/game/gamemode_6.h"

// Mode 6, played with one-cell steps that spawn in batches: a plain chain of
// eleven tiles. A spawn is a tile 1 with 51 chances in 101, else a tile 2.
namespace gamemode_6 {

std::unique_ptr<GameConf> create() {
  auto c = std::make_unique<GameConf>();
  c->mode = 6;
  c->rows_ = 4;
  c->cols_ = 4;
  c->scale_ = 1.0;
  c->tiles = GameConf::plainChain(11);
  c->setStandardPictures(6, {"spsheet/6"}, "levelui/gezi");
  const GameConf* self = c.get();
  auto spawn = [self](int x, int y) { return self->makeTile(x, y, gameconf_draw::between(0, 100) <= 50 ? 1 : 2); };
  c->newTile = [spawn](int x, int y, const NewTileArgs&) { return spawn(x, y); };
  c->initialState = [spawn](mGrid& grid) {
    for (int i = 0; i < 4; ++i) gameconf_draw::placeOnFreeCell(grid, spawn);
  };
  c->isNormalTile = [](const mTile&) { return true; };
  return c;
}

static const bool registered = GameConf::registerTable("gamemode_6", &create);

}  // namespace gamemode_6
