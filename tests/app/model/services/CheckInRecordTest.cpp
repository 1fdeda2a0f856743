// The seven-day check-in streak on the server clock: days in a row, midnight,
// a skipped day, the complete streak, the clock going back, the lot draw and
// a downloaded record.
#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "app/components/behavior/Event.h"
#include "app/configs/ConfRows.h"
#include "app/model/player/mCheckInRecord.h"
#include "app/utilities/cloudKV.h"
#include "engine/Random.h"

namespace {

using nlohmann::json;
using requesttest::localMillis;

// Moves a fake clock through December 2026 and checks how the seven-day streak grows, breaks and
// restarts. Tests set the time with at(), let refreshStatus() judge the streak against it, and
// call checkin() to add a day. The record is a singleton that also lives in the cloudKV map under
// checkin7, so the fixture sets it up again for each test and counts its change events in changed.
class CheckInRecordTest : public servicestest::ServicesWorld {
 protected:
  void SetUp() override {
    ServicesWorld::SetUp();
    setTable("client_config/checkinRes.json",
             json::array({{{"id", 101017003}, {"shortdesc", "上上签"}, {"longdesc", "a$b"}},
                          {{"id", 101017001}, {"shortdesc", "中签"}, {"longdesc", "c$d"}}}));
    registerPlayer();
    logIn();
    record().init();
    record().events()->addEventListener(mCheckInRecord::kStateChanged, [this](const qv::QvEvent&) { ++changed; });
  }
  void TearDown() override {
    // The listener captures this fixture while the record outlives it, so it must be removed
    // before the fixture goes.
    record().events()->removeAllEventListeners();
    ServicesWorld::TearDown();
  }
  static mCheckInRecord& record() { return mCheckInRecord::getInstance(); }
  void at(int day, int hour, int minute = 0) { setNow(localMillis(2026, 12, day, hour, minute)); }
  int changed = 0;
};

TEST_F(CheckInRecordTest, DaysInARowAcrossMidnightMakeAStreak) {
  at(16, 23, 59);
  EXPECT_TRUE(record().canCheckInToday());
  record().checkin();
  EXPECT_EQ(changed, 1);
  EXPECT_TRUE(record().hasCheckedInToday());
  EXPECT_FALSE(record().canCheckInToday());
  EXPECT_EQ(callsOf("uploadCloudArchive").size(), 1u) << "uploaded at once";
  EXPECT_EQ(cloudKV::getInstance().get("checkin7"), record().serialize());

  at(17, 0, 1);  // two minutes later, the next day
  record().refreshStatus();
  EXPECT_TRUE(record().hasCheckedInYesterday());
  EXPECT_TRUE(record().canCheckInToday());
  EXPECT_EQ(record().progressIndex(), 1) << "the streak survives";
  record().checkin();
  EXPECT_EQ(record().progressIndex(), 2);
}

TEST_F(CheckInRecordTest, ASkippedDayStartsAgain) {
  at(16, 9);
  record().checkin();
  // Only 39 hours have passed, but days are counted by the calendar and the 17th has no check-in.
  at(18, 0, 0);  // the day before yesterday at midnight
  EXPECT_TRUE(record().hasInterrupted());
  // A broken streak blocks the check-in until refreshStatus() has cleared it.
  EXPECT_FALSE(record().canCheckInToday());
  record().refreshStatus();
  EXPECT_EQ(record().progressIndex(), 0);
  EXPECT_TRUE(record().canCheckInToday()) << "day 1 again";

  record().checkin();
  // The last check-in, on the 18th, now lies in the future, which counts as an interruption too.
  at(17, 12);  // the clock went back
  EXPECT_TRUE(record().hasInterrupted());
  record().refreshStatus();
  EXPECT_EQ(record().progressIndex(), 0);
}

TEST_F(CheckInRecordTest, CompleteStreakWaitsForTheNextDay) {
  for (int day = 10; day <= 16; ++day) {
    at(day, 20);
    record().refreshStatus();
    ASSERT_TRUE(record().canCheckInToday()) << day;
    record().checkin();
  }
  EXPECT_EQ(record().progressIndex(), 7);
  // A refresh on the seventh day itself must keep the full streak; it is cleared only from
  // midnight on.
  record().refreshStatus();
  EXPECT_EQ(record().progressIndex(), 7);
  EXPECT_FALSE(record().canCheckInToday());
  at(17, 0, 0);
  record().refreshStatus();
  EXPECT_EQ(record().progressIndex(), 0);
  EXPECT_TRUE(record().canCheckInToday());
}

TEST_F(CheckInRecordTest, LaterDaysNeverDrawTheFirstDaysLot) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    engine::random::seed(seed);
    // Empties the streak, so the clock can jump back from the 16th to the 10th for the next seed.
    record().startOver();
    for (int day = 10; day <= 16; ++day) {
      at(day, 8);
      record().checkin();
    }
    const int first = record().progressAt(1);
    // With two lots numbered 1 and 2, 3 - first is the other one: a first draw of 1 leaves 2 for
    // days two to seven.
    for (int n = 2; n <= 7; ++n) EXPECT_EQ(record().progressAt(n), 3 - first) << seed;
  }
  // Lots are sorted by id: lot 1 is the row 101017001.
  EXPECT_EQ(record().lotConf(1)->shortdesc(), "中签");
  EXPECT_EQ(record().lotConf(3), nullptr);
  EXPECT_EQ(record().progressAt(8), 0);
}

TEST_F(CheckInRecordTest, DownloadedRecordReplacesTheStreak) {
  at(16, 9);
  record().checkin();
  const int before = changed;
  // Dated the day before the current 16th, so the three downloaded days are still unbroken and
  // today's check-in, already done locally, is open again.
  const double yesterday = static_cast<double>(localMillis(2026, 12, 15, 10));
  cloudKV::getInstance().deserialize(json{{"checkin7", {{"date", yesterday}, {"progress", {2, 1, 1}}}}});
  EXPECT_EQ(changed, before + 1);
  EXPECT_EQ(record().progressIndex(), 3);
  EXPECT_TRUE(record().canCheckInToday());

  // An unreadable record changes nothing.
  for (const json& bad : {json{{"date", "noon"}}, json{{"progress", {0}}}, json{{"progress", "all"}}, json(5)}) {
    cloudKV::getInstance().deserialize(json{{"checkin7", bad}});
    EXPECT_EQ(record().progressIndex(), 3) << bad;
  }
  // None of the four bad records may raise a change event either.
  EXPECT_EQ(changed, before + 1);
}

}  // namespace
