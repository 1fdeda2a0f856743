/*
 * Checks small math, map and text helpers. Where the input settles the answer, the exact result is
 * compared; the random helpers run on a fixed seed and are checked by range, rough balance or
 * shape, and once by repeating a seed to get the same identifier.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "app/utilities/qvExtensions.h"
#include "engine/Random.h"

namespace {

TEST(QvMathTest, MinAndRandomHelpers) {
  EXPECT_EQ(qv::math::min(2, 1), 1);
  EXPECT_EQ(qv::math::min(1, 2), 1);
  // The expected factor has eight decimals, and the comparison is tight enough that a factor with
  // more digits would fail.
  EXPECT_DOUBLE_EQ(qv::math::rad2deg(1.0), 57.29577951);
  engine::random::seed(7);
  int heads = 0;
  for (int i = 0; i < 1000; ++i) {
    double r = qv::math::realrandom(2.0, 4.0);
    EXPECT_GE(r, 2.0);
    EXPECT_LT(r, 4.0);
    heads += qv::math::randomboolean() ? 1 : 0;
  }
  // About 500 heads are expected of 1000 tosses, and the wide band leaves room for chance.
  EXPECT_GT(heads, 400);
  EXPECT_LT(heads, 600);
}

TEST(QvTableTest, GetFindsStoredFalseAndAccumStartsFromZero) {
  std::map<std::string, bool> flags{{"off", false}};
  // The stored false must win over the default true, so the lookup has to go by the key's presence
  // and not by the value.
  EXPECT_FALSE(qv::table::get(flags, std::string("off"), true));
  EXPECT_TRUE(qv::table::get(flags, std::string("missing"), true));
  std::map<std::string, int> counts;
  // A missing key counts as 0, so the two calls give 0 + 3 - 1 = 2.
  qv::table::accum(counts, std::string("a"), 3);
  qv::table::accum(counts, std::string("a"), -1);
  EXPECT_EQ(counts["a"], 2);
  EXPECT_TRUE(qv::table::valuesContain(counts, 2));
  EXPECT_FALSE(qv::table::valuesContain(counts, 3));
}

TEST(QvTextTest, PrefixSuffixAndEmpty) {
  EXPECT_TRUE(qv::text::beginwith("sGameHedao10Lg", "sGameHedao10"));
  EXPECT_FALSE(qv::text::beginwith("sGame", "sGameHuanghou"));
  EXPECT_TRUE(qv::text::endwith("sMainEasy2", "Easy2"));
  // "Easy" occurs in the text but is followed by the 2, so it is no suffix.
  EXPECT_FALSE(qv::text::endwith("sMainEasy2", "Easy"));
  EXPECT_TRUE(qv::text::nullOrEmpty(static_cast<const std::string*>(nullptr)));
  EXPECT_TRUE(qv::text::nullOrEmpty(""));
  EXPECT_FALSE(qv::text::nullOrEmpty("a"));
}

TEST(QvTextTest, RandIdentifierShape) {
  engine::random::seed(11);
  bool sawUpper = false, sawDigit = false;
  for (int round = 0; round < 50; ++round) {
    std::string id = qv::text::randIdentifier(30);
    ASSERT_EQ(id.size(), 30u);
    // The character functions are undefined for negative values, hence the cast to unsigned char.
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(id[0]))) << id;
    for (char c : id.substr(1)) {
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
      sawUpper |= std::isupper(static_cast<unsigned char>(c)) != 0;
      sawDigit |= std::isdigit(static_cast<unsigned char>(c)) != 0;
    }
  }
  // 50 rounds check 29 characters each, 1450 in all, so both kinds are expected to turn up.
  EXPECT_TRUE(sawUpper);
  EXPECT_TRUE(sawDigit);
  EXPECT_EQ(qv::text::randIdentifier().size(), 8u);
  EXPECT_EQ(qv::text::randIdentifier(0), "");
  // The same seed gives the same identifier.
  engine::random::seed(3);
  std::string a = qv::text::randIdentifier(12);
  engine::random::seed(3);
  EXPECT_EQ(qv::text::randIdentifier(12), a);
}

}  // namespace
