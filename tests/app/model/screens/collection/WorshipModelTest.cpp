// The worship of the two halls: due, gold, the rollback count, the tip and
// the tap decision.
#include <gtest/gtest.h>

#include "app/model/screens/mWorship.h"

namespace {

using namespace mWorship;

// Checks the worship rules as plain functions of a clock, a last worship time and some counts,
// with no fixture or stored state. Times are in seconds and are measured against this fixed
// moment, so results don't depend on the real clock. The violation count and the due check feed
// both the tip shown and the result of a tap, which is why the tests take the parts first and the
// decisions after them.
const double kNow = 1'800'000'000;

TEST(WorshipModelTest, DueAfterADayAndFiveGoldAFigure) {
  EXPECT_TRUE(isDue(kNow, 0));
  // The limit is inclusive: exactly one interval later is due, one second less is not. A last
  // worship in the future is not due either.
  EXPECT_TRUE(isDue(kNow, kNow - kInterval));
  EXPECT_FALSE(isDue(kNow, kNow - kInterval + 1));
  EXPECT_FALSE(isDue(kNow, kNow + 100));
  EXPECT_EQ(gold(3), 15);
  EXPECT_EQ(gold(0), 0);
}

TEST(WorshipModelTest, AVisitCountsACheckpointAheadOfTheSameClock) {
  EXPECT_EQ(violationsAfterVisit(0, kNow, 0), 0);
  EXPECT_EQ(violationsAfterVisit(kNow, kNow, 0), 0);
  // A checkpoint later than now adds one violation; an equal or earlier one leaves the count as it
  // was.
  EXPECT_EQ(violationsAfterVisit(kNow + 100, kNow, 0), 1);
  EXPECT_EQ(violationsAfterVisit(kNow + 100, kNow, 1), 2);
  EXPECT_EQ(violationsAfterVisit(kNow - 5, kNow, 1), 1) << "never goes down";
}

TEST(WorshipModelTest, TheWaitIsWrittenInChineseNumeralsOrAsAPlainNumber) {
  struct Case {
    double last;
    long long shichen;
    const char* text;
  };
  // One shichen is 7200 seconds and the full wait is 12 of them. After 5 hours, 19 remain, which
  // is 9.5 shichen and rounds up to 10. A last worship 99987 shichen ahead gives 99987 + 12 =
  // 99999, the largest value written in numerals here.
  const std::vector<Case> cases = {
      {kNow, 12, "拾贰个时辰"},           // just worshipped
      {kNow - 3600 * 5, 10, "拾个时辰"},  // 19 h left, to the nearest shichen
      {kNow - kInterval + 7200, 1, "壹个时辰"},
      {kNow + 7200.0 * 99987, 99999, "玖万玖仟玖佰玖拾玖个时辰"},
      {kNow + 7200.0 * 99988, 100000, "100000个时辰"},  // far ahead: beyond the numerals
  };
  for (const auto& c : cases) {
    EXPECT_EQ(waitShichen(kNow, c.last), c.shichen) << c.last;
    EXPECT_EQ(waitText(kNow, c.last), c.text) << c.last;
  }
}

TEST(WorshipModelTest, TheTipFollowsViolationsFiguresAndDue) {
  const Hall& hall = godness();
  struct Case {
    int violations, figures;
    double last;
    Tip::Kind kind;
    std::string line1, line2;
    bool warn;
  };
  // Two violations refuse even when the hall has no figures, while a single one just raises the
  // warning and hides the prompt. With no violations, an empty hall shows nothing, and otherwise
  // the due check picks prompt or wait.
  const std::vector<Case> cases = {
      {2, 3, 0, Tip::Kind::Refused, "心不诚则不灵", "", false},
      {5, 0, 0, Tip::Kind::Refused, "心不诚则不灵", "", false},
      {1, 3, 0, Tip::Kind::None, "", "", true},
      {0, 0, 0, Tip::Kind::None, "", "", false},
      {0, 3, 0, Tip::Kind::Prompt, "点神台拜神", "", false},
      {0, 3, kNow, Tip::Kind::Wait, "距离吉时", "拾贰个时辰", false},
  };
  for (const auto& c : cases) {
    const Tip t = tip(hall, c.violations, c.figures, kNow, c.last);
    EXPECT_EQ(t.kind, c.kind) << c.violations << "/" << c.figures;
    EXPECT_EQ(t.line1, c.line1);
    EXPECT_EQ(t.line2, c.line2);
    EXPECT_EQ(t.warn, c.warn);
  }
  EXPECT_EQ(tip(princess(), 0, 1, kNow, 0).line1, "点神台拜公主");
}

TEST(WorshipModelTest, ATapRefusesFirstThenNeedsFiguresThenDue) {
  EXPECT_EQ(tap(2, 3, kNow, 0), Tap::Refuse);
  // One violation still lets the worship through, though the tip for the same count is a warning.
  EXPECT_EQ(tap(1, 3, kNow, 0), Tap::Grant);
  EXPECT_EQ(tap(0, 0, kNow, 0), Tap::NoFigures);
  EXPECT_EQ(tap(0, 2, kNow, kNow - 10), Tap::NotDue);
  EXPECT_EQ(tap(0, 2, kNow, kNow + 1e12), Tap::NotDue);
}

// Null, text and objects all read as 0, which the due check takes as long past, so a damaged value
// leaves the worship due.
TEST(WorshipModelTest, AnUnreadableLastWorshipIsNever) {
  EXPECT_EQ(readLastWorship(nullptr), 0);
  EXPECT_EQ(readLastWorship(12.5), 12.5);
  EXPECT_EQ(readLastWorship("soon"), 0);
  EXPECT_EQ(readLastWorship(nlohmann::json::object()), 0);
}

// Were a key shared, worship or violations in one hall would count in the other.
TEST(WorshipModelTest, TheHallsKeepApartKeys) {
  EXPECT_EQ(godness().lastWorshipKey, "baishen_last_date");
  EXPECT_EQ(princess().lastWorshipKey, "xiaogongzhu_last_date");
  EXPECT_NE(godness().checkpointKey, princess().checkpointKey);
  EXPECT_NE(godness().violationKey, princess().violationKey);
}

}  // namespace
