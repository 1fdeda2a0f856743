/*
 * Keeps an obstacle's lives in the tile's user-data JSON, not in a member: each hit reads the
 * record, subtracts one and writes it back, so every holder of that record sees the change. A
 * missing or non-integer life reads as 0, which counts as dead.
 */
#include "app/model/boards/mTileZhangai1.h"

#include <algorithm>

#include "app/utilities/GlobalEventBus.h"

mTileZhangai1::mTileZhangai1(int x, int y, std::string value) : mTile(x, y, std::move(value)) {
  setUserdata(std::make_shared<nlohmann::json>(nlohmann::json{{"life", kMaxLife}}));
}

std::shared_ptr<mTileZhangai1> mTileZhangai1::create(int x, int y, std::string value) {
  return std::make_shared<mTileZhangai1>(x, y, std::move(value));
}

std::shared_ptr<mTileZhangai1> mTileZhangai1::from(const mTile& tile) {
  auto ob = create(tile.x, tile.y, tile.value());
  ob->mergedFrom = tile.mergedFrom;
  const auto& data = tile.userdata();
  if (data && data->is_object()) {
    auto it = data->find("life");
    if (it != data->end() && it->is_number_integer()) {
      ob->setUserdata(data);
      // The clamp writes through the shared record, so a stored life of 9 becomes 5 for the source
      // tile too.
      if (it->get<long long>() > kMaxLife) ob->setLife(kMaxLife);
    }
  }
  return ob;
}

int mTileZhangai1::life() const {
  const auto& data = userdata();
  if (!data || !data->is_object()) return 0;
  auto it = data->find("life");
  if (it == data->end() || !it->is_number_integer()) return 0;
  // Clamping while still 64 bits wide keeps the cast to int in range.
  return static_cast<int>(std::clamp<long long>(it->get<long long>(), -1000, kMaxLife));
}

void mTileZhangai1::setLife(int n) {
  if (!userdata()) setUserdata(std::make_shared<nlohmann::json>(nlohmann::json::object()));
  (*userdata())["life"] = n;
}

void mTileZhangai1::decreaseLife() { setLife(life() - 1); }

void mTileZhangai1::increaseLife() { setLife(std::min(life() + 1, kMaxLife)); }

void mTileZhangai1::die() { uifunc::dispatchEvent("sGame13_onTileZhangai1Dead"); }
