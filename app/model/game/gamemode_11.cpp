#include "app/model/game/gamemode_11.h"

// Mode 11, the tap-group mode: a plain chain of 11 on a full 5x5 board.
namespace gamemode_11 {

std::unique_ptr<GameConf> create() {
  auto c = std::make_unique<GameConf>();
  c->mode = 11;
  c->rows_ = 5;
  c->cols_ = 5;
  c->scale_ = 0.8;
  c->tiles = GameConf::plainChain(11);
  c->setStandardPictures(11, {"spsheet/11"}, "long");
  const GameConf* self = c.get();
  // Refill: 1 to 5 gives a 1, 6 to 10 a 2, 0 or 11 to 15 a 3.
  c->newTile = [self](int x, int y, const NewTileArgs&) {
    const int r = gameconf_draw::between(0, 15);
    const int key = (r >= 1 && r <= 5) ? 1 : ((r >= 6 && r <= 10) ? 2 : 3);
    return self->makeTile(x, y, key);
  };
  // Every cell, row by row: a 2 with 10 chances in 25, else a 1.
  c->initialState = [self](mGrid& grid) {
    for (int r = 1; r <= grid.rows(); ++r)
      for (int col = 1; col <= grid.cols(); ++col) {
        const int key = gameconf_draw::between(1, 25) <= 10 ? 2 : 1;
        grid.insertTile(self->makeTile(r, col, key));
      }
  };
  c->isNormalTile = [](const mTile&) { return true; };
  return c;
}

static const bool registered = GameConf::registerTable("gamemode_11", &create);

}  // namespace gamemode_11
