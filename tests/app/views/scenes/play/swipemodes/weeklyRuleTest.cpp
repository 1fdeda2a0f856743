// The weekly report rule shared by the weekly scenes.
#include <gtest/gtest.h>

#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/player/mGuanka.h"
#include "app/model/rules/weeklyRule.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

// Checks the rule that decides whether a weekly score may be reported before the leaderboard
// opens. A registered player's level row is given different saved weekly games under a fixed
// clock, and the rule is asked about each game type in turn. A report needs a saved game of the
// asked type that began in the current week.
class WeeklyRuleTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    registerPlayer();
  }
};

TEST_F(WeeklyRuleTest, ReportsOnlyWhileTheWeeklyGameOfItsTypeIsValid) {
  const auto thisWeek = requesttest::localMillis(2026, 3, 11);  // a Wednesday
  setNow(thisWeek);
  auto guanka = CurUser->getGuankaByItemid(101004000);
  ASSERT_NE(guanka, nullptr);
  mGuanka& g = *guanka;
  // 2 March is nine days before the fixed clock of 11 March, so it falls in an earlier week
  // whichever day starts the week.
  const double lastWeek = static_cast<double>(requesttest::localMillis(2026, 3, 2));
  struct Case {
    const char* type;
    std::optional<json> wkNormal, wkSkill;
    bool expected;
  } cases[] = {
      {kvq::GAMETYPE_WEEKY_NORMAL, json{{"beginTS", thisWeek}}, std::nullopt, true},
      {kvq::GAMETYPE_WEEKY_NORMAL, json{{"beginTS", lastWeek}}, std::nullopt, false},
      {kvq::GAMETYPE_WEEKY_NORMAL, std::nullopt, json{{"beginTS", thisWeek}}, false},  // the other type's game
      {kvq::GAMETYPE_WEEKY_SKILL, std::nullopt, json{{"beginTS", thisWeek}}, true},
      {kvq::GAMETYPE_WEEKY_SKILL, std::nullopt, json{{"beginTS", lastWeek}}, false},
      {kvq::GAMETYPE_WEEKY_SKILL, std::nullopt, std::nullopt, false},
      {kvq::GAMETYPE_NORMAL, json{{"beginTS", thisWeek}}, json{{"beginTS", thisWeek}}, false},
  };
  for (const auto& c : cases) {
    // Both slots are overwritten for each case, nullopt included, so no saved game carries over
    // from the case before.
    g.savedWkNormal = c.wkNormal;
    g.savedWkSkill = c.wkSkill;
    EXPECT_EQ(weeklyRule::canReportScoreBeforeEnterRank(c.type, &g), c.expected) << c.type;
  }
  // Without a level row the answer is false, even for a weekly type.
  EXPECT_FALSE(weeklyRule::canReportScoreBeforeEnterRank(kvq::GAMETYPE_WEEKY_NORMAL, nullptr));
  EXPECT_TRUE(weeklyRule::isWeeklyGameType(kvq::GAMETYPE_WEEKY_SKILL));
  EXPECT_FALSE(weeklyRule::isWeeklyGameType(kvq::GAMETYPE_LENGGONG));
}

}  // namespace
