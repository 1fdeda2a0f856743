// The in-level purchase dialog, built off screen.
#include <gtest/gtest.h>

#include "DialogWorld.h"
#include "app/QVView.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/net/Request.h"
#include "app/views/controls/uiDaojuHDH.h"
#include "app/views/controls/uiGold.h"
#include "app/views/layers/uiBuyDaojuInLevel.h"

namespace {

// Works on an item table whose first row gets a price of 80 for the pack of three, next to the 30
// for a single one. The purchase test counts its gold with these two prices.
class BuyDaojuDialogTest : public dialogtest::DialogWorld {
 protected:
  void SetUp() override {
    auto tables = requesttest::defaultTables();
    auto rows = tables["client_config/daojuIOS.json"];
    rows[0]["price3"] = 80;
    DialogWorld::SetUp();
    setTable("client_config/daojuIOS.json", rows);
  }
  std::shared_ptr<uiBuyDaojuInLevel> open(int itemid) {
    auto d = QVView::make<uiBuyDaojuInLevel>(itemid);
    scene_->addChild(d);
    tick(0.f);
    return d;
  }
  // Both offers name their button btnBuy, so the search has to start from the offer's own row.
  engine::Vec2 buyButton(uiBuyDaojuInLevel& d, const char* row) {
    return centre(d.panel()->findDescendantByName(row)->findDescendantByName("btnBuy"));
  }
};

TEST_F(BuyDaojuDialogTest, BuildsTheTwoOffersOfTheItem) {
  auto d = open(kvq::ITEMID_HDH);
  tick(0.2f);  // the buttons' captions ride on them from 0.1 s
  EXPECT_EQ(d->panel()->getContentSize(), (engine::Size{566, 660}));
  EXPECT_EQ(shown(d.get(), "鹤顶红"), 1);
  EXPECT_EQ(shown(d.get(), "X1"), 1);
  EXPECT_EQ(shown(d.get(), "X3"), 1);
  EXPECT_EQ(shown(d.get(), "30"), 1);  // the prices of the test table
  EXPECT_EQ(shown(d.get(), "80"), 1);
  EXPECT_NE(d->gold(), nullptr);
}

TEST_F(BuyDaojuDialogTest, ClosesOnATapOutsideOnlyAfterItsOpening) {
  auto d = open(kvq::ITEMID_HDH);
  tick(0.1f);
  // At 0.1 s the dialog is halfway through its 0.2 s opening, and a tap outside is ignored.
  tap({20, 20});
  EXPECT_EQ(d->getParent(), scene_);
  EXPECT_TRUE(d->isOpening());
  tick(0.1f);
  tick(0.f);
  EXPECT_FALSE(d->isOpening());
  // The background stops at 40 percent black: 0.4 * 255 = 102.
  EXPECT_EQ(d->bg()->getOpacity(), 102);
  tap(centre(d->panel()));  // the panel swallows its taps
  EXPECT_EQ(d->getParent(), scene_);
  tap({20, 20});
  EXPECT_TRUE(d->isClosing());
  // A buy tap while it closes does nothing.
  const long long gold = CurUser->gold();
  // Called directly, because the check is on onBuy itself: it has to refuse while the dialog is
  // closing.
  d->onBuy(0);
  EXPECT_EQ(CurUser->gold(), gold);
  tick(0.25f);
  EXPECT_EQ(d->getParent(), nullptr);
}

TEST_F(BuyDaojuDialogTest, ABoughtCopyShowsOnTheRunOutButtonAndTheNextTapUsesIt) {
  // Uses up the two copies in stock, so the button starts from 0 and the copy bought below is the
  // only one.
  Request::costItem(kvq::ITEMID_HDH, 2);
  auto button = QVView::make<uiDaojuHDH>(nullptr);
  scene_->addChild(button);
  tick(0.f);
  auto d = open(kvq::ITEMID_HDH);
  tick(0.3f);
  tap(buyButton(*d, "rowOne"));
  // 100 gold less the 30 for a single copy.
  EXPECT_EQ(CurUser->gold(), 70);
  EXPECT_EQ(button->count(), 1);
  EXPECT_EQ(d->getParent(), scene_);  // it stays open
  EXPECT_EQ(d->gold()->lblgold()->getString(), "70");
  // With a copy in stock the tap goes into use mode, although the button was empty when it was
  // built.
  button->onClick();
  EXPECT_TRUE(button->inUseMode());
  button->onCancel();

  // Short of gold: nothing bought, the dialog unchanged, the toast says so.
  Request::syncItems(nlohmann::json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", 10}}}));
  tick(2.f);
  // The pack of three costs 80 and only 10 gold is left, so gold and stock must both stay as they
  // are.
  tap(buyButton(*d, "rowThree"));
  EXPECT_EQ(CurUser->gold(), 10);
  EXPECT_EQ(button->count(), 1);
  EXPECT_EQ(shown(scene_, "元宝不足"), 1);
}

}  // namespace
