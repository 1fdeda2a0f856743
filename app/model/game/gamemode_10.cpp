#include "app/model/game/gamemode_10.h"

#include "app/model/boards/gmutils.h"

// Mode 10: a plain chain of 11 and the counted tile 12. Two counted tiles
// merge into one; the model adds up the counts they carry.
namespace gamemode_10 {

std::unique_ptr<GameConf> create() {
  using namespace gmutils;
  auto c = std::make_unique<GameConf>();
  c->mode = 10;
  c->rows_ = 4;
  c->cols_ = 4;
  c->scale_ = 0.95;
  c->tiles = GameConf::plainChain(11);
  c->tiles.push_back(set(MvO, MgO, RmX, 20, 12, 12, 12, 0));  // 12 counted tile
  c->setStandardPictures(10, {"spsheet/10"}, "levelui/gezi", [](const mTile& t) { return t.key() < 12; });
  const GameConf* self = c.get();
  auto spawn = [self](int x, int y) {
    static constexpr int kKeys[] = {1, 2, 12};
    return self->makeTile(x, y, kKeys[gameconf_draw::between(1, 3) - 1]);
  };
  c->newTile = [spawn](int x, int y, const NewTileArgs&) { return spawn(x, y); };
  c->initialState = [self, spawn](mGrid& grid) {
    gameconf_draw::placeOnFreeCell(grid, spawn);
    gameconf_draw::placeOnFreeCell(grid, [self](int x, int y) { return self->makeTile(x, y, 12); });
  };
  c->isNormalTile = [](const mTile& t) { return t.key() < 12; };
  return c;
}

static const bool registered = GameConf::registerTable("gamemode_10", &create);

}  // namespace gamemode_10
