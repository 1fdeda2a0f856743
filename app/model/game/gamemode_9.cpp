#include "app/model/game/gamemode_9.h"

#include "app/model/boards/gmutils.h"

// Mode 9: a chain of ten on 5 x 5 with its own scores; the first six score
// nothing and the top names itself as next but never merges.
namespace gamemode_9 {

std::unique_ptr<GameConf> create() {
  using namespace gmutils;
  auto c = std::make_unique<GameConf>();
  c->mode = 9;
  c->rows_ = 5;
  c->cols_ = 5;
  c->scale_ = 0.8;
  const int scores[] = {0, 0, 0, 0, 0, 0, 1, 2, 5, 10};
  for (int k = 1; k <= 9; ++k) c->tiles.push_back(set(MvO, MgO, RmO, k, k, k, k + 1, scores[k - 1]));
  c->tiles.push_back(set(MvO, MgX, RmO, 10, 10, 10, 10, 10));
  c->setStandardPictures(9, {"spsheet/9"}, "9/tongqian");
  const GameConf* self = c.get();
  c->setPlainSpawn([self](int x, int y) { return self->makeTile(x, y, 1); });
  c->isNormalTile = [](const mTile&) { return true; };
  return c;
}

static const bool registered = GameConf::registerTable("gamemode_9", &create);

}  // namespace gamemode_9
