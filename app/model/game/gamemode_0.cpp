#include "app/model/game/gamemode_0.h"

// Mode 0: a plain chain of 11 on 4 x 4; every spawn is a tile 1.
namespace gamemode_0 {

std::unique_ptr<GameConf> create() {
  auto c = std::make_unique<GameConf>();
  c->mode = 0;
  c->rows_ = 4;
  c->cols_ = 4;
  c->scale_ = 0.95;
  c->tiles = GameConf::plainChain(11);
  c->setStandardPictures(0, {"spsheet/0"}, "levelui/gezi");
  const GameConf* self = c.get();
  c->setPlainSpawn([self](int x, int y) { return self->makeTile(x, y, 1); });
  c->isNormalTile = [](const mTile&) { return true; };
  return c;
}

static const bool registered = GameConf::registerTable("gamemode_0", &create);

}  // namespace gamemode_0
