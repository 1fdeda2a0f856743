// The level record: decoding stored rows, scores per game type and the weekly
// validity test.
#include <gtest/gtest.h>

#include <optional>

#include "app/configs/kvq.h"
#include "app/model/player/mGuanka.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/TimeService.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;
using requesttest::localMillis;
using requesttest::RequestWorld;

// Adds nothing to RequestWorld; it gives these tests a suite name of their own.
class mGuankaTest : public RequestWorld {};

TEST_F(mGuankaTest, CreationTakesTheConfigurationRowAndStopsWithoutOne) {
  auto g = mGuanka::create(101004000);
  EXPECT_EQ(g->itemid, 101004000);
  // The id stays -1 until fullUpdate brings a stored row.
  EXPECT_EQ(g->getId(), -1);
  EXPECT_TRUE(g->hasGodness);
  EXPECT_FALSE(g->savedNm);
  EXPECT_TRUE(g->getDaojusWk().empty());
  EXPECT_EQ(mGuanka::create(101004009)->hasGodness, false);
  // 101004009 has a configuration row with hasGodness off, while 101004008 has no row at all, and
  // creating it throws instead of returning an empty record.
  EXPECT_THROW(mGuanka::create(101004008), qv::AssertionError);
}

TEST_F(mGuankaTest, FullUpdateReadsEveryColumn) {
  auto g = mGuanka::create(101004000);
  // Flags arrive as 0 or 1, and saved games and item counts as JSON text. The normal save has no
  // value after "curscore", which plain JSON parsing would reject.
  g->fullUpdate({{"id", 4},
                 {"gamemode", 0},
                 {"unlocked", 1},
                 {"godUnlocked", 0},
                 {"hisBestScoreNm", 700},
                 {"hisBestScoreLg", 30},
                 {"wkyBestScoreLg", 9999},
                 {"wkyBestScoreSk", 12},
                 {"savedNm", R"({"bestscore":700,"curscore":,"layout":[]})"},
                 {"daojusWkSkill", R"({"101001002":1,"101001001":0})"}});
  EXPECT_EQ(g->getId(), 4);
  EXPECT_TRUE(g->unlocked);
  EXPECT_FALSE(g->godUnlocked);
  EXPECT_EQ(g->wkyBestScoreNm, 0) << "absent best reads 0";
  EXPECT_EQ(g->wkyBestScoreSk, 12);
  ASSERT_TRUE(g->savedNm) << "an empty number is repaired to 0";
  EXPECT_EQ((*g->savedNm)["curscore"], 0);
  // The text uses the item ids as string keys; they are integers in the decoded map.
  EXPECT_EQ(g->getDaojusWk().at(101001002), 1);
  auto s = g->score(kvq::GAMETYPE_NORMAL);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->curscore, 0);
  EXPECT_EQ(s->best, 700);
  EXPECT_TRUE(g->score(kvq::GAMETYPE_PRINCESS));
  // The id is fixed by the first row, so a row with another id can't overwrite this level.
  EXPECT_THROW(g->fullUpdate({{"id", 5}}), qv::AssertionError);
}

TEST_F(mGuankaTest, AMissingColdPalaceBestMeansNoResultYet) {
  auto g = mGuanka::create(101004000);
  // 9999 stands for no result in the Lg columns, where the Nm best reads 0. A missing column and a
  // null one both give it.
  EXPECT_EQ(g->hisBestScoreLg, 9999);
  g->fullUpdate({{"id", 4}, {"hisBestScoreNm", 700}, {"wkyBestScoreLg", nullptr}});
  EXPECT_EQ(g->hisBestScoreLg, 9999) << "absent";
  EXPECT_EQ(g->wkyBestScoreLg, 9999) << "null";
  g->fullUpdate({{"id", 4}, {"hisBestScoreLg", 35}});
  EXPECT_EQ(g->hisBestScoreLg, 35);
}

TEST_F(mGuankaTest, EmptyOrBrokenSavedTextsLeaveNoSavedGame) {
  auto g = mGuanka::create(101004000);
  // The texts fail at different points: one is empty, one does not parse, and one is a valid
  // object and so stays. The item counts parse too, but as an array, and give an empty map.
  g->fullUpdate({{"id", 4},
                 {"savedNm", ""},
                 {"savedWkNormal", "{not json"},
                 {"savedWkSkill", R"({"bestscore":1})"},
                 {"daojusWkSkill", "[1,2]"}});
  EXPECT_FALSE(g->savedNm);
  EXPECT_FALSE(g->savedWkNormal);
  EXPECT_TRUE(g->savedWkSkill);
  EXPECT_TRUE(g->getDaojusWk().empty());
  EXPECT_FALSE(g->score(kvq::GAMETYPE_NORMAL));
  EXPECT_FALSE(g->score(kvq::GAMETYPE_WEEKY_NORMAL));
  EXPECT_FALSE(g->score(kvq::GAMETYPE_WEEKY_SKILL)) << "no score for weekly skill, even with a save";
  EXPECT_FALSE(g->score(kvq::GAMETYPE_LENGGONG));
  EXPECT_FALSE(g->newGameWkSkillRequired());
}

// A save's answer hands the stored game over as a record; a text is decoded
// only when it differs from the one the field came from.
TEST_F(mGuankaTest, SavedGamesHandedOverAsRecordsOrTextsMergeInOrder) {
  const json game = {{"bestscore", 5}, {"curscore", 3}, {"layout", json::array()}};
  struct Step {
    const char* what;
    json savedNm;
    std::optional<json> expected;
  };
  // The order matters, as all steps run on one record and each starts from what the last one left.
  // After a dropped or rejected game, a valid text has to bring the game back.
  const Step steps[] = {
      {"a record is taken as it is", game, game},
      {"its text after it", game.dump(), game},
      {"the same text again", game.dump(), game},
      {"another text", R"({"bestscore":9,"curscore":1})", json{{"bestscore", 9}, {"curscore", 1}}},
      {"a record no integer holds the score of", json{{"bestscore", 1e300}}, std::nullopt},
      {"the earlier text once more", game.dump(), game},
      {"a dropped game", "", std::nullopt},
      {"a record that is not a saved game", json::array({1}), std::nullopt},
  };
  auto g = mGuanka::create(101004000);
  for (const Step& step : steps) {
    g->fullUpdate({{"id", 4}, {"savedNm", step.savedNm}});
    EXPECT_EQ(g->savedNm, step.expected) << step.what;
  }
}

TEST_F(mGuankaTest, WeeklyValidity) {
  // The week turns between Friday 23:59 and Saturday 00:01. Elapsed time does not decide: two
  // minutes across the turn are invalid, while nearly seven days inside one week are valid.
  const double friday = static_cast<double>(localMillis(2026, 12, 18, 23, 59));
  const double saturday = static_cast<double>(localMillis(2026, 12, 19, 0, 1));
  const double nextFriday = static_cast<double>(localMillis(2026, 12, 25, 20));
  auto saved = [](double begin) { return std::optional<json>(json{{"beginTS", begin}}); };
  struct Case {
    std::optional<json> saved;
    double now;
    bool valid;
  } cases[] = {
      {saved(saturday), nextFriday, true},        // Saturday to Friday is one week
      {saved(friday), saturday, false},           // across the week boundary
      {std::nullopt, saturday, false},            // no saved game
      {json{{"bestscore", 1}}, saturday, false},  // no beginTS
      {saved(saturday), -1, false},               // server time not trusted
      {saved(-1), saturday, false},
      {saved(static_cast<double>(localMillis(2025, 12, 20, 12))), saturday, false},  // same week a year before
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mGuanka::isValidWeekly(c.saved, c.now), c.valid) << (c.saved ? c.saved->dump() : "none") << " " << c.now;
  }
}

}  // namespace
