/*
 * Checks the text form of a tile value, three flag digits followed by a decimal 32-bit word, and
 * the tile object built on top of it. The first tests go through the free functions: set packs the
 * fields, the readers take them out again, and wellFormed and word deal with texts that set would
 * not write. The later tests put such texts into mTile objects and follow them through merge
 * checks, clone, serialize and unserialize. A small derived tile shows which answers come from
 * virtual methods and which survive a clone.
 */
#include <gtest/gtest.h>

#include "app/model/boards/gmutils.h"
#include "app/model/boards/mTile.h"

using namespace gmutils;

namespace {

struct PackCase {
  // The flags become the first three characters in this order, 1 for on and 0 for off.
  bool mv, mg, rm;
  int img, key, partner, next, score;
  const char* text;
};

}  // namespace

TEST(TileType, PacksToTheStoredTextAndReadsBack) {
  // Going up from bit 0, img, key, partner and next take five bits apiece and score takes the top
  // twelve. The first row gives 1 + 1*32 + 1*1024 + 2*32768 + 2*1048576 = 2163745, written after
  // the flags 111.
  const PackCase cases[] = {
      {MvO, MgO, RmO, 1, 1, 1, 2, 2, "1112163745"},       {MvO, MgX, RmO, 11, 11, 11, 0, 2048, "101-2147472021"},
      {MvO, MgO, RmO, 0, 0, 0, 0, 2047, "1112146435072"}, {MvX, MgX, RmX, 31, 31, 31, 31, 4095, "000-1"},
      {MvX, MgO, RmX, 0, 12, 12, 13, 0, "010438656"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string s = set(c.mv, c.mg, c.rm, c.img, c.key, c.partner, c.next, c.score);
    EXPECT_EQ(s, c.text);
    EXPECT_EQ(movable(s), c.mv);
    EXPECT_EQ(mergable(s), c.mg);
    EXPECT_EQ(deletable(s), c.rm);
    EXPECT_EQ(imgname(s), c.img);
    EXPECT_EQ(key(s), c.key);
    EXPECT_EQ(mergewith(s), c.partner);
    EXPECT_EQ(nextidx(s), c.next);
    EXPECT_EQ(score(s), c.score);
    EXPECT_TRUE(wellFormed(s));
  }
  // 2047 keeps the word positive; 2048 turns it negative.
  EXPECT_NE(set(MvO, MgO, RmO, 0, 0, 0, 0, 2047)[3], '-');
  // Score starts at bit 20, so 2048 lands on bit 31, the sign bit, and the fourth character
  // becomes a minus.
  EXPECT_EQ(set(MvO, MgO, RmO, 0, 0, 0, 0, 2048)[3], '-');
}

// Texts that are not well formed still read as the number that stands after
// the flags: digits up to the first other character, 0 when there are none
// or when the number does not fit in 64 bits, and a wider number cut to 32.
TEST(TileType, WordOfOddTextsReadsTheLeadingNumber) {
  const struct {
    const char* text;
    // Unsigned, so a cut or negative number has one defined result: 9999999999 leaves 1410065407
    // and -5 becomes 4294967291.
    std::uint32_t word;
  } cases[] = {
      {"111", 0u},
      {"111x", 0u},
      {"111-", 0u},
      {"111+5", 0u},
      {"1112163745abc", 2163745u},
      {"111-5", static_cast<std::uint32_t>(-5)},
      {"1119999999999", static_cast<std::uint32_t>(9999999999LL)},
      {"111999999999999999", static_cast<std::uint32_t>(999999999999999LL)},
      {"111-999999999999999999", static_cast<std::uint32_t>(-999999999999999999LL)},
      {"1119223372036854775807", static_cast<std::uint32_t>(9223372036854775807LL)},
      {"1119223372036854775808", 0u},
      {"11199999999999999999999999", 0u},
  };
  for (const auto& c : cases) EXPECT_EQ(word(c.text), c.word) << c.text;
}

TEST(TileType, WellFormedRefusesBrokenTexts) {
  // Refused here are a missing number, a stray character, a flag other than 0 or 1, a plus sign, a
  // leading zero, a negative zero and numbers too wide for 32 bits.
  for (const char* bad :
       {"", "111", "1112x", "2112163745", "111+5", "11105", "111-0", "1119999999999", "11121637450000"})
    EXPECT_FALSE(wellFormed(bad)) << bad;
  EXPECT_TRUE(wellFormed("1110"));
}

TEST(Tile, MergeTestsCompareKeysCrosswiseAndOnlyTheStandingMark) {
  // Two separate objects with equal values, so marking one as merged leaves the other untouched.
  auto two = [] { return mTile::create(1, 1, set(MvO, MgO, RmO, 1, 1, 1, 2, 2)); };
  auto a = two(), b = two();
  EXPECT_TRUE(mTile::canMerge(a.get(), b.get()));
  a->mergedFrom = true;
  EXPECT_FALSE(mTile::canMerge(a.get(), b.get()));
  // Only the first argument's mark blocks canMerge, so the order of the arguments matters;
  // canTrulyMerge ignores the mark.
  EXPECT_TRUE(mTile::canMerge(b.get(), a.get()));
  EXPECT_TRUE(mTile::canTrulyMerge(*a, *b));
  EXPECT_FALSE(mTile::canMerge(nullptr, b.get()));

  // Two kinds that name each other merge in either order.
  auto k10 = mTile::create(1, 1, set(MvO, MgO, RmO, 10, 10, 19, 1, 0));
  auto k19 = mTile::create(1, 2, set(MvO, MgO, RmO, 19, 19, 10, 1, 0));
  EXPECT_TRUE(mTile::canMerge(k10.get(), k19.get()));
  EXPECT_TRUE(mTile::canMerge(k19.get(), k10.get()));
  // Key 10 names 19 as its partner, so two tiles of key 10 do not fit.
  EXPECT_FALSE(mTile::canMerge(k10.get(), k10.get()));
  // A kind partnered to itself fits only its own kind; not mergeable never fits.
  auto top = mTile::create(1, 1, set(MvO, MgX, RmO, 11, 11, 11, 0, 2048));
  // Key and partner are both 11 and would match; the cleared merge flag alone refuses it.
  EXPECT_FALSE(mTile::canTrulyMerge(*top, *top));
  EXPECT_FALSE(mTile::canMerge(a.get(), k10.get()));
}

TEST(Tile, ReadersDescCloneAndRecords) {
  auto t = mTile::create(2, 3, "101-2147472021");
  EXPECT_EQ(t->score(), 2048);
  EXPECT_EQ(t->key(), 11);
  EXPECT_FALSE(t->mergable());
  EXPECT_TRUE(t->movable());
  EXPECT_TRUE(t->deletable());
  EXPECT_EQ(t->oftype(), "mTile");
  EXPECT_EQ(t->desc(), "x[2]y[3]mo[1]mg[0]rm[1]nidx[ 0]s[2048]id[11]img[11]mgid[11]mergedFrom[0]");
  EXPECT_TRUE(t->positionEquals({2, 3}));
  t->setPosition({4, 1});
  EXPECT_EQ(t->position(), (CellPoint{4, 1}));

  t->setUserdata(std::make_shared<nlohmann::json>(nlohmann::json{{"life", 5}}));
  t->combo = 3;
  auto c = t->clone();
  EXPECT_NE(c.get(), t.get());
  EXPECT_NE(c->uid(), t->uid());
  EXPECT_EQ(c->value(), t->value());
  EXPECT_EQ(c->combo, 3);
  EXPECT_EQ(c->userdata().get(), t->userdata().get());  // shared, not copied

  TileRecord r = t->serialize();
  EXPECT_EQ(r.userdata.get(), t->userdata().get());
  // The mergedFrom entry is left out while the mark is unset and appears once it is set.
  EXPECT_EQ(r.toJson(), (nlohmann::json{{"x", 4}, {"y", 1}, {"value", "101-2147472021"}, {"userdata", {{"life", 5}}}}));
  t->mergedFrom = true;
  EXPECT_EQ(t->serialize().toJson()["mergedFrom"], true);

  // unserialize: x, y and value must all be present.
  auto u = mTile::create(0, 0, "1110");
  EXPECT_TRUE(u->unserialize(TileRecord::fromJson({{"x", 1}, {"y", 2}, {"value", "1112163745"}})));
  EXPECT_EQ(u->key(), 1);
  EXPECT_FALSE(u->mergedFrom.has_value());
  EXPECT_FALSE(u->unserialize(TileRecord::fromJson({{"x", 1}, {"y", 2}})));
  // An x stored as text counts as absent; it is not converted to a number.
  EXPECT_FALSE(u->unserialize(TileRecord::fromJson({{"x", "1"}, {"y", 2}, {"value", "1112163745"}})));
  EXPECT_FALSE(u->unserialize(TileRecord::fromJson(nlohmann::json::array())));
}

namespace {
// A derived tile with an obstacle's answers.
class Rock : public mTile {
 public:
  using mTile::mTile;
  std::string_view oftype() const override { return "Rock"; }
  bool isObstacle() const override { return true; }

 protected:
  bool isMovable() const override { return true; }
};
}  // namespace

TEST(Tile, CloneOfADerivedTileIsPlainAndPinningWins) {
  // All three flags are off, so the true from movable below comes from the isMovable override,
  // until pinning overrules it.
  auto rock = std::make_shared<Rock>(1, 1, set(MvX, MgX, RmX, 20, 20, 0, 0, 0));
  rock->setUserdata(std::make_shared<nlohmann::json>(nlohmann::json{{"life", 2}}));
  EXPECT_TRUE(rock->movable());
  rock->setPinned(true);
  EXPECT_FALSE(rock->movable());
  auto c = rock->clone();
  EXPECT_EQ(c->oftype(), "mTile");
  EXPECT_FALSE(c->isObstacle());
  EXPECT_EQ(c->userdata().get(), rock->userdata().get());
}
