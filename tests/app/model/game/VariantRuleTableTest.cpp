/*
 * Pins the rule tables of modes 5 to 7 and 10 to 13, whose tiles merge or spawn by special rules.
 * Tables come from GameConf::lookup and are shared between tests; boards are built new, with put
 * placing the tiles a spawn rule has to react to. Nothing here seeds the random engine, so the
 * spawn tests check either what must hold for each draw or frequencies over thousands of draws
 * with a margin. Mode 13 is the one with an order of calls: its next tile is drawn first, then
 * previewed and spawned.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "TileListChecks.h"
#include "app/model/boards/gmutils.h"
#include "app/model/game/GameConf.h"
#include "engine/Random.h"

namespace {

using ruletabletest::countKey;

// A failed insert ends this helper but not the calling test, which goes on with the tile missing.
// The helper returns void because ASSERT_TRUE needs that.
void put(mGrid& g, const GameConf& conf, int x, int y, int key) { ASSERT_TRUE(g.insertTile(conf.makeTile(x, y, key))); }

}  // namespace

TEST(VariantRuleTables, TileListsKeepTheContract) {
  struct Case {
    int mode, rows, count;
    double scale;
    bool hasNormal;
  };
  // Modes 12 and 13 leave isNormalTile unset, so code working on any table has to test it before
  // calling it.
  const Case cases[] = {{5, 4, 12, 0.95, true},  {6, 4, 11, 1.0, true},  {7, 5, 11, 0.8, true},
                        {10, 4, 12, 0.95, true}, {11, 5, 11, 0.8, true}, {12, 5, 19, 0.8, false},
                        {13, 5, 20, 0.8, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    GameConf* conf = GameConf::lookup(c.mode);
    ASSERT_NE(conf, nullptr);
    ASSERT_NO_FATAL_FAILURE(ruletabletest::expectTileList(*conf, c.rows, c.scale, c.count, c.hasNormal));
  }
  EXPECT_EQ(static_cast<bool>(GameConf::lookup(7)->canMerge), true);
  EXPECT_EQ(static_cast<bool>(GameConf::lookup(13)->nextTile), true);
}

TEST(VariantRuleTables, PicturesByFolder) {
  struct Case {
    int mode, key;
    const char* image;
    const char* card;  // "" for none
  };
  // Picture and name card are looked up separately and may come from different folders: key 10 of
  // mode 12 shows "0/10" with its own card. Keys 11 to 19 of mode 12 borrow from folder 9 with 10
  // taken off, so 19 becomes "9/9".
  const Case cases[] = {
      {5, 11, "5/11", "5/namecard11"}, {7, 3, "7/3", "7/namecard3"},    {10, 12, "10/20", ""},
      {10, 4, "10/4", "10/namecard4"}, {12, 1, "12/1", "12/namecard1"}, {12, 10, "0/10", "12/namecard10"},
      {12, 5, "0/5", "0/namecard5"},   {12, 11, "9/1", "9/namecard1"},  {12, 19, "9/9", "9/namecard9"},
      {13, 1, "13/1", "13/namecard1"}, {13, 7, "1/7", "1/namecard7"},   {13, 20, "1/12", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << "/" << c.key);
    GameConf* conf = GameConf::lookup(c.mode);
    auto t = conf->makeTile(1, 1, c.key);
    EXPECT_EQ(conf->tileimage(*t), c.image);
    auto card = conf->nameimage(*t);
    // A missing card turns into an empty string here, which lets one comparison cover both kinds
    // of row.
    EXPECT_EQ(card.value_or(""), c.card);
  }
  // The extra parentheses keep the commas of the braced list from splitting the macro's arguments.
  EXPECT_EQ(GameConf::lookup(5)->spsheetpath(), (std::vector<std::string>{"spsheet/5", "spsheet/9"}));
  EXPECT_EQ(GameConf::lookup(13)->spsheetpath(), (std::vector<std::string>{"spsheet/1", "spsheet/9", "spsheet/13"}));
  EXPECT_EQ(GameConf::lookup(7)->cellimage({1, 1}), "long");
  EXPECT_EQ(GameConf::lookup(6)->cellimage({1, 1}), "levelui/gezi");
}

TEST(VariantRuleTables, TwoChainsMeetInTheJointTile) {
  for (int mode : {12, 13}) {
    SCOPED_TRACE(mode);
    GameConf* conf = GameConf::lookup(mode);
    // Keys 10 and 19 are the ends of the two chains. They merge with each other in either order,
    // and both name key 1 as the result.
    auto a = conf->makeTile(1, 1, 10), b = conf->makeTile(1, 2, 19);
    EXPECT_TRUE(mTile::canMerge(a.get(), b.get()));
    EXPECT_TRUE(mTile::canMerge(b.get(), a.get()));
    EXPECT_EQ(a->nextidx(), 1);
    EXPECT_EQ(b->nextidx(), 1);
    EXPECT_EQ(conf->makeTile(1, 1, 1)->score(), 2048);
    EXPECT_FALSE(conf->makeTile(1, 1, 1)->mergable());
    auto a2 = conf->makeTile(1, 1, 10);
    // Equal tiles do not merge at the end of a chain, because the partner of a 10 is 19; further
    // down, two 11s still make a 12.
    EXPECT_FALSE(mTile::canMerge(a.get(), a2.get()));
    auto s = conf->makeTile(1, 1, 11), s2 = conf->makeTile(1, 1, 11);
    EXPECT_TRUE(mTile::canMerge(s.get(), s2.get()));
    EXPECT_EQ(s->nextidx(), 12);
    EXPECT_EQ(s->score(), 2);
  }
  // Key 20 is mode 13's obstacle: it can be neither moved, merged nor deleted.
  auto ob = GameConf::lookup(13)->makeTile(1, 1, 20);
  EXPECT_FALSE(ob->movable());
  EXPECT_FALSE(ob->mergable());
  EXPECT_FALSE(ob->deletable());
}

TEST(VariantRuleTables, ModeFiveSpawnBalancesTheHalves) {
  GameConf* conf = GameConf::lookup(5);
  // Halves 11 and 12 merge into a 1 for nothing; like halves never merge.
  auto h1 = conf->makeTile(1, 1, 11), h2 = conf->makeTile(1, 2, 12), h1b = conf->makeTile(1, 3, 11);
  EXPECT_TRUE(mTile::canMerge(h1.get(), h2.get()));
  EXPECT_FALSE(mTile::canMerge(h1.get(), h1b.get()));
  EXPECT_EQ(h1->nextidx(), 1);
  EXPECT_EQ(conf->makeTile(1, 1, 1)->score(), 2);

  mGrid g(4, 4);
  // Three 11s against no 12 is a lead of three, which forces the missing half on each draw. The
  // second board has the same lead the other way round, 4 - 1 = 3, and forces an 11.
  put(g, *conf, 1, 1, 11);
  put(g, *conf, 1, 2, 11);
  put(g, *conf, 1, 3, 11);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(conf->newTile(4, 4, {&g, 0})->key(), 12);
  mGrid h(4, 4);
  for (int c = 1; c <= 4; ++c) put(h, *conf, 2, c, 12);
  put(h, *conf, 3, 1, 11);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(conf->newTile(4, 4, {&h, 0})->key(), 11);
  // Balanced: 15, 15 and 70 in a hundred.
  mGrid e(4, 4);
  std::map<int, int> seen;
  // Spawned tiles are not inserted, so the board stays balanced for all 4000 draws; 2800 of them
  // should be a 1.
  for (int i = 0; i < 4000; ++i) ++seen[conf->newTile(1, 1, {&e, 0})->key()];
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[1] / 4000.0, 0.70, 0.04);
  EXPECT_NEAR(seen[11] / 4000.0, 0.15, 0.03);
  // A half is not a normal tile, while the top of the number chain is.
  EXPECT_FALSE(conf->isNormalTile(*h1));
  EXPECT_TRUE(conf->isNormalTile(*conf->makeTile(1, 1, 10)));
}

TEST(VariantRuleTables, StartLayouts) {
  for (int round = 0; round < 20; ++round) {
    {
      mGrid g(4, 4);
      GameConf::lookup(5)->initialState(g);
      EXPECT_EQ(countKey(g, 11), 1);
      EXPECT_EQ(countKey(g, 12), 1);
      EXPECT_EQ(g.emptyCellCount(), 14);
    }
    {
      mGrid g(4, 4);
      GameConf::lookup(6)->initialState(g);
      EXPECT_EQ(g.emptyCellCount(), 12);
    }
    {
      mGrid g(4, 4);
      GameConf::lookup(10)->initialState(g);
      EXPECT_EQ(g.emptyCellCount(), 14);
      // At least one rather than one, which leaves room for the second starting tile to be a 12 as
      // well.
      EXPECT_GE(countKey(g, 12), 1);
    }
    {
      mGrid g(5, 5);
      GameConf::lookup(11)->initialState(g);
      EXPECT_EQ(g.emptyCellCount(), 0);
      // Mode 11 opens with a full board of 1s and 2s; a 3 appears only through spawning or
      // merging.
      EXPECT_EQ(countKey(g, 1) + countKey(g, 2), 25);
    }
    {
      mGrid g(5, 5);
      GameConf::lookup(12)->initialState(g);
      auto cells = g.serialize();
      // The size has to be asserted first, since the next line indexes the list. x is the row, so
      // the single 11 starts in row 4 or 5.
      ASSERT_EQ(cells.size(), 1u);
      EXPECT_GE(*cells[0].x, 4);
      EXPECT_EQ(countKey(g, 11), 1);
    }
    {
      mGrid g(5, 5);
      GameConf::lookup(13)->initialState(g);
      EXPECT_EQ(countKey(g, 2), 1);
      EXPECT_EQ(countKey(g, 11), 1);
    }
  }
  mGrid g(5, 5);
  // This opening is fixed rather than drawn, so one round is enough. Four tiles on 25 cells leave
  // 21 empty.
  GameConf::lookup(7)->initialState(g);
  EXPECT_EQ(g.getCellContent({2, 1})->key(), 1);
  EXPECT_EQ(g.getCellContent({3, 1})->key(), 2);
  EXPECT_EQ(g.getCellContent({4, 1})->key(), 1);
  EXPECT_EQ(g.getCellContent({1, 2})->key(), 1);
  EXPECT_EQ(g.emptyCellCount(), 21);
}

TEST(VariantRuleTables, ModeSevenGroupsAndProducts) {
  GameConf* conf = GameConf::lookup(7);
  struct Case {
    int key, n, product;  // 0: no product
  };
  // A group of two to four yields key + n - 1, so three 3s give a 5. Past the last key, 11, there
  // is no product: four 9s would need a 12. Five tiles do not follow the sum, as five 9s give a
  // 10.
  const Case cases[] = {{3, 2, 4},   {3, 3, 5},  {3, 4, 6},  {9, 3, 11}, {9, 4, 0},  {9, 5, 10},
                        {10, 2, 11}, {10, 3, 0}, {10, 4, 0}, {11, 2, 0}, {11, 3, 0}, {11, 4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " x" << c.n);
    auto t = conf->makeTile(1, 1, c.key);
    auto m = conf->getMerged(*t, c.n);
    if (c.product == 0) {
      EXPECT_FALSE(m.has_value());
    } else {
      ASSERT_TRUE(m.has_value());
      EXPECT_EQ(gmutils::key(*m), c.product);
    }
  }
  auto a = conf->makeTile(1, 1, 11), b = conf->makeTile(1, 2, 11);
  // Equal keys alone are not enough: two 11s stay apart because nothing lies above them.
  EXPECT_FALSE(conf->canMerge(*a, *b));
  auto c3 = conf->makeTile(1, 1, 3), d3 = conf->makeTile(1, 1, 3), e4 = conf->makeTile(1, 1, 4);
  EXPECT_TRUE(conf->canMerge(*c3, *d3));
  EXPECT_FALSE(conf->canMerge(*c3, *e4));
}

TEST(VariantRuleTables, ModeSevenSpawnFollowsTheBound) {
  GameConf* conf = GameConf::lookup(7);
  // Bounds 0, 1 and 2 share one distribution with two kinds of tile, a 1 coming up in 5 of 8
  // draws, about 1250 of 2000. The board pointer is null, so this spawn has to work from the bound
  // alone.
  for (int bound : {0, 1, 2}) {
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[conf->newTile(1, 1, {nullptr, bound})->key()];
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[1] / 2000.0, 5.0 / 8, 0.04);
  }
  std::map<int, int> seen;
  const int n = 12000;
  // With bound 5 half the draws are 1, a quarter are 2, and keys 3 to 5 share the last quarter:
  // 1/4 / 3 = 1/12 each, or about 1000 of 12000.
  for (int i = 0; i < n; ++i) ++seen[conf->newTile(1, 1, {nullptr, 5})->key()];
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_NEAR(seen[1] / double(n), 0.5, 0.03);
  EXPECT_NEAR(seen[2] / double(n), 0.25, 0.03);
  for (int k = 3; k <= 5; ++k) EXPECT_NEAR(seen[k] / double(n), 1.0 / 12, 0.015);
}

TEST(VariantRuleTables, ModeTenAndElevenSpawns) {
  std::map<int, int> ten;
  for (int i = 0; i < 3000; ++i) ++ten[GameConf::lookup(10)->newTile(1, 1, {})->key()];
  EXPECT_EQ(ten.size(), 3u);
  // The special tile 12 takes a third of the spawns. It can't be deleted and does not count as
  // normal.
  EXPECT_NEAR(ten[12] / 3000.0, 1.0 / 3, 0.04);
  EXPECT_FALSE(GameConf::lookup(10)->makeTile(1, 1, 12)->deletable());
  EXPECT_FALSE(GameConf::lookup(10)->isNormalTile(*GameConf::lookup(10)->makeTile(1, 1, 12)));

  std::map<int, int> eleven;
  const int n = 8000;
  for (int i = 0; i < n; ++i) ++eleven[GameConf::lookup(11)->newTile(1, 1, {})->key()];
  EXPECT_EQ(eleven.size(), 3u);
  // Key 3 is the likeliest, with about 3000 of 8000 draws against 2500 for key 1.
  EXPECT_NEAR(eleven[3] / double(n), 6.0 / 16, 0.03);
  EXPECT_NEAR(eleven[1] / double(n), 5.0 / 16, 0.03);
}

TEST(VariantRuleTables, ModeTwelveSpawnBands) {
  GameConf* conf = GameConf::lookup(12);
  for (int i = 0; i < 300; ++i) {
    mGrid g(5, 5);
    // The position passed in is ignored: mode 12 picks its own cell and returns it in the tile. On
    // an empty board a 2 goes to rows 1 and 2 and the other kind to rows 4 and 5, leaving row 3
    // free.
    auto t = conf->newTile(0, 0, {&g, 0});
    ASSERT_TRUE(t);
    if (t->key() == 2)
      EXPECT_LE(t->x, 2);
    else
      EXPECT_GE(t->x, 4);
  }
  // Rows 4 and 5 full: an 11 lands anywhere free, row 3 included; a 2 still in rows 1 and 2.
  mGrid g(5, 5);
  // The 5s only occupy cells. With its own band full, an 11 falls back to any free cell, while a 2
  // keeps to its band because that still has room.
  for (int r = 4; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c) put(g, *conf, r, c, 5);
  std::set<int> rowsOf11;
  for (int i = 0; i < 400; ++i) {
    auto t = conf->newTile(0, 0, {&g, 0});
    ASSERT_TRUE(t);
    if (t->key() == 11)
      rowsOf11.insert(t->x);
    else
      EXPECT_LE(t->x, 2);
  }
  EXPECT_TRUE(rowsOf11.count(3));
  EXPECT_FALSE(rowsOf11.count(4));
  // A full board gives nothing.
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 5; ++c) put(g, *conf, r, c, 5);
  // Callers must expect a null tile here once no cell is free.
  EXPECT_EQ(conf->newTile(0, 0, {&g, 0}), nullptr);
}

TEST(VariantRuleTables, ModeThirteenPreviewIsTheNextSpawn) {
  GameConf* conf = GameConf::lookup(13);
  std::set<int> seen;
  for (int i = 0; i < 100; ++i) {
    // Only this call draws a new key. nextTile and newTile both read the drawn one without using
    // it up, so leaving this out would repeat the same tile.
    conf->genNextTileIdx();
    const int preview = conf->nextTile(3, 3)->key();
    seen.insert(preview);
    mGrid g(5, 5);
    auto spawned = conf->newTile(2, 4, {&g, 0});
    EXPECT_EQ(spawned->key(), preview);
    // The preview was made for cell 3,3, but the spawned tile takes the position given to newTile;
    // only the key carries over.
    EXPECT_EQ(spawned->position(), (CellPoint{2, 4}));
    // Asking again draws nothing.
    EXPECT_EQ(conf->newTile(1, 1, {&g, 0})->key(), preview);
  }
  // A hundred draws have to show both kinds, which rules out a preview stuck on one key.
  EXPECT_EQ(seen, (std::set<int>{2, 11}));
}
