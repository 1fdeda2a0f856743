// The in-level dialogs' rules without nodes: the replay lottery's draw, the
// palace guide's texts, the god killer's gold, the ending's columns and the
// kill confirmation's message.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/configs/ConfRows.h"
#include "app/model/rules/gameHelpTexts.h"
#include "app/model/rules/godKillerRules.h"
#include "app/model/rules/lotteryDraw.h"
#include "app/views/layers/uiEndingInfo.h"
#include "app/views/layers/uiKillGodTip.h"

namespace {

using nlohmann::json;

// Checks pure functions against tables of inputs and expected results, so no scene, player or
// renderer is set up. For the lottery, maxKey reduces a board's keys to the highest ordinary one,
// and draw turns that key, the top key T and a random r into the drawn key, asking a passed-in
// function for any uniform pick. The other tests look up help lines by a JSON key, add up the gold
// for drawn tiles, and compare strings built for the ending and the kill tip. No test depends on
// another.
TEST(LotteryDraw, TheLargestKeyIgnoresSpecialTilesAndAnEmptyBoardCountsTheTop) {
  struct Case {
    std::vector<int> keys;
    int total, expected;
  } cases[] = {
      {{1, 1, 1}, 10, 1}, {{3, 7, 2}, 10, 7}, {{10, 4}, 10, 10}, {{12, 11}, 10, 10},  // specials only: T
      {{}, 9, 9},         {{12, 5}, 10, 5},   {{9, 10}, 9, 9},
  };
  // Keys above T are skipped before the maximum is taken, and T is the answer when none remain:
  // with T = 10, {12, 5} gives 5 and {12, 11} gives 10.
  for (const auto& c : cases) EXPECT_EQ(lotteryDraw::maxKey(c.keys, c.total), c.expected) << c.total;
}

// Every r from 0 to 99, with the uniform pick at both ends of its range:
// the share of each key and that no key above the board's highest (nor
// outside 1..T) ever comes.
TEST(LotteryDraw, EveryRandomValueOfTheDrawForAFewBoards) {
  // m is the board's highest key and t the top key T. The counts in byR add up to 100, one for
  // each r, so a changed threshold shows up as a shifted share.
  struct Case {
    int m, t;
    std::map<int, int> byR;  // key -> how many r give it with the low pick
  } cases[] = {
      {10, 10, {{10, 2}, {9, 3}, {1, 10}, {2, 85}}},  // the top on the board
      {9, 10, {{9, 5}, {1, 10}, {2, 85}}},            // T - 1 the highest
      {6, 10, {{1, 15}, {2, 85}}},                    // lower highest
      {1, 10, {{1, 100}}},                            // only key 1
      {9, 9, {{9, 2}, {8, 3}, {1, 10}, {2, 85}}},     // modes 4 and 9
      {3, 3, {{3, 2}, {2, 3}, {1, 95}}},              // the tutorial's 3: rule 4 is empty
  };
  // With M = T = 10, two values of r give 10, three give 9, ten give 1 and the other 85 go to the
  // uniform pick. A rule whose key is too high passes its share on: M = 9 turns the 2 and 3 into
  // five 9s, and M = 6 sends all five to key 1, making 15.
  for (const auto& c : cases) {
    std::map<int, int> low, high;
    for (int r = 0; r < 100; ++r) {
      // The picker is injected, so the two ends of the range are reached without a random
      // generator; draw hands it the inclusive bounds.
      const int kl = lotteryDraw::draw(c.m, c.t, r, [](int lo, int) { return lo; });
      const int kh = lotteryDraw::draw(c.m, c.t, r, [](int, int hi) { return hi; });
      ++low[kl];
      ++high[kh];
      for (int k : {kl, kh}) {
        EXPECT_GE(k, 1);
        EXPECT_LE(k, c.t);
        // Boards whose highest key is T - 1 or T are left out, because there the rare high keys
        // may be drawn and only the bound T applies.
        if (c.m < c.t - 1) {
          EXPECT_LE(k, c.m) << "never above the board's highest";
        }
      }
      // Rule 4's range is 2..min(M, T-2).
      if (r >= 15 && c.m >= 2 && c.t >= 4) {
        // M = 10 with T = 10 gives 8, while M = 6 gives 6. For M = 1 or T = 3 the range would end
        // below 2, so the guard skips them; those draws fall back to key 1.
        EXPECT_EQ(kh, std::min(c.m, c.t - 2));
      }
    }
    EXPECT_EQ(low, c.byR) << "M=" << c.m << " T=" << c.t;
  }
}

// With M = 6 and T = 10, r = 50 lands in the uniform range 2 to 6, so a pick of 99 is cut to 6 and
// one of -3 is raised to 2.
TEST(LotteryDraw, APickOutsideItsRangeIsKeptInside) {
  EXPECT_EQ(lotteryDraw::draw(6, 10, 50, [](int, int) { return 99; }), 6);
  EXPECT_EQ(lotteryDraw::draw(6, 10, 50, [](int, int) { return -3; }), 2);
}

TEST(GameHelpTexts, EveryKeyHasItsLinesAndSharedKeysShareThem) {
  // The number of lines expected for each key, blank lines included. Adding or removing a line in
  // the texts means changing its count here.
  const std::map<std::string, std::size_t> counts = {{"0", 7},
                                                     {"1", 5},
                                                     {"2", 7},
                                                     {"3", 6},
                                                     {"4", 8},
                                                     {"7", 7},
                                                     {"9", 9},
                                                     {"10", 5},
                                                     {"11", 7},
                                                     {"12", 8},
                                                     {"lg", 8},
                                                     {"lgrank", 7},
                                                     {"wkrankNormal", 12},
                                                     {"wkrankSkill", 11},
                                                     {"rank", 12},
                                                     {"godness", 4},
                                                     {"xiaogongju", 4},
                                                     {"rankWkNormal", 2},
                                                     {"rankWkSkill", 6}};
  for (const auto& [key, n] : counts) {
    const auto t = gameHelpTexts::lines(json(key));
    EXPECT_FALSE(t.general) << key;
    EXPECT_EQ(t.lines.size(), n) << key;
  }
  // Numbers and strings name the same entries, so 7 and "7" must agree; 14 shares the lines of 0,
  // and 13 those of 12.
  EXPECT_EQ(gameHelpTexts::lines(json(14)).lines, gameHelpTexts::lines(json(0)).lines);
  EXPECT_EQ(gameHelpTexts::lines(json(13)).lines, gameHelpTexts::lines(json(12)).lines);
  EXPECT_EQ(gameHelpTexts::lines(json(7)).lines, gameHelpTexts::lines(json("7")).lines);
  // The speaker lines end with a colon; the empty lines are kept.
  EXPECT_EQ(gameHelpTexts::lines(json(4)).lines[3], "");
  EXPECT_EQ(gameHelpTexts::lines(json(0)).lines[5], "若棠对你说：");
}

TEST(GameHelpTexts, AKeyWithoutLinesFallsBackToTheGeneralText) {
  // Covers numbers and a string that have no entry, then null, an array and a fraction, which
  // cannot name one. None may throw, and each sets the general flag.
  for (const json& key : {json(5), json(6), json("nokey"), json(), json::array(), json(2.5)}) {
    const auto t = gameHelpTexts::lines(key);
    EXPECT_TRUE(t.general) << key.dump();
    EXPECT_EQ(t.lines, gameHelpTexts::kGeneral);
  }
  EXPECT_EQ(gameHelpTexts::keyOf(json(12)), "12");
  EXPECT_EQ(gameHelpTexts::keyOf(json(true)), "");
}

// The limit is strict: four fifths of 620 is 496, so a row exactly 496 wide no longer fits.
TEST(GameHelpTexts, ARowFitsWhenNarrowerThanFourFifthsOfThePanel) {
  EXPECT_TRUE(gameHelpTexts::fits(100, 620));
  EXPECT_FALSE(gameHelpTexts::fits(496, 620));
  EXPECT_FALSE(gameHelpTexts::fits(800, 620));
}

// A mode without a god key gives nullopt rather than a number, so callers must test the result
// before using it. Modes 4 and 5 are the two that give 10.
TEST(GodKillerRules, TheGodKeyOfEveryMode) {
  const std::map<int, std::optional<int>> keys = {{0, 11},
                                                  {1, 11},
                                                  {2, 11},
                                                  {3, 11},
                                                  {4, 10},
                                                  {5, 10},
                                                  {6, 11},
                                                  {7, 11},
                                                  {9, std::nullopt},
                                                  {10, 11},
                                                  {11, 11},
                                                  {12, std::nullopt},
                                                  {13, std::nullopt},
                                                  {14, std::nullopt}};
  for (const auto& [mode, key] : keys) EXPECT_EQ(godKillerRules::godKey(mode), key) << mode;
}

// The index in drawn selects the amount, not the count of tiles drawn so far: {true, false, true}
// pays 20 + 45 = 65, not 20 + 30.
TEST(GodKillerRules, TilesArePaidByTheirPlaceAndAnUndrawnOneKeepsItsPlace) {
  const GodkillerConf row(json{{"id", 101011000}, {"gamemode", 0}, {"god1", 20}, {"god2", 30}, {"god3", 45}});
  struct Case {
    std::vector<bool> drawn;
    long long total;
  } cases[] = {
      {{}, 0}, {{true}, 20}, {{true, true}, 50}, {{false, true}, 30}, {{true, false, true}, 65}, {{false, false}, 0}};
  for (const auto& c : cases) EXPECT_EQ(godKillerRules::total(c.drawn, &row), c.total);
  EXPECT_EQ(godKillerRules::total({true, true}, nullptr), 0) << "no gold row pays nothing";
  // The row sets amounts for god1 to god3 only, so a place as far out as 26 pays 0 instead of
  // failing.
  EXPECT_EQ(godKillerRules::amountFor(26, &row), 0);
}

// Empty pieces are kept, so a story with n dollars gives n + 1 columns: the three dollars in 甲$$丙$
// make four, the second and the last of them empty.
TEST(EndingColumns, TheStorySplitsAtEveryDollar) {
  EXPECT_EQ(uiEndingInfo::columns("一夜大雪"), (std::vector<std::string>{"一夜大雪"}));
  EXPECT_EQ(uiEndingInfo::columns("甲$乙$丙"), (std::vector<std::string>{"甲", "乙", "丙"}));
  EXPECT_EQ(uiEndingInfo::columns("甲$$丙$"), (std::vector<std::string>{"甲", "", "丙", ""}));
  EXPECT_EQ(uiEndingInfo::columns(""), (std::vector<std::string>{""}));
}

// The whole markup is compared as one string, so a change of colour, wording or spacing between
// the parts fails here.
TEST(KillGodTipText, TheAmountStandsInRedBetweenTheTwoBlackParts) {
  EXPECT_EQ(uiKillGodTip::messageText(50),
            "<div fontcolor=#000000>现在杀神魔可以获得</div><div fontcolor=#af3634>50</div>"
            "<div fontcolor=#000000>元宝哦</div>");
}

}  // namespace
