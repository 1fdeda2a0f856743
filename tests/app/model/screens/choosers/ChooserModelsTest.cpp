// The choosers' listing (flag, order, ties, rows without an order), the
// cold-palace list's bottom-up cells, the weekly grid's rows, and the game
// scene of each mode in each contest.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/configs/ConfRows.h"
#include "app/model/screens/mChooserRows.h"
#include "app/model/screens/mContest.h"

namespace {

using nlohmann::json;

// Keys each row by its own id, as the listing expects. If two rows had the same id, the later one
// would replace the earlier.
ConfMap<GuankaiosConf> table(const std::vector<json>& rows) {
  ConfMap<GuankaiosConf> map;
  for (const json& r : rows) {
    auto row = std::make_shared<const GuankaiosConf>(r);
    map[row->id()] = row;
  }
  return map;
}

// Reduces the rows to their ids in the order given, so one comparison checks both choice and
// order.
std::vector<int> ids(const mChooserRows::Rows& rows) {
  std::vector<int> out;
  for (const auto& r : rows) out.push_back(r->id());
  return out;
}

TEST(ChooserListing, FlaggedRowsOnlyInOrderOfLgOrderOverTheWholeTable) {
  const auto all = table({
      {{"id", 101004000}, {"hasLenggong", 1}, {"hasWeekyNormal", 1}, {"lgOrder", 3}},
      {{"id", 101004001}, {"hasLenggong", 0}, {"hasWeekyNormal", 1}, {"lgOrder", 2}},  // flagged 0
      {{"id", 101004002}, {"hasWeekySkill", 1}, {"lgOrder", 1}},                       // no cold-palace flag
      {{"id", 101004003}, {"hasLenggong", 1}, {"hasWeekySkill", 1}, {"lgOrder", 1}},
      {{"id", 101004004}, {"hasLenggong", "1"}, {"lgOrder", 0}},  // a text is not the flag
      {{"id", 101004005}, {"hasLenggong", 1}, {"hasWeekyNormal", 1}, {"lgOrder", 2.5}},
  });
  // Orders 1, 2.5 and 3 put the rows in this sequence, so the fraction is compared as it stands,
  // not rounded. Row 101004004 has order 0 and would come first if its text "1" counted as the
  // flag.
  EXPECT_EQ(ids(mChooserRows::listed(all, "hasLenggong")), (std::vector<int>{101004003, 101004005, 101004000}));
  // The weekly lists are sorted by lgOrder too: 2, 2.5, 3.
  EXPECT_EQ(ids(mChooserRows::listed(all, "hasWeekyNormal")), (std::vector<int>{101004001, 101004005, 101004000}));
  // Both rows have order 1, so the lower id goes first.
  EXPECT_EQ(ids(mChooserRows::listed(all, "hasWeekySkill")), (std::vector<int>{101004002, 101004003}));
  EXPECT_TRUE(mChooserRows::listed({}, "hasLenggong").empty());
}

TEST(ChooserListing, EqualOrdersGoByIdAndRowsWithoutAnOrderGoLast) {
  const auto all = table({
      {{"id", 101004009}, {"hasLenggong", 1}},  // no order at all
      {{"id", 101004007}, {"hasLenggong", 1}, {"lgOrder", 4}},
      {{"id", 101004002}, {"hasLenggong", 1}, {"lgOrder", 4}},
      {{"id", 101004008}, {"hasLenggong", 1}, {"lgOrder", "x"}},
      {{"id", 101004010}, {"hasLenggong", 1}, {"lgOrder", 1}},
  });
  // Order 1 leads, then the two rows with order 4 by id. The text "x" counts as no order, so
  // 101004008 joins 101004009 at the end, again by id.
  EXPECT_EQ(ids(mChooserRows::listed(all, "hasLenggong")),
            (std::vector<int>{101004010, 101004002, 101004007, 101004008, 101004009}));
}

TEST(ChooserListing, TheColdPalaceListCountsItsCellsFromTheBottom) {
  struct Case {
    long entries, cell, entry;
  };
  // The entry is entries - 1 - cell: with 5 entries, cell 4 holds entry 0 and cell 0 holds entry
  // 4. A cell outside the list gives -1, and so does any cell of an empty list, so callers must
  // check before indexing.
  const Case cases[] = {{2, 1, 0}, {2, 0, 1}, {5, 4, 0}, {5, 0, 4}, {5, 2, 2}, {5, 5, -1}, {5, -1, -1}, {0, 0, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(mChooserRows::entryOfCell(c.entries, c.cell), c.entry) << c.entries << " " << c.cell;
}

TEST(ChooserListing, TheWeeklyGridHasTwoColumnsAndNoEmptyRow) {
  // Half the cards rounded up, so 7 cards need 4 rows. No cards still give 1 row, never 0.
  const std::pair<int, int> cases[] = {{8, 4}, {7, 4}, {1, 1}, {2, 1}, {3, 2}, {0, 1}};
  for (auto [cards, rows] : cases) EXPECT_EQ(mChooserRows::gridRows(cards), rows) << cards;
}

TEST(ContestScenes, EachModeEntersItsSceneInEachContest) {
  using mContest::Kind;
  struct Case {
    int mode;
    const char *lg, *wkNormal, *wkSkill;
  };
  // Modes 7 and 11 have scenes of their own in all three contests. Mode 10 has its own only in the
  // weekly ones and shares "sGameLG" with modes 0 and 5, which use the common scene throughout.
  const Case cases[] = {
      {7, "sGameLGHuanghou", "sGameHuanghouWkNormal", "sGameHuanghouWkSkill"},
      {11, "sGameLGHedao10", "sGameHedao10WkNormal", "sGameHedao10WkSkill"},
      {10, "sGameLG", "sGame10WkNormal", "sGame10WkSkill"},
      {0, "sGameLG", "sGameWkNormal", "sGameWkSkill"},
      {5, "sGameLG", "sGameWkNormal", "sGameWkSkill"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mContest::sceneFor(Kind::Lenggong, c.mode), c.lg) << c.mode;
    EXPECT_EQ(mContest::sceneFor(Kind::WkNormal, c.mode), c.wkNormal) << c.mode;
    EXPECT_EQ(mContest::sceneFor(Kind::WkSkill, c.mode), c.wkSkill) << c.mode;
  }
}

TEST(ContestScenes, TheContestsDifferWhereTheirChoosersDo) {
  using mContest::Kind;
  const auto& lg = mContest::of(Kind::Lenggong);
  const auto& wn = mContest::of(Kind::WkNormal);
  const auto& ws = mContest::of(Kind::WkSkill);
  // These flags are the row fields that the listing tests above filter by, so a changed spelling
  // here would leave a chooser empty. The members are C strings, hence the comparison by text and
  // not by pointer.
  EXPECT_STREQ(lg.flag, "hasLenggong");
  EXPECT_STREQ(wn.flag, "hasWeekyNormal");
  EXPECT_STREQ(ws.flag, "hasWeekySkill");
  EXPECT_STREQ(wn.title, "周赛");
  EXPECT_STREQ(ws.title, "技巧赛");
  EXPECT_TRUE(wn.firstTimeHelp);
  EXPECT_FALSE(ws.firstTimeHelp);
  EXPECT_EQ(mContest::firstTimeHelpKey(wn), "kFirstTimeGameHelprankWkNormal");
  // The key is formed even for a contest that shows no first-time help, so having a key does not
  // mean that help is shown.
  EXPECT_EQ(mContest::firstTimeHelpKey(ws), "kFirstTimeGameHelprankWkSkill");
  EXPECT_STREQ(lg.page, "ColdPalaceMenu");
  EXPECT_STREQ(wn.page, "WeelyNormalTournamentMenu");
  EXPECT_STREQ(ws.page, "WeelySkillTournamentMenu");
}

}  // namespace
