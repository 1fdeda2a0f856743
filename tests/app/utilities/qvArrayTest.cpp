/*
 * Checks the list helpers and the small utilities on literal inputs. Some list helpers change the
 * list they are given, such as remove, append and unique, while others leave it alone and return a
 * new one, and the cases pin down which is which. Positions count from 1, both as arguments and in
 * callbacks. Random helpers are seeded first and then judged by properties that do not depend on
 * the draw, such as size, order and membership.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/utilities/qvArray.h"
#include "app/utilities/qvUtils.h"
#include "engine/Random.h"

namespace {

using V = std::vector<int>;

TEST(QvArrayTest, AbsentListsGiveEmptyResults) {
  // The typed null pointer stands for an absent list and still tells the templates the element
  // type.
  const V* none = nullptr;
  EXPECT_EQ(qv::array::size(none), 0);
  EXPECT_TRUE(qv::array::filter(none, [](int, int) { return true; }).empty());
  EXPECT_TRUE(qv::array::todict(none, [](int v, int i) { return std::make_pair(i, v); }).empty());
  int calls = 0;
  qv::array::walk(none, [&](int, int) { ++calls; });
  EXPECT_EQ(calls, 0);
  // Here an absent list gives no value, which differs from the empty list that a present list
  // gives when zero elements are asked for.
  EXPECT_FALSE(qv::array::randompick(none, 2).has_value());
}

TEST(QvArrayTest, RemoveFirstOrAll) {
  struct Case {
    V list;
    bool all;
    int removed;
    V after;
  };
  const std::vector<Case> cases = {
      {{7, 1, 7, 2, 7}, false, 1, {1, 7, 2, 7}},
      {{7, 1, 7, 2, 7}, true, 3, {1, 2}},
      {{7, 7, 7}, true, 3, {}},
      {{1, 2}, true, 0, {1, 2}},
  };
  // Each case is copied because remove edits the list in place and the table is const.
  for (auto c : cases) {
    EXPECT_EQ(qv::array::remove(
                  c.list, [](int v) { return v == 7; }, c.all),
              c.removed);
    EXPECT_EQ(c.list, c.after);
  }
}

TEST(QvArrayTest, PositionsCountFromOne) {
  V list{10, 20, 30};
  // Starting from true shows that a refused position really writes false into the flag.
  bool ok = true;
  qv::array::removeAt(list, 0, &ok);
  EXPECT_FALSE(ok);
  qv::array::removeAt(list, 4, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(list, (V{10, 20, 30}));
  qv::array::removeAt(list, 1, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(list, (V{20, 30}));

  // The callback sees 5 at position 1 and 8 at position 4, so the even positions hold 6 and 8.
  EXPECT_EQ(qv::array::filter(V{5, 6, 7, 8}, [](int, int pos) { return pos % 2 == 0; }), (V{6, 8}));
  std::vector<int> positions;
  // The last argument walks from the end, but each position still counts from the front.
  qv::array::walk(
      V{5, 6, 7}, [&](int, int pos) { positions.push_back(pos); }, true);
  EXPECT_EQ(positions, (V{3, 2, 1}));

  struct Sub {
    int from, to;
    V out;
  };
  // Both ends are included. An end beyond the list is cut to its length, so 2..9 of four elements
  // gives 2, 3, 4, and a start after the end gives an empty list.
  for (const auto& s : std::vector<Sub>{{2, 3, {2, 3}}, {2, 9, {2, 3, 4}}, {3, 2, {}}, {1, 1, {1}}})
    EXPECT_EQ(qv::array::subarray(V{1, 2, 3, 4}, s.from, s.to), s.out) << s.from << ".." << s.to;
}

TEST(QvArrayTest, CopiesAndInPlaceOperations) {
  V a{1, 2};
  V b{3};
  // Comparing addresses proves that append returns its first argument itself and not a copy.
  EXPECT_EQ(&qv::array::append(a, b), &a);
  EXPECT_EQ(a, (V{1, 2, 3}));
  EXPECT_EQ(qv::array::reverse(a), (V{3, 2, 1}));
  EXPECT_EQ(qv::array::clone(a), a);
  EXPECT_EQ(qv::array::substract(V{1, 2, 3, 2}, V{2}), (V{1, 3}));
  V u{3, 1, 3, 2, 3};
  // unique sorts the list in place and keeps the duplicates; the distinct values come back as
  // pairs of value and count, so three 3s give {3, 3}.
  auto counts = qv::array::unique(u);
  EXPECT_EQ(u, (V{1, 2, 3, 3, 3}));
  EXPECT_EQ(counts, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 3}}));
  auto dict = qv::array::todict(V{1, 2, 1}, [](int v, int pos) { return std::make_pair(v, pos); });
  EXPECT_EQ(dict.at(1), 3);  // a later pair overwrites
}

TEST(QvArrayTest, RandomChoices) {
  engine::random::seed(5);
  V list{1, 2, 3, 4, 5, 6};
  V shuffled = qv::array::shuffle(list);
  EXPECT_EQ(list, (V{1, 2, 3, 4, 5, 6}));
  // Sorting a copy back to the original shows that shuffling neither lost nor repeated an element.
  // The shuffled order itself is not checked, since a shuffle may leave the list as it was.
  V sorted = shuffled;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, list);

  // Asking for 10 of 6 elements gives the whole list in its own order.
  EXPECT_EQ(qv::array::randompick(list, 10), list);
  EXPECT_TRUE(qv::array::randompick(list, 0).empty());
  V three = qv::array::randompick(list, 3);
  EXPECT_EQ(three.size(), 3u);
  EXPECT_TRUE(std::is_sorted(three.begin(), three.end()));  // kept in list order

  V empty;
  EXPECT_FALSE(qv::array::randomPickOne(empty, true).has_value());
  V one{42};
  EXPECT_EQ(qv::array::randomPickOne(one, true), 42);
  EXPECT_TRUE(one.empty());
  V many{1, 2, 3};
  auto picked = qv::array::randomPickOne(many, true);
  ASSERT_TRUE(picked.has_value());
  EXPECT_EQ(many.size(), 2u);
  // The values are distinct, so a count of zero proves that the element removed is the one
  // returned.
  EXPECT_EQ(std::count(many.begin(), many.end(), *picked), 0);
}

TEST(QvUtilsTest, SmallUtilities) {
  // Zero is a value and reads as true; only false and an absent value read as false.
  EXPECT_EQ(qv::utils::bool2str(0), "true");
  EXPECT_EQ(qv::utils::bool2str(false), "false");
  EXPECT_EQ(qv::utils::bool2str(std::optional<int>()), "false");
  // An absent second argument leaves the first one standing.
  EXPECT_EQ(qv::utils::setIfTrue(false, std::optional<bool>()), false);
  EXPECT_EQ(qv::utils::setIfTrue(false, true), true);
  // Only the value true counts: numbers, texts and records do not.
  EXPECT_EQ(qv::utils::setIfTrue(false, 1), false);
  EXPECT_EQ(qv::utils::setIfTrue(false, 2.5), false);
  EXPECT_EQ(qv::utils::setIfTrue(false, "true"), false);
  EXPECT_EQ(qv::utils::setIfTrue(false, nlohmann::json(1)), false);
  EXPECT_EQ(qv::utils::setIfTrue(false, nlohmann::json(true)), true);
  // The order of the pair matters: the same two numbers swapped give 13 and 10.
  EXPECT_EQ(qv::utils::unique2(3, 1), 13);
  EXPECT_EQ(qv::utils::unique2(1, 3), 10);
  EXPECT_EQ(qv::utils::accum(std::nullopt), 1);
  EXPECT_EQ(qv::utils::accum(4), 5);
  EXPECT_EQ(qv::utils::cdata("x"), "<![CDATA[x]]>");
  EXPECT_EQ(qv::utils::y3(true, 1, 2), 1);
  EXPECT_EQ(qv::utils::nonce().size(), 30u);
  // The step is added before the value is returned, so a start of 5 with step 2 gives 7 first.
  auto counter = qv::utils::autoIncCounter(5, 2);
  EXPECT_EQ(counter(), 7);
  EXPECT_EQ(counter(), 9);
  int computed = 0;
  auto memo = qv::utils::memoize<int, int>([&](const int& k) -> std::optional<int> {
    ++computed;
    if (k < 0) return std::nullopt;
    return k * 2;
  });
  EXPECT_EQ(memo(4), 8);
  EXPECT_EQ(memo(4), 8);
  EXPECT_FALSE(memo(-1).has_value());
  EXPECT_FALSE(memo(-1).has_value());
  // The key 4 is computed once and then remembered, while -1 is computed on both calls: 1 + 2 = 3.
  EXPECT_EQ(computed, 3);  // no value is not stored
}

TEST(QvUtilsTest, OutcomeAndPseudoRandom) {
  engine::random::seed(9);
  for (int i = 0; i < 200; ++i) {
    EXPECT_FALSE(qv::utils::outcome(0));
    EXPECT_TRUE(qv::utils::outcome(100));
    // The third argument is excluded from the range, leaving 1 and 3. The range 1..1 without 1 has
    // nothing left, hence no value after the loop.
    auto r = qv::utils::pseudoRandom(1, 3, 2);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(*r == 1 || *r == 3);
  }
  EXPECT_FALSE(qv::utils::pseudoRandom(1, 1, 1).has_value());
}

}  // namespace
