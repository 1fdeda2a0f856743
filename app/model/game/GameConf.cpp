/*
 * Makes rule tables on demand: factories wait in one map by name, and the first lookup runs the
 * factory, sets the name and moves the table into a second map that owns it, so later lookups
 * return the same pointer. The other helpers fill a table's pictures, tile chain and spawn rules,
 * and place tiles using random draws.
 */
#include "app/model/game/GameConf.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include <fmt/format.h>

#include "app/model/boards/gmutils.h"
#include "engine/Random.h"

namespace {

// A function-local static is built on the first call, so tables registering from static
// initialisers in other files find the map ready in whatever order those run.
std::map<std::string, GameConf::Factory>& factories() {
  static std::map<std::string, GameConf::Factory> f;
  return f;
}

std::map<std::string, std::unique_ptr<GameConf>>& made() {
  static std::map<std::string, std::unique_ptr<GameConf>> m;
  return m;
}

}  // namespace

const std::string& GameConf::tileType(int key) const {
  if (!hasKey(key)) {
    std::fprintf(stderr, "%s: no tile of key %d\n", name.c_str(), key);
    std::abort();
  }
  return tiles[static_cast<std::size_t>(key - 1)];
}

TilePtr GameConf::makeTile(int x, int y, int key) const { return mTile::create(x, y, tileType(key)); }

bool GameConf::knowsType(std::string_view value) const {
  for (const auto& t : tiles)
    if (t == value) return true;
  return false;
}

void GameConf::setStandardPictures(int folder, std::vector<std::string> sheets, std::string cellPicture,
                                   std::function<bool(const mTile&)> hasCard) {
  tileimage = [folder](const mTile& t) { return fmt::format("{}/{}", folder, t.imgname()); };
  nameimage = [folder, hasCard = std::move(hasCard)](const mTile& t) -> std::optional<std::string> {
    if (hasCard && !hasCard(t)) return std::nullopt;
    return fmt::format("{}/namecard{}", folder, t.imgname());
  };
  cellimage = [cellPicture = std::move(cellPicture)](CellPoint) { return cellPicture; };
  spsheetpath = [sheets = std::move(sheets)] { return sheets; };
}

std::vector<std::string> GameConf::plainChain(int n) {
  using namespace gmutils;
  std::vector<std::string> out;
  // For n = 11, key 3 gets next 4 and score 8; the loop ends at key 10, and key 11 gets next 0 and
  // score 2048.
  for (int k = 1; k < n; ++k) out.push_back(set(MvO, MgO, RmO, k, k, k, k + 1, 1 << k));
  out.push_back(set(MvO, MgX, RmO, n, n, n, 0, 1 << n));
  return out;
}

void GameConf::setPlainSpawn(std::function<TilePtr(int x, int y)> spawn) {
  newTile = [spawn](int x, int y, const NewTileArgs&) { return spawn(x, y); };
  initialState = [spawn](mGrid& grid) { gameconf_draw::placeOnFreeCell(grid, spawn); };
}

bool GameConf::registerTable(const std::string& name, Factory factory) {
  // Registering a name again replaces its factory, but a table already made from the old one stays
  // in use.
  factories()[name] = std::move(factory);
  return true;
}

GameConf* GameConf::lookup(int mode) { return lookup(fmt::format("gamemode_{}", mode)); }

GameConf* GameConf::lookup(const std::string& name) {
  auto& m = made();
  if (auto it = m.find(name); it != m.end()) return it->second.get();
  auto f = factories().find(name);
  if (f == factories().end()) return nullptr;
  auto conf = f->second();
  // A null result is not stored, so the next lookup runs the factory again.
  if (!conf) return nullptr;
  conf->name = name;
  GameConf* out = conf.get();
  m[name] = std::move(conf);
  return out;
}

namespace gameconf_draw {

bool coin() { return engine::random::uniformInt(0, 1) == 0; }

int between(int lo, int hi) { return engine::random::uniformInt(lo, hi); }

TilePtr placeOnFreeCell(mGrid& grid, const std::function<TilePtr(int, int)>& make) {
  auto cell = grid.randomAvailableCell();
  // On a full board `make` is not called at all.
  if (!cell) return nullptr;
  TilePtr t = make(cell->x, cell->y);
  if (t) grid.insertTile(t);
  return t;
}

}  // namespace gameconf_draw
