/*
 * Keeps a count on the tiles of one key by hooking into creation, merging, saving and loading.
 * _mergeTile chooses the product first, and _onTileMerged then writes the sum on it if it is still
 * a counted tile. Counts are stored by cell, so loading applies them after the tiles are placed.
 */
#include "app/model/boards/mGame10.h"

#include <fmt/format.h>

#include "app/model/game/GameConf.h"
#include "engine/Random.h"

namespace {

// "%d_%d" with one digit each, as the 4x4 board of mode 10 writes them.
bool parseCounterKey(const std::string& key, int& row, int& col) {
  if (key.size() != 3 || key[1] != '_') return false;
  if (key[0] < '0' || key[0] > '9' || key[2] < '0' || key[2] > '9') return false;
  row = key[0] - '0';
  col = key[2] - '0';
  return true;
}

}  // namespace

std::shared_ptr<mGame10> mGame10::create(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType) {
  return make<mGame10>(std::move(guanka), rows, cols, std::move(gameType));
}

void mGame10::saveLayout(SavedLayout& out) {
  mGame::saveLayout(out);
  nlohmann::json counters = nlohmann::json::object();
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      const mTile* t = grid->tileAt(r, c);
      if (_shouldrecord(t)) counters[fmt::format("{}_{}", r, c)] = t->obscount.value_or(1);
    }
  // This has to follow the base call, which sets meta to null.
  out.meta = nlohmann::json{{"counters", std::move(counters)}};
}

void mGame10::loadLayout(const SavedLayout& layout) {
  mGame::loadLayout(layout);
  if (loadFailed() || !layout.meta.is_object()) return;
  auto it = layout.meta.find("counters");
  if (it == layout.meta.end() || !it->is_object()) return;
  for (const auto& [key, value] : it->items()) {
    int row = 0, col = 0;
    if (!parseCounterKey(key, row, col) || !value.is_number_integer()) continue;
    const long long n = value.get<long long>();
    if (n < 1 || n > 99) continue;
    mTile* t = grid->tileAt(row, col);
    // _shouldrecord accepts null, so a key that names an empty cell is passed over.
    if (_shouldrecord(t)) t->obscount = static_cast<int>(n);
  }
}

void mGame10::_onTileCreated(const TilePtr& tile) {
  // begin announces loaded tiles through this hook too, so a count that is already there must
  // stay.
  if (_shouldrecord(tile.get()) && !tile->obscount) tile->obscount = 1;
  mGame::_onTileCreated(tile);
}

void mGame10::_onTileMerged(const TilePtr& product, const TilePtr& standing, const TilePtr& moving) {
  // Counts of 30 and 45 give 75. Sums from 100 on do not arrive here with a counted product,
  // because _mergeTile has replaced it.
  if (_shouldrecord(product.get())) product->obscount = standing->obscount.value_or(1) + moving->obscount.value_or(1);
  mGame::_onTileMerged(product, standing, moving);
}

TilePtr mGame10::_mergeTile(const mTile& standing, const mTile& moving) {
  if (_shouldrecord(&standing) && _shouldrecord(&moving) && mTile::canMerge(&standing, &moving) &&
      standing.obscount.value_or(1) + moving.obscount.value_or(1) >= 100) {
    const int r = engine::random::uniformInt(1, 10);
    // Of the ten equally likely draws, 1 gives key 7, 2 and 3 give key 6, and 4 to 10 give key 5.
    const int key = r == 1 ? 7 : (r <= 3 ? 6 : 5);
    TilePtr product = gameconf_->makeTile(standing.x, standing.y, key);
    product->mergedFrom = true;
    return product;
  }
  return mGame::_mergeTile(standing, moving);
}
