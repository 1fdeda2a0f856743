// Buying power-up items in a level: the gold is compared before Request is asked.
#include <gtest/gtest.h>

#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/rules/busfunc.h"
#include "app/net/Request.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/daojuPurchase.h"
#include "support/RequestTestSupport.h"

namespace {

// Buys items through daojuPurchase for a registered player with 100 gold and compares what that
// leaves in CurUser, the database, the gold events recorded in seen and the toast on screen. SetUp
// edits the item table before the player is registered, so offers and purchases work with the same
// prices. The toast state is shared between tests, which is why it is reset both before and after
// each one.
class DaojuPurchaseTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    auto tables = requesttest::defaultTables();
    tables["client_config/daojuIOS.json"][1]["price3"] = 50;  // the undo item: 20 / 50
    setTable("client_config/daojuIOS.json", tables["client_config/daojuIOS.json"]);
    registerPlayer();  // 100 gold
    runScene();
    Toast::reset();
    listen(kvq::EVT_CHONGHUA_USE_GOLD);
  }
  void TearDown() override {
    Toast::reset();
    RequestWorld::TearDown();
  }
  void setGold(long long n) {
    // The synced number replaces the total instead of adding to it: from 100 gold, setGold(19)
    // leaves 19.
    Request::syncItems(nlohmann::json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", n}}}));
    ASSERT_EQ(CurUser->gold(), n);
  }
};

TEST_F(DaojuPurchaseTest, OffersOneAndThreeCopies) {
  // The lookup returns a general item row. The cast reaches the price columns and gives null for a
  // row of another type.
  auto row = std::dynamic_pointer_cast<const DaojuiosConf>(busfunc::getItemConfByItemid(kvq::ITEMID_HM));
  ASSERT_TRUE(row);
  const auto offers = daojuPurchase::offers(*row);
  EXPECT_EQ(offers[0].count, 1);
  EXPECT_EQ(offers[0].price, 20);
  EXPECT_EQ(offers[1].count, 3);
  EXPECT_EQ(offers[1].price, 50);
}

TEST_F(DaojuPurchaseTest, ExactGoldBuysThreeAndTheToastStays3s) {
  setGold(50);
  // The offer is {count, price}. Gold equal to the price is enough: 50 - 50 = 0.
  EXPECT_EQ(daojuPurchase::buy(kvq::ITEMID_HM, {3, 50}), daojuPurchase::Result::Bought);
  EXPECT_EQ(CurUser->gold(), 0);
  EXPECT_EQ(CurUser->countForItemid(kvq::ITEMID_HM), 3);
  EXPECT_EQ(dbCount(kvq::ITEMID_HM), 3);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].payload, nlohmann::json::array({50}));
  EXPECT_EQ(Toast::curKey(), std::optional<std::string>("shopBuyItem"));
  advance(0.4 + 2.9);  // risen, then 2.9 of its 3 s
  EXPECT_EQ(Toast::curKey(), std::optional<std::string>("shopBuyItem"));
  // 3.3 s have passed and the toast ends at 0.4 + 3 = 3.4 s, so half a second more takes it past
  // its end.
  advance(0.5);
  EXPECT_EQ(Toast::curKey(), std::nullopt);
}

TEST_F(DaojuPurchaseTest, ShortGoldAsksNothingSaysSoAndChangesNothing) {
  setGold(19);
  // Taken after setGold, so the sync itself does not count as a change.
  const auto before = snapshot();
  EXPECT_EQ(daojuPurchase::buy(kvq::ITEMID_HM, {1, 20}), daojuPurchase::Result::GoldShort);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(CurUser->gold(), 19);
  EXPECT_TRUE(seen.empty());
  // The toast says so.
  auto* scene = director().getRunningScene();
  // The scene started empty, so its one child is the toast.
  ASSERT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(DaojuPurchaseTest, AnOfferWithoutAPriceIsNotForSale) {
  const auto before = snapshot();
  // The delete item's row has no price3 in the test table.
  auto row = std::dynamic_pointer_cast<const DaojuiosConf>(busfunc::getItemConfByItemid(kvq::ITEMID_HDH));
  ASSERT_TRUE(row);
  EXPECT_EQ(daojuPurchase::buy(kvq::ITEMID_HDH, daojuPurchase::offers(*row)[1]), daojuPurchase::Result::Failed);
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(seen.empty());
}

TEST_F(DaojuPurchaseTest, TwoQuickPurchasesBothBuyTheSecondToastIsDropped) {
  auto* scene = director().getRunningScene();
  EXPECT_EQ(daojuPurchase::buy(kvq::ITEMID_HM, {1, 20}), daojuPurchase::Result::Bought);
  EXPECT_EQ(daojuPurchase::buy(kvq::ITEMID_HM, {1, 20}), daojuPurchase::Result::Bought);
  // Each purchase pays for itself: 100 - 20 - 20 = 60.
  EXPECT_EQ(CurUser->gold(), 60);
  EXPECT_EQ(CurUser->countForItemid(kvq::ITEMID_HM), 2);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(scene->getChildrenCount(), 1u);  // one toast on screen
}

}  // namespace
