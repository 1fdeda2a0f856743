// The check-in dialog's model: the rewards in streak order, the states of the
// days, where the list opens, the day labels and the fortune of a claimed day.
#include <gtest/gtest.h>

#include "app/configs/ConfRows.h"
#include "app/model/player/mCheckInRecord.h"
#include "app/model/screens/mCheckins.h"
#include "app/utilities/cloudKV.h"
#include "support/GameLog.h"
#include "support/RequestTestSupport.h"

namespace {

using mCheckins::DayState;
using mCheckins::Reward;
using nlohmann::json;

// Checks the check-in dialog from its reward rows to the fortune of a claimed day. Most rules are
// plain functions of a day number, the streak and whether today can still be claimed. The fortune
// test needs more: its fixture supplies a lot table, a player and a fixed clock, then a stored
// record is written to the cloud store and loaded into the check-in record that the model reads.
ConfMap<CheckinrewardConf> rows(const json& list) {
  ConfMap<CheckinrewardConf> out;
  for (const json& r : list) out[r["id"].get<int>()] = std::make_shared<const CheckinrewardConf>(r);
  return out;
}

TEST(CheckinsModel, RewardsKeepPositiveOrdersSortedAndTieByIdLogged) {
  // Ids 4 and 5 share order 3, and the lower id goes first, so 101001002 precedes 101003001. Rows
  // with order 0 or below are dropped, and the remaining ones close up: the list position is the
  // day, not the order value.
  const auto rewards = mCheckins::rewardItems(rows(json::array({
      {{"id", 5}, {"itemid", 101003001}, {"num", 50}, {"order", 3}},
      {{"id", 1}, {"itemid", 101001001}, {"num", 1}, {"order", 1}},
      {{"id", 2}, {"itemid", 101003001}, {"num", 9}, {"order", 0}},   // not a day
      {{"id", 3}, {"itemid", 101003001}, {"num", 9}, {"order", -2}},  // not a day
      {{"id", 4}, {"itemid", 101001002}, {"num", 2}, {"order", 3}},
  })));
  EXPECT_EQ(rewards, (std::vector<Reward>{{101001001, 1}, {101001002, 2}, {101003001, 50}}));
  EXPECT_TRUE(mCheckins::rewardItems(rows(json::array())).empty());
}

// Days up to the progress are checked. The day right after it is today's only while the chance is
// open, so with progress 2 day 3 is today's or waits for tomorrow, and day 4 waits in both cases.
TEST(CheckinsModel, DayStatesFollowTheStreakAndTodaysChance) {
  struct Case {
    int k, progress;
    bool can;
    DayState state;
  } cases[] = {
      {1, 0, true, DayState::sToday},    {2, 0, true, DayState::sTillTomorrow}, {1, 0, false, DayState::sTillTomorrow},
      {3, 2, true, DayState::sToday},    {2, 2, true, DayState::sChecked},      {3, 2, false, DayState::sTillTomorrow},
      {7, 7, false, DayState::sChecked}, {4, 2, true, DayState::sTillTomorrow},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mCheckins::checkinState(c.k, c.progress, c.can), c.state) << c.k << " of " << c.progress;
  // At most one day is today's.
  for (int p = 0; p <= 7; ++p) {
    int today = 0;
    // Each comparison adds 0 or 1, which makes the sum the number of days marked as today's.
    for (int k = 1; k <= 7; ++k) today += mCheckins::checkinState(k, p, true) == DayState::sToday;
    EXPECT_LE(today, 1) << p;
  }
}

TEST(CheckinsModel, TheListOpensAQuarterLowerPerClaimedDayUpToTheBottom) {
  // The position is 25 times the progress, held between 0 and 100, so four claimed days already
  // reach the bottom.
  const std::pair<int, float> cases[] = {{0, 0}, {1, 25}, {2, 50}, {3, 75}, {4, 100}, {7, 100}, {-1, 0}};
  for (auto [p, percent] : cases) EXPECT_FLOAT_EQ(mCheckins::openingPercent(p), percent) << p;
}

TEST(CheckinsModel, LabelsVersesCountsAndMarkup) {
  EXPECT_EQ(mCheckins::dayLabel(1), "第壹日");
  EXPECT_EQ(mCheckins::dayLabel(7), "第柒日");
  EXPECT_EQ(mCheckins::verseLines("紫气东来$步步升"), (std::vector<std::string>{"紫气东来", "步步升"}));
  EXPECT_EQ(mCheckins::verseLines("一句"), std::vector<std::string>{"一句"});
  // A count is shown from 2 up.
  EXPECT_FALSE(mCheckins::showsCount(1));
  EXPECT_FALSE(mCheckins::showsCount(0));
  EXPECT_TRUE(mCheckins::showsCount(2));
  EXPECT_TRUE(mCheckins::isGold(101003001));
  EXPECT_FALSE(mCheckins::isGold(101001001));
  EXPECT_EQ(mCheckins::markup("吉时未到"), "<div fontColor=#68402a>吉时未到</div>");
  EXPECT_EQ(mCheckins::markup("x", "000000"), "<div fontColor=#000000>x</div>");
}

class CheckinsFortune : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    // The rows are given in reverse id order on purpose for the lot numbers: lot 1 must be
    // 101017001 and lot 2 must be 101017002, whichever was listed first.
    setTable("client_config/checkinRes.json",
             json::array({{{"id", 101017002}, {"shortdesc", "中签"}, {"longdesc", "c$d$e"}},
                          {{"id", 101017001}, {"shortdesc", "上签"}, {"longdesc", "一句"}}}));
    registerPlayer();
    cloudKV::getInstance().init();
    // The clock is fixed so that the date stored by the test and the day the record sees are the
    // same.
    setNow(requesttest::localMillis(2026, 12, 20, 9));
  }
  void TearDown() override {
    // The cloud store is a singleton, so it is set up anew before the base fixture is taken down,
    // as it was at the start.
    cloudKV::getInstance().init();
    RequestWorld::TearDown();
  }
};

TEST_F(CheckinsFortune, AClaimedDayShowsItsLotAndAnUnknownLotShowsNothing) {
  testsupport::GameLog log(tmp_.path());
  // The record has to be stored before init loads it. Each progress entry is the lot drawn on that
  // day, counted from 1: day 1 drew lot 2, day 2 lot 1, and day 3 lot 9, which has no row.
  cloudKV::getInstance().set(mCheckInRecord::kCloudKey, json{{"date", now()}, {"progress", json::array({2, 1, 9})}});
  auto& record = mCheckInRecord::getInstance();
  record.init();
  ASSERT_EQ(record.progressIndex(), 3);
  const auto first = mCheckins::fortuneOf(record, 1);
  EXPECT_EQ(first.shortdesc, "中签") << "lots are ordered by id";
  EXPECT_EQ(first.lines, (std::vector<std::string>{"c", "d", "e"}));
  EXPECT_EQ(mCheckins::fortuneOf(record, 2).lines, std::vector<std::string>{"一句"});
  // Lot 9 lies past the two rows, so the result is empty and the miss is logged instead of
  // failing.
  const auto unknown = mCheckins::fortuneOf(record, 3);
  EXPECT_TRUE(unknown.shortdesc.empty());
  EXPECT_TRUE(unknown.lines.empty());
  EXPECT_TRUE(log.mentions("no fortune")) << "logged";
  EXPECT_TRUE(mCheckins::fortuneOf(record, 4).lines.empty()) << "a day not yet claimed";
}

}  // namespace
