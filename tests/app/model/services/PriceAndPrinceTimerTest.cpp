// The daily price multiplier of power-ups bought with gold, and the prince
// mode's once-a-day timer.
#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "app/configs/kvq.h"
#include "app/model/boards/mHuangziTimer.h"
#include "app/model/player/User.h"
#include "app/model/player/mDaojuPriceStrategy.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"

namespace {

using nlohmann::json;
using requesttest::localMillis;

// Checks two rules driven by the test clock: a price multiplier that grows with the day's
// purchases, and a countdown that runs for one day. Purchases arrive as EVT_ON_BUY_DAOJU events
// after prices.init(), and the running counts live in the player's key-value store, where the
// tests read or plant them.
class PriceAndPrinceTimerTest : public servicestest::ServicesWorld {
 protected:
  void SetUp() override {
    ServicesWorld::SetUp();
    registerPlayer();
    logIn();
  }
};

TEST_F(PriceAndPrinceTimerTest, PriceRisesWithTodaysPurchasesAndFallsBackOnANewDay) {
  mDaojuPriceStrategy& prices = mDaojuPriceStrategy::getInstance();
  prices.init();
  EXPECT_DOUBLE_EQ(prices.getPrice(101001001), 30);
  // Running totals are 4, 5, 9, 10, 19 and 20, so the steps land just below and exactly on the
  // thresholds: 1.2 from 5, 1.5 from 10, 2.0 from 20.
  const std::vector<std::pair<int, double>> steps = {{4, 1.0}, {1, 1.2}, {4, 1.2}, {1, 1.5}, {9, 1.5}, {1, 2.0}};
  for (const auto& [bought, multiplier] : steps) {
    uifunc::dispatchEvent(kvq::EVT_ON_BUY_DAOJU, json{{"itemid", 101001001}, {"num", bought}});
    EXPECT_DOUBLE_EQ(prices.getMultiplier(101001001), multiplier) << CurUser->getKV("daojuBuyCount_101001001");
  }
  // Base price 30 times the multiplier 2.0.
  EXPECT_DOUBLE_EQ(prices.getPrice(101001001), 60);
  EXPECT_DOUBLE_EQ(prices.getMultiplier(101001002), 1.0);
  uifunc::dispatchEvent(kvq::EVT_ON_BUY_DAOJU, json{{"itemid", 101001001}, {"num", -50}});
  EXPECT_EQ(CurUser->getKV("daojuBuyCount_101001001"), 20) << "a negative purchase is not counted";

  setNow(localMillis(2026, 12, 17, 0, 0));
  // This read comes before the two store checks because asking for the multiplier is what notices
  // the new date and resets the counts.
  EXPECT_DOUBLE_EQ(prices.getMultiplier(101001001), 1.0);
  EXPECT_EQ(CurUser->getKV("daojuBuyCount_date"), "20261217");
  EXPECT_EQ(CurUser->getKV("daojuBuyCount_101001001", 0), 0);
}

TEST_F(PriceAndPrinceTimerTest, TodaysCountsStoredUnderTheOldDateFormStay) {
  mDaojuPriceStrategy& prices = mDaojuPriceStrategy::getInstance();
  prices.init();
  setNow(localMillis(2026, 3, 7));
  // The old form has no zero padding: 7 March 2026 is "202637", not "20260307". It must be
  // recognised as today, or the count of 9 would be reset and the multiplier fall from 1.2 to 1.0.
  Request::setKVs(json{{"daojuBuyCount_date", "202637"}, {"daojuBuyCount_101001001", 9}});
  EXPECT_DOUBLE_EQ(prices.getMultiplier(101001001), 1.2);
  EXPECT_EQ(CurUser->getKV("daojuBuyCount_101001001", 0), 9);
}

TEST_F(PriceAndPrinceTimerTest, PrinceTimerIsUpAfterADay) {
  mHuangziTimer::beginCountdown();
  EXPECT_FALSE(mHuangziTimer::timeUp());
  // One unit is two hours, so a full day is 12.0 and the 3600 seconds below take off 0.5.
  EXPECT_DOUBLE_EQ(mHuangziTimer::remainShichen(), 12.0);
  advance(3600);
  EXPECT_DOUBLE_EQ(mHuangziTimer::remainShichen(), 11.5);
  // Leaves exactly one second, to show that the timer is up at 86400 seconds and not before.
  advance(86400 - 3600 - 1);
  EXPECT_FALSE(mHuangziTimer::timeUp());
  advance(1);
  EXPECT_TRUE(mHuangziTimer::timeUp());
  EXPECT_DOUBLE_EQ(mHuangziTimer::remainShichen(), 0.0);
}

}  // namespace
