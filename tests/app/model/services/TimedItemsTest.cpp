// Timed power-ups: batches to the minute, spending earliest first, expiry a
// day later, stored maps that are merged or refused; named countdowns.
#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "app/configs/kvq.h"
#include "app/model/player/mTimedDaojuManager.h"
#include "app/model/player/mTimerManager.h"
#include "app/utilities/cloudKV.h"

namespace {

using nlohmann::json;
using requesttest::localMillis;

// Exercises two time-driven stores, batches of timed power-ups and named countdowns, both of which
// are mirrored into cloudKV. SetUp fixes the clock before the managers are initialised, and the
// tests then compare whole serialized maps against keys computed from that clock. Reading,
// spending and merging work on the map in memory; expired or emptied batches leave it when it is
// validated.
class TimedItemsTest : public servicestest::ServicesWorld {
 protected:
  void SetUp() override {
    ServicesWorld::SetUp();
    listen(kvq::EVT_TIMED_DAOJU_UPDATED);
    // The 15 seconds past the minute make rounding visible: batch keys drop them, while countdowns
    // keep them.
    setNow(localMillis(2026, 12, 16, 10, 30) + 15000);  // 10:30:15
    timed().init();
    timers().init();
  }
  void TearDown() override {
    timers().init();  // drops the callbacks
    ServicesWorld::TearDown();
  }
  static mTimedDaojuManager& timed() { return mTimedDaojuManager::getInstance(); }
  static mTimerManager& timers() { return mTimerManager::getInstance(); }
  // A batch is keyed by its expiry in whole seconds, written as text. A gain at 10:30 on the 16th
  // is therefore found under key(17, 10, 30).
  static std::string key(int day, int hour, int minute) {
    return std::to_string(localMillis(2026, 12, day, hour, minute) / 1000);
  }
};

TEST_F(TimedItemsTest, GainsOfOneMinuteShareABatchThatExpiresADayLater) {
  timed().gain(101001002, 3);
  // Still inside 10:30, so 3 and 2 share one batch of 5. The next advance crosses into 10:31, and
  // the single piece opens a second batch.
  advance(20);  // 10:30:35
  timed().gain(101001002, 2);
  advance(40);  // 10:31:15
  timed().gain(101001002, 1);
  EXPECT_EQ(timed().serialize(), (json{{key(17, 10, 30), {{"101001002", 5}}}, {key(17, 10, 31), {{"101001002", 1}}}}));
  EXPECT_EQ(cloudKV::getInstance().get("kTimedDaojus"), timed().serialize());
  EXPECT_EQ(timed().count(101001002), 6);
  // One update event for each of the three gains.
  EXPECT_EQ(seen.size(), 3u);
  const auto expiry = timed().expireDate(101001002);
  ASSERT_TRUE(expiry);
  EXPECT_EQ(expiry->day, 17);
  EXPECT_EQ(expiry->minute, 30);
  EXPECT_FALSE(timed().expireDate(101001001));
}

TEST_F(TimedItemsTest, SpendingTakesTheEarliestBatchFirst) {
  timed().gain(101001001, 3);
  advance(60);
  timed().gain(101001001, 5);
  // Takes all 3 of the first batch and 1 of the second, leaving 0 and 4. The emptied batch stays
  // in the map until validate() removes it.
  timed().consume(101001001, 4);
  EXPECT_EQ(timed().serialize(), (json{{key(17, 10, 30), {{"101001001", 0}}}, {key(17, 10, 31), {{"101001001", 4}}}}));
  EXPECT_EQ(timed().expireDate(101001001)->minute, 31) << "an emptied batch holds none";
  timed().validate();
  EXPECT_EQ(timed().serialize(), (json{{key(17, 10, 31), {{"101001001", 4}}}}));

  datatest::LogCapture log;
  // Asking for 6 with 4 left spends what is there and logs the shortage.
  timed().consume(101001001, 6);
  EXPECT_EQ(timed().count(101001001), 0);
  EXPECT_TRUE(log.contains("mTimedDaojuManager::consume not enough item to consume!"));
}

TEST_F(TimedItemsTest, ExpiredBatchesDropOutAtTheNextValidation) {
  timed().gain(101001003, 2);
  setNow(localMillis(2026, 12, 17, 10, 30));  // the expiry itself: still valid
  timed().validate();
  EXPECT_EQ(timed().count(101001003), 2);
  // A batch is dropped only once the clock has passed its expiry, here by one second.
  setNow(localMillis(2026, 12, 17, 10, 30) + 1000);
  timed().forceValidate();
  EXPECT_EQ(timed().count(101001003), 0);
  EXPECT_FALSE(timed().expireDate(101001003));
  // Validation changed only the map in memory. This gain triggers the write, so the stored map
  // then holds the new batch alone.
  timed().gain(101001001, 1);
  EXPECT_EQ(cloudKV::getInstance().get("kTimedDaojus").size(), 1u) << "the stored map loses it at the next write";
}

TEST_F(TimedItemsTest, StoredMapsAreMergedWithoutAddingAndUnreadableEntriesDropped) {
  timed().gain(101001002, 3);
  const std::string mine = key(17, 10, 30);
  datatest::LogCapture log;
  // For a batch both sides know, the count is not summed: 3 and 3 stay 3, which lets the same map
  // be read repeatedly. The 101001001 piece is new and is taken over, while 999 is no known
  // power-up.
  timed().deserialize(json{{mine, {{"101001002", 3}, {"101001001", 1}, {"999", 4}}},
                           {key(18, 9, 0), {{"101001003", -2}, {"101001002", "x"}}},
                           {key(15, 9, 0), {{"101001002", 7}}},  // expired
                           {"soon", {{"101001002", 1}}}});
  EXPECT_EQ(timed().count(101001002), 3);
  EXPECT_EQ(timed().count(101001001), 1);
  EXPECT_EQ(timed().count(101001003), 0);
  EXPECT_TRUE(log.contains("unreadable"));
  // Values that are not maps leave the batches as they are.
  timed().deserialize(json::array({1}));
  timed().deserialize(nullptr);
  EXPECT_EQ(timed().count(101001002), 3);

  // A restart reads the stored map back.
  timed().init();
  EXPECT_EQ(timed().count(101001002), 3);
  EXPECT_EQ(timed().count(101001001), 1);
}

TEST_F(TimedItemsTest, CountdownsBeginOnceAndExpire) {
  timers().addTimer("ad", 60);
  // Adding a timer does not start it, so it has no expiry date yet.
  EXPECT_FALSE(timers().isExpired("ad"));
  EXPECT_FALSE(timers().expireDate("ad"));
  timers().beginTimer("ad");
  advance(30);
  timers().beginTimer("ad");  // already begun: kept
  // Begun at 10:30:15, it ends at 10:31:15. Had the second beginTimer at 10:30:45 restarted it,
  // the date would be 30 seconds later.
  EXPECT_EQ(timers().serialize()["ad"]["expiredate"], localMillis(2026, 12, 16, 10, 31) / 1000 + 15);
  EXPECT_EQ(timers().isExpired("ad"), false);
  EXPECT_EQ(cloudKV::getInstance().get("kTimerManager"), timers().serialize());

  int calls = 0;
  timers().setCallback("ad", [&calls](const qv::datetime::DateObj&) { ++calls; });
  // Replaces the first callback. With an interval of 2 seconds, the two one-second steps below
  // give a single call.
  timers().setCallback(
      "ad", [&calls](const qv::datetime::DateObj&) { ++calls; }, 2.0f);
  advance(1.0);
  advance(1.0);
  EXPECT_EQ(calls, 1) << "one callback, every 2 s";
  timers().removeCallback("ad");
  advance(4.0);
  EXPECT_EQ(calls, 1);

  // By now 66 seconds have passed since the start (30 + 1 + 1 + 4 + 30), beyond the duration of
  // 60.
  advance(30);
  EXPECT_EQ(timers().isExpired("ad"), true);
  timers().validateAll();
  EXPECT_FALSE(timers().hasTimer("ad"));

  timers().addTimer("x", 5);
  // The stored duration 9 overrides the local 5. The entry with a text duration is dropped, and so
  // is "old", whose expiry lies far in the past.
  timers().deserialize(
      json{{"x", {{"duration", 9}}}, {"bad", {{"duration", "long"}}}, {"old", {{"duration", 1}, {"expiredate", 1}}}});
  EXPECT_EQ(timers().serialize(), (json{{"x", {{"duration", 9}}}}));
}

}  // namespace
