/*
 * Works out the gold for a counted merge and keeps a list of what was paid for which tile.
 */
#include "app/model/boards/mCountedTileGold.h"

#include <algorithm>

long long mCountedTileGold::award(long long c, long long c1, long long c2) {
  const long long b = c / 10;
  // 30 from 12 and 18 enters band 3 and pays 30; 35 from 30 and 5 stays in band 3 and pays 0; 250
  // from 120 and 130 is capped at 200.
  if (b == c1 / 10 || b == c2 / 10) return 0;
  return std::min(10 * b, 200LL);
}

void mCountedTileGold::paid(const TilePtr& merged, long long amount) {
  if (!merged || amount <= 0) return;
  // Sweeps out entries of destroyed tiles, so they do not pile up.
  std::erase_if(paid_, [](const auto& e) { return e.first.expired(); });
  paid_.emplace_back(merged, amount);
}

long long mCountedTileGold::takeBack(const TilePtr& merged) {
  if (!merged) return 0;
  long long amount = 0;
  std::erase_if(paid_, [&](const auto& e) {
    auto t = e.first.lock();
    if (!t) return true;
    if (t != merged) return false;
    amount += e.second;
    return true;
  });
  return amount;
}
