#pragma once
// What the rule-table tests check on every mode's table.

#include <gtest/gtest.h>

#include <string>

#include "app/model/boards/gmutils.h"
#include "app/model/game/GameConf.h"

namespace ruletabletest {

// The tiles of that key on the board.
inline int countKey(const mGrid& g, int key) {
  int n = 0;
  g.traverse([&](int, int, const TilePtr& t) { n += (t && t->key() == key) ? 1 : 0; });
  return n;
}

// A square board of that size and picture scale, `count` tiles keyed 1 to
// count, and every mergeable tile's partner and next tile in the list, its
// partner merging into the same next tile.
inline void expectTileList(const GameConf& conf, int rows, double scale, int count, bool hasNormal) {
  EXPECT_EQ(conf.rows(), rows);
  EXPECT_EQ(conf.cols(), rows);
  EXPECT_DOUBLE_EQ(conf.scale(), scale);
  ASSERT_EQ(static_cast<int>(conf.tiles.size()), count);
  EXPECT_EQ(static_cast<bool>(conf.isNormalTile), hasNormal);
  for (int k = 1; k <= count; ++k) {
    const std::string& t = conf.tileType(k);
    EXPECT_EQ(gmutils::key(t), k);
    if (gmutils::mergable(t)) {
      ASSERT_TRUE(conf.hasKey(gmutils::mergewith(t)));
      ASSERT_TRUE(conf.hasKey(gmutils::nextidx(t)));
      EXPECT_EQ(gmutils::nextidx(conf.tileType(gmutils::mergewith(t))), gmutils::nextidx(t));
    }
  }
}

}  // namespace ruletabletest
