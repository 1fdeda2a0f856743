#include "app/model/game/gamemode_2.h"

#include "app/model/boards/gmutils.h"

// Mode 2: a plain chain of 11 and a stone that slides but never merges,
// starting in the bottom-left corner.
namespace gamemode_2 {

std::unique_ptr<GameConf> create() {
  using namespace gmutils;
  auto c = std::make_unique<GameConf>();
  c->mode = 2;
  c->rows_ = 4;
  c->cols_ = 4;
  c->scale_ = 0.95;
  c->tiles = GameConf::plainChain(11);
  c->tiles.push_back(set(MvO, MgX, RmX, 12, 12, 0, 0, 0));  // 12 stone
  c->setStandardPictures(2, {"spsheet/2"}, "levelui/gezi", [](const mTile& t) { return t.key() < 12; });
  const GameConf* self = c.get();
  auto spawn = [self](int x, int y) { return self->makeTile(x, y, gameconf_draw::coin() ? 1 : 2); };
  c->newTile = [spawn](int x, int y, const NewTileArgs&) { return spawn(x, y); };
  c->initialState = [self, spawn](mGrid& grid) {
    grid.insertTile(self->makeTile(4, 1, 12));
    gameconf_draw::placeOnFreeCell(grid, spawn);
  };
  c->isNormalTile = [](const mTile& t) { return t.key() < 12; };
  return c;
}

static const bool registered = GameConf::registerTable("gamemode_2", &create);

}  // namespace gamemode_2
