#include "app/model/game/gamemode_7.h"

// Mode 7, the tap-converge mode of the empress: a plain chain of 11 on a 5x5
// lattice. Groups of equal tiles merge; three or four skip one or two steps of
// the chain.
namespace gamemode_7 {

std::unique_ptr<GameConf> create() {
  auto c = std::make_unique<GameConf>();
  c->mode = 7;
  c->rows_ = 5;
  c->cols_ = 5;
  c->scale_ = 0.8;
  c->tiles = GameConf::plainChain(11);
  c->setStandardPictures(7, {"spsheet/7"}, "long");
  const GameConf* self = c.get();
  c->canMerge = [](const mTile& a, const mTile& b) {
    return a.mergable() && b.mergable() && a.mergewith() == b.mergewith();
  };
  // A tile that has no next key (the top of the chain) never merges, whatever
  // the size of its group: adding the skip to a missing next key would turn
  // a group of top tiles into a tile 1 or 2.
  c->getMerged = [self](const mTile& tile, int n) -> std::optional<std::string> {
    int key = tile.nextidx();
    if (key == 0) return std::nullopt;
    if (n == 3) key += 1;
    if (n == 4) key += 2;
    if (!self->hasKey(key)) return std::nullopt;
    return self->tileType(key);
  };
  // The bound is the key of the best tile merged so far (0 before the first).
  c->newTile = [self](int x, int y, const NewTileArgs& args) -> TilePtr {
    const int bound = args.bestKey;
    const int r = gameconf_draw::between(1, 100);
    int key = 1;
    if (r <= 50) {
      key = 1;
    } else if (r <= 75) {
      key = 2;
    } else if (bound >= 3) {
      key = gameconf_draw::between(3, bound);
    } else {
      key = gameconf_draw::between(1, 2);
    }
    if (!self->hasKey(key)) key = 1;
    return self->makeTile(x, y, key);
  };
  c->initialState = [self](mGrid& grid) {
    grid.insertTile(self->makeTile(2, 1, 1));
    grid.insertTile(self->makeTile(3, 1, 2));
    grid.insertTile(self->makeTile(4, 1, 1));
    grid.insertTile(self->makeTile(1, 2, 1));
  };
  c->isNormalTile = [](const mTile&) { return true; };
  return c;
}

static const bool registered = GameConf::registerTable("gamemode_7", &create);

}  // namespace gamemode_7
