#include "app/model/game/gamemode_12.h"

#include <fmt/format.h>

#include "app/model/boards/gmutils.h"

// Mode 12: two chains on a 5x5 board. A spawned 2 lands in rows 1 and 2, a
// spawned 11 in rows 4 and 5; the table chooses the cell itself.
namespace gamemode_12 {

std::vector<std::string> twoChainTiles() {
  using namespace gmutils;
  std::vector<std::string> t;
  t.push_back(set(MvO, MgX, RmO, 1, 1, 0, 0, 2048));  // 1 joint tile
  for (int k = 2; k <= 9; ++k) t.push_back(set(MvO, MgO, RmO, k, k, k, k + 1, 1 << k));
  t.push_back(set(MvO, MgO, RmO, 10, 10, 19, 1, 1024));  // 10 top of the first chain
  for (int k = 11; k <= 18; ++k) t.push_back(set(MvO, MgO, RmO, k - 10, k, k, k + 1, 1 << (k - 10)));
  t.push_back(set(MvO, MgO, RmO, 9, 19, 10, 1, 512));  // 19 top of the second chain
  return t;
}

void setTwoChainPictures(GameConf& conf, int chainFolder, int topFolder, std::vector<std::string> sheets) {
  auto folderOf = [chainFolder, topFolder](int key) {
    if (key == 1) return topFolder;
    if (key >= 11 && key <= 19) return 9;
    return chainFolder;
  };
  conf.tileimage = [folderOf](const mTile& t) { return fmt::format("{}/{}", folderOf(t.key()), t.imgname()); };
  conf.nameimage = [chainFolder, topFolder](const mTile& t) -> std::optional<std::string> {
    const int k = t.key();
    int folder = 0;
    if (k == 1 || k == 10) {
      folder = topFolder;
    } else if (k >= 2 && k <= 9) {
      folder = chainFolder;
    } else if (k >= 11 && k <= 19) {
      folder = 9;
    } else {
      return std::nullopt;
    }
    return fmt::format("{}/namecard{}", folder, t.imgname());
  };
  conf.cellimage = [](CellPoint) { return std::string("long"); };
  conf.spsheetpath = [sheets = std::move(sheets)] { return sheets; };
}

std::unique_ptr<GameConf> create() {
  auto c = std::make_unique<GameConf>();
  c->mode = 12;
  c->rows_ = 5;
  c->cols_ = 5;
  c->scale_ = 0.8;
  c->tiles = twoChainTiles();
  setTwoChainPictures(*c, 0, 12, {"spsheet/0", "spsheet/9", "spsheet/12"});
  const GameConf* self = c.get();
  // Called with the board alone (x and y are not used): the tile carries the
  // cell chosen here, or null when the board is full.
  c->newTile = [self](int, int, const NewTileArgs& args) -> TilePtr {
    if (!args.grid) return nullptr;
    mGrid& grid = *args.grid;
    const bool two = gameconf_draw::between(1, 100) <= 65;
    const int key = two ? 2 : 11;
    auto band = two ? grid.availableCellsForRowRange(1, 2) : grid.availableCellsForRowRange(4, 5);
    CellPoint cell;
    if (!band.empty()) {
      cell = band[static_cast<std::size_t>(gameconf_draw::between(1, static_cast<int>(band.size())) - 1)];
    } else if (auto any = grid.randomAvailableCell()) {
      cell = *any;
    } else {
      return nullptr;
    }
    return self->makeTile(cell.x, cell.y, key);
  };
  c->initialState = [self](mGrid& grid) {
    const int row = gameconf_draw::between(4, 5);
    const int col = gameconf_draw::between(1, 5);
    grid.insertTile(self->makeTile(row, col, 11));
  };
  return c;
}

static const bool registered = GameConf::registerTable("gamemode_12", &create);

}  // namespace gamemode_12
