#include "app/model/game/gamemode_3.h"

#include "app/model/boards/gmutils.h"

// Mode 3: a plain chain of 11 and two loose pieces that fuse into a fixed
// block when they meet.
namespace gamemode_3 {

std::unique_ptr<GameConf> create() {
  using namespace gmutils;
  auto c = std::make_unique<GameConf>();
  c->mode = 3;
  c->rows_ = 4;
  c->cols_ = 4;
  c->scale_ = 0.95;
  c->tiles = GameConf::plainChain(11);
  c->tiles.push_back(set(MvO, MgO, RmX, 0, 12, 12, 13, 0));  // 12 loose piece
  c->tiles.push_back(set(MvX, MgX, RmX, 20, 13, 13, 0, 0));  // 13 fused block
  c->setStandardPictures(3, {"spsheet/3"}, "levelui/gezi", [](const mTile& t) { return t.key() < 12; });
  const GameConf* self = c.get();
  auto spawn = [self](int x, int y) { return self->makeTile(x, y, gameconf_draw::coin() ? 1 : 2); };
  c->newTile = [spawn](int x, int y, const NewTileArgs&) { return spawn(x, y); };
  c->initialState = [self, spawn](mGrid& grid) {
    auto piece = [self](int x, int y) { return self->makeTile(x, y, 12); };
    gameconf_draw::placeOnFreeCell(grid, spawn);
    gameconf_draw::placeOnFreeCell(grid, piece);
    gameconf_draw::placeOnFreeCell(grid, piece);
  };
  c->isNormalTile = [](const mTile& t) { return t.key() < 12; };
  return c;
}

static const bool registered = GameConf::registerTable("gamemode_3", &create);

}  // namespace gamemode_3
