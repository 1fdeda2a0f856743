#include "app/model/game/gamemode_14.h"

// Mode 14, the tutorial: a plain chain of 4. It has no normal tiles. The
// tutorial replaces `initialState` and `newTile` for a while and puts these
// back afterwards.
namespace gamemode_14 {

std::unique_ptr<GameConf> create() {
  auto c = std::make_unique<GameConf>();
  c->mode = 14;
  c->rows_ = 4;
  c->cols_ = 4;
  c->scale_ = 1.0;
  c->tiles = GameConf::plainChain(4);
  c->setStandardPictures(14, {"spsheet/14"}, "levelui/gezi");
  const GameConf* self = c.get();
  c->setPlainSpawn([self](int x, int y) { return self->makeTile(x, y, gameconf_draw::between(0, 100) <= 20 ? 2 : 1); });
  return c;
}

static const bool registered = GameConf::registerTable("gamemode_14", &create);

}  // namespace gamemode_14
