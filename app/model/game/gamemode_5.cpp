#include "app/model/game/gamemode_5.h"

#include <cstdlib>

#include "app/model/boards/gmutils.h"

// Mode 5, played with one-cell steps: a plain chain of 10 and two halves (11
// and 12) that make a tile 1 together. The spawn keeps the two halves from
// drifting apart by three or more.
namespace gamemode_5 {

std::unique_ptr<GameConf> create() {
  using namespace gmutils;
  auto c = std::make_unique<GameConf>();
  c->mode = 5;
  c->rows_ = 4;
  c->cols_ = 4;
  c->scale_ = 0.95;
  c->tiles = GameConf::plainChain(10);
  c->tiles.push_back(set(MvO, MgO, RmO, 11, 11, 12, 1, 0));  // 11 first half
  c->tiles.push_back(set(MvO, MgO, RmO, 12, 12, 11, 1, 0));  // 12 second half
  c->setStandardPictures(5, {"spsheet/5", "spsheet/9"}, "levelui/gezi");
  const GameConf* self = c.get();
  c->newTile = [self](int x, int y, const NewTileArgs& args) -> TilePtr {
    int n11 = 0, n12 = 0;
    if (args.grid) {
      args.grid->traverse([&](int, int, const TilePtr& t) {
        if (!t) return;
        if (t->key() == 11) ++n11;
        if (t->key() == 12) ++n12;
      });
    }
    int key = 1;
    if (std::abs(n11 - n12) < 3) {
      const int r = gameconf_draw::between(1, 100);
      key = r <= 15 ? 11 : (r <= 30 ? 12 : 1);
    } else {
      key = n12 < n11 ? 12 : 11;
    }
    return self->makeTile(x, y, key);
  };
  c->initialState = [self](mGrid& grid) {
    gameconf_draw::placeOnFreeCell(grid, [self](int x, int y) { return self->makeTile(x, y, 11); });
    gameconf_draw::placeOnFreeCell(grid, [self](int x, int y) { return self->makeTile(x, y, 12); });
  };
  c->isNormalTile = [](const mTile& t) { return t.key() < 11; };
  // An 11 and a 12 make their tile 1 for no points.
  c->mergeScore = [](const mTile& standing, const mTile&, const mTile& product) -> long long {
    return standing.key() >= 11 ? 0 : product.score();
  };
  return c;
}

static const bool registered = GameConf::registerTable("gamemode_5", &create);

}  // namespace gamemode_5
