/*
 * Pins the rule tables of modes 0 to 4, 9 and 14 to literal values: tile lists, picture names,
 * opening boards and spawned keys. Each test takes its table from GameConf::lookup, then either
 * reads it directly or lets it fill a fresh mGrid. Tests that draw random tiles seed the engine
 * first, so a failure repeats from run to run. Mode 4 also keeps counters on the grid, and its
 * last two tests follow them through spawning and through loading.
 */
#include <gtest/gtest.h>

#include <map>

#include "TileListChecks.h"
#include "app/model/boards/gmutils.h"
#include "app/model/game/GameConf.h"
#include "engine/Random.h"

using ruletabletest::countKey;

TEST(RuleTables, LookupIsSharedAndModeEightHasNone) {
  EXPECT_EQ(GameConf::lookup(8), nullptr);
  GameConf* a = GameConf::lookup(0);
  ASSERT_NE(a, nullptr);
  // Comparing pointers shows that number and name reach one shared table, so a change made through
  // either is seen by both.
  EXPECT_EQ(a, GameConf::lookup("gamemode_0"));
  EXPECT_EQ(a->name, "gamemode_0");
}

TEST(RuleTables, TileListsKeepTheContract) {
  struct Case {
    int mode, rows, count, topKey, topScore;
    double scale;
    bool hasNormal;
  };
  // The top key need not be the last one: mode 4 lists 14 tiles, yet its chain ends at key 10,
  // with the obstacles above it.
  const Case cases[] = {{0, 4, 11, 11, 2048, 0.95, true}, {1, 4, 12, 11, 2048, 0.95, true},
                        {2, 4, 12, 11, 2048, 0.95, true}, {3, 4, 13, 11, 2048, 0.95, true},
                        {4, 4, 14, 10, 1024, 0.95, true}, {9, 5, 10, 10, 10, 0.8, true},
                        {14, 4, 4, 4, 16, 1.0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    GameConf* conf = GameConf::lookup(c.mode);
    ASSERT_NE(conf, nullptr);
    // A fatal failure inside the helper ends only the helper, so this wrapper is what stops the
    // test before it reads keys from a list of the wrong length.
    ASSERT_NO_FATAL_FAILURE(ruletabletest::expectTileList(*conf, c.rows, c.scale, c.count, c.hasNormal));
    EXPECT_EQ(gmutils::score(conf->tileType(c.topKey)), c.topScore);
    EXPECT_FALSE(gmutils::mergable(conf->tileType(c.topKey)));
  }
  // Pictures: folder by mode, name cards only for character tiles.
  auto t1 = GameConf::lookup(0)->makeTile(1, 1, 1);
  EXPECT_EQ(GameConf::lookup(0)->tileimage(*t1), "0/1");
  EXPECT_EQ(GameConf::lookup(0)->nameimage(*t1), "0/namecard1");
  auto obstacle = GameConf::lookup(4)->makeTile(1, 1, 11);
  EXPECT_EQ(GameConf::lookup(4)->tileimage(*obstacle), "4/18");
  EXPECT_FALSE(GameConf::lookup(4)->nameimage(*obstacle).has_value());
  EXPECT_EQ(GameConf::lookup(9)->cellimage({1, 1}), "9/tongqian");
  EXPECT_EQ(GameConf::lookup(3)->spsheetpath(), std::vector<std::string>{"spsheet/3"});
  // Mode 9's chain scores.
  EXPECT_EQ(gmutils::score(GameConf::lookup(9)->tileType(6)), 0);
  EXPECT_EQ(gmutils::score(GameConf::lookup(9)->tileType(9)), 5);
}

TEST(RuleTables, StartLayouts) {
  engine::random::seed(11);
  for (int round = 0; round < 50; ++round) {
    mGrid g1(4, 4);
    GameConf::lookup(1)->initialState(g1);
    // Two of the 16 cells are filled at the start.
    EXPECT_EQ(g1.emptyCellCount(), 14);
    g1.traverse([](int r, int c, const TilePtr& t) {
      if (t && t->key() == 12) {
        EXPECT_TRUE(r >= 2 && r <= 3 && c >= 2 && c <= 3);
      }
    });

    mGrid g2(4, 4);
    GameConf::lookup(2)->initialState(g2);
    ASSERT_TRUE(g2.getCellContent({4, 1}));
    EXPECT_EQ(g2.getCellContent({4, 1})->key(), 12);
    EXPECT_EQ(g2.emptyCellCount(), 14);

    mGrid g3(4, 4);
    GameConf::lookup(3)->initialState(g3);
    EXPECT_EQ(countKey(g3, 12), 2);

    mGrid g4(4, 4);
    GameConf::lookup(4)->initialState(g4);
    EXPECT_EQ(countKey(g4, 11), 1);
    EXPECT_EQ(g4.emptyCellCount(), 13);
    // These count the obstacles still to come: one more 11, since the first is already on the
    // board, and two 13s. The spawn test below draws them in that order.
    EXPECT_EQ(g4.obstacle0, 1);
    EXPECT_EQ(g4.obstacle1, 2);
    EXPECT_EQ(g4.waitround, -1);
  }
}

TEST(RuleTables, SpawnKinds) {
  engine::random::seed(5);
  std::map<int, int> seen0, seen1, seen14;
  for (int i = 0; i < 2000; ++i) {
    seen0[GameConf::lookup(0)->newTile(1, 2, {})->key()]++;
    seen1[GameConf::lookup(1)->newTile(1, 2, {})->key()]++;
    seen14[GameConf::lookup(14)->newTile(1, 2, {})->key()]++;
  }
  // The size is checked before the lookups because operator[] on a map adds a missing key.
  EXPECT_EQ(seen0.size(), 1u);
  EXPECT_EQ(seen0[1], 2000);
  EXPECT_NEAR(seen1[1], 1000, 120);
  EXPECT_NEAR(seen1[2], 1000, 120);
  // Integer arithmetic gives 42000 / 101 = 415, so 335 to 495 draws of key 2 pass.
  EXPECT_NEAR(seen14[2], 2000 * 21 / 101, 80);
  auto t = GameConf::lookup(0)->newTile(3, 4, {});
  EXPECT_EQ(t->position(), (CellPoint{3, 4}));
}

TEST(RuleTables, ModeFourObstaclesComeInOrderThenStop) {
  GameConf* conf = GameConf::lookup(4);
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    engine::random::seed(seed);
    mGrid g(4, 4);
    conf->initialState(g);
    std::vector<std::pair<int, int>> obstacles;  // (spawn number, key)
    for (int n = 1; n <= 120; ++n) {
      // The test never inserts the spawned tile, so the limit of three obstacles has to hold
      // without them showing up on the board.
      int k = conf->newTile(1, 1, {&g, 0})->key();
      if (k >= 11) obstacles.push_back({n, k});
    }
    ASSERT_EQ(obstacles.size(), 3u);
    // Spawns are numbered from 1, so the first five draws after the opening board are never
    // obstacles.
    EXPECT_GE(obstacles[0].first, 6);
    EXPECT_LE(obstacles[0].first, 19);
    EXPECT_EQ(obstacles[0].second, 11);
    EXPECT_EQ(obstacles[1].second, 13);
    EXPECT_EQ(obstacles[2].second, 13);
  }
}

TEST(RuleTables, ModeFourAfterLoadCountsTheBoard) {
  GameConf* conf = GameConf::lookup(4);
  struct Case {
    std::vector<int> keys;
    int first, second;
  };
  // Two of each obstacle kind are allowed, and 12 and 14 each count as two used. {13, 1} leaves 2
  // of the first kind and 2 - 1 = 1 of the second; {11, 11, 11} would give -1 but stops at 0.
  const Case cases[] = {{{12}, 0, 2}, {{11}, 1, 2}, {{12, 14}, 0, 0}, {{11, 11, 11}, 0, 2}, {{13, 1}, 2, 1}};
  for (const auto& c : cases) {
    mGrid g(4, 4);
    int col = 1;
    for (int k : c.keys) g.insertTile(conf->makeTile(1, col++, k));
    // A value other than -1 makes the reset by afterLoad visible.
    g.waitround = 7;
    conf->afterLoad(g);
    EXPECT_EQ(g.obstacle0, c.first);
    EXPECT_EQ(g.obstacle1, c.second);
    EXPECT_EQ(g.waitround, -1);
  }
}
