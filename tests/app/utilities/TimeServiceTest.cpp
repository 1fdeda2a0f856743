/*
 * Runs the time service, the timed cache and the period timer against two fake clocks, so time
 * passes by adding to a number and no test waits. The fixture gives the engine's clock lambdas
 * that read its members mono (seconds) and wall (milliseconds); a test moves either one and checks
 * what the services answer. The services keep state between calls, so the fixture clears it
 * between tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "app/db/GlobalSwitch.h"
#include "app/utilities/TimeService.h"
#include "app/utilities/TimedCache.h"
#include "engine/Clock.h"

namespace {

class TimeServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    engine::clock::setMonotonicSource([this] { return mono; });
    engine::clock::setWallMillisSource([this] { return wall; });
    TimeService::reset();
  }
  void TearDown() override {
    // The lambdas capture this fixture, so empty sources must replace them before it is destroyed.
    engine::clock::setMonotonicSource({});
    engine::clock::setWallMillisSource({});
    TimeService::reset();
    TimedCache::getInstance().cleanAll();
  }
  double mono = 100.0;
  std::int64_t wall = 1484006400123;  // 10 January 2017 00:00:00.123 UTC
};

TEST_F(TimeServiceTest, StampPlusElapsedProcessTime) {
  TimeService::setServerTS(1500000000000.0);
  mono += 2.5;
  wall += 999999;  // the device's clock does not matter
  EXPECT_DOUBLE_EQ(TimeService::getServerTime(), 1500000002500.0);
  EXPECT_DOUBLE_EQ(TimeService::getServerTS(), 1500000000000.0);  // not advanced
  // The wall clock reads 1484007400122 by now, so this is the moment the stamp was set, with its
  // 123 ms cut off.
  EXPECT_DOUBLE_EQ(TimeService::getLocalTS(), 1484006400000.0);   // whole seconds
  EXPECT_TRUE(TimeService::has_sync());
  TimeService::setServerTS(1600000000000.0);  // a later stamp rebases
  mono += 1;
  EXPECT_DOUBLE_EQ(TimeService::getServerTime(), 1600000001000.0);
}

TEST_F(TimeServiceTest, WithoutAStampTheFirstReadsWallClockStandsIn) {
  EXPECT_DOUBLE_EQ(TimeService::getServerTime(), 1484006400123.0);
  wall += 5000;
  mono += 1;
  // The first read fixed the base; after that only mono counts, so one second is added and not the
  // wall clock's five.
  EXPECT_DOUBLE_EQ(TimeService::getServerTime(), 1484006401123.0);
  EXPECT_DOUBLE_EQ(TimeService::getServerTS(), 1484006400123.0);  // kept
  EXPECT_FALSE(TimeService::has_sync());
}

TEST_F(TimeServiceTest, AProcessClockThatWentBackFallsBackToTheWallClock) {
  TimeService::setServerTS(1500000000000.0);
  mono -= 10;
  wall += 3000;
  EXPECT_DOUBLE_EQ(TimeService::getServerTime(), 1500000003000.0);
  // Wall time is now 7 seconds before the stamp's moment, so neither clock gives a usable elapsed
  // time and the answer is -1.
  wall -= 10000;  // the device's clock is behind the stamp's moment as well
  EXPECT_DOUBLE_EQ(TimeService::getServerTime(), -1.0);
}

TEST_F(TimeServiceTest, DateTextUsesAdvancedTimeAndWeekdayTheStamp) {
  // 5 January 2017 23:59:59 UTC, a Thursday.
  TimeService::setServerTS(1483660799000.0);
  mono += 2;
  // Two seconds past 23:59:59 is already 6 January, while the weekday still comes from the stamp
  // on the 5th.
  EXPECT_EQ(TimeService::getTodateStr(), "20170106");
  EXPECT_EQ(TimeService::weekday(), "4");
}

TEST_F(TimeServiceTest, TimedCacheEntriesExpireOnTheWallClock) {
  auto& cache = TimedCache::getInstance();
  cache.set("rank", 7, 60);
  cache.set("forever", std::string("x"), TimedCache::kForever);
  wall += 59000;
  EXPECT_EQ(std::any_cast<int>(cache.get("rank", 0)), 7);
  ASSERT_NE(cache.getAs<int>("rank"), nullptr);
  // A life of 60 seconds is over at exactly 60000 ms, not one tick later.
  wall += 1000;
  EXPECT_FALSE(cache.get("rank", 0).has_value());  // expired: nothing, not the default
  EXPECT_FALSE(cache.contains("rank"));
  EXPECT_EQ(std::any_cast<int>(cache.get("rank", 0)), 0);  // no entry: the default
  wall += 1000000000;
  EXPECT_EQ(*cache.getAs<std::string>("forever"), "x");
  cache.set("forever", 1, 10);  // a new set restarts the life
  wall += 9000;
  EXPECT_EQ(*cache.getAs<int>("forever"), 1);
  cache.remove("forever");
  EXPECT_FALSE(cache.contains("forever"));
}

TEST_F(TimeServiceTest, PeriodTimerMarksAndTimesOut) {
  MemKV mem;
  GlobalSwitch::setMemKV(&mem);
  EXPECT_TRUE(PeriodTimer::timeout("daily"));  // unset: mark 0, length 0
  PeriodTimer::mark("daily");
  PeriodTimer::setPeriodDuration("daily", 60);
  EXPECT_EQ(PeriodTimer::getPeriodDuration("daily"), 60);
  EXPECT_TRUE(mem.find("PeriodTimer_daily_duration"));
  wall += 59000;
  EXPECT_FALSE(PeriodTimer::timeout("daily"));
  wall += 1000;
  EXPECT_TRUE(PeriodTimer::timeout("daily"));
  // mem is a local variable, so the switch must let go of its address before the test returns.
  GlobalSwitch::setMemKV(nullptr);
}

}  // namespace
