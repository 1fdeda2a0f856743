#include "app/model/game/gamemode_1.h"

#include "app/model/boards/gmutils.h"

// Mode 1: a plain chain of 11 and a fixed block that starts on one of the
// centre cells.
namespace gamemode_1 {

std::unique_ptr<GameConf> create() {
  using namespace gmutils;
  auto c = std::make_unique<GameConf>();
  c->mode = 1;
  c->rows_ = 4;
  c->cols_ = 4;
  c->scale_ = 0.95;
  c->tiles = GameConf::plainChain(11);
  c->tiles.push_back(set(MvX, MgX, RmX, 12, 12, 0, 0, 0));  // 12 block
  c->setStandardPictures(1, {"spsheet/1"}, "levelui/gezi", [](const mTile& t) { return t.key() < 12; });
  const GameConf* self = c.get();
  auto spawn = [self](int x, int y) { return self->makeTile(x, y, gameconf_draw::coin() ? 1 : 2); };
  c->newTile = [spawn](int x, int y, const NewTileArgs&) { return spawn(x, y); };
  c->initialState = [self, spawn](mGrid& grid) {
    gameconf_draw::placeOnFreeCell(grid, spawn);
    // The block goes strictly inside the border: draw until a free cell there.
    for (;;) {
      auto cell = grid.randomAvailableCell();
      if (!cell) return;
      if (cell->x >= 2 && cell->x <= grid.rows() - 1 && cell->y >= 2 && cell->y <= grid.cols() - 1) {
        grid.insertTile(self->makeTile(cell->x, cell->y, 12));
        return;
      }
    }
  };
  c->isNormalTile = [](const mTile& t) { return t.key() < 12; };
  return c;
}

static const bool registered = GameConf::registerTable("gamemode_1", &create);

}  // namespace gamemode_1
