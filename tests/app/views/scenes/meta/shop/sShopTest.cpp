// The item shop off screen: its rows, and purchases through the real handler
// on a temporary database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/User.h"
#include "app/model/player/mAchievements.h"
#include "app/net/Request.h"
#include "app/views/layers/Toast.h"
#include "app/views/scenes/meta/sShop.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

// Pushes the shop onto a running scene, taps its buttons and compares three places that must
// agree: the labels, the player's stored items and the gold events caught in seen. The fixture
// registers a player and starts listening before the shop is pushed, so the events of each
// purchase can be counted from zero. Gold is an ordinary item count, which setGold writes through
// Request before the taps. The last test also follows the spending into the achievement switches.
class sShopTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    registerPlayer();
    Toast::reset();
    runScene();
    listen(kvq::EVT_CHONGHUA_USE_GOLD);
  }
  // The scene goes first, while the player and database it works on still exist. The achievements
  // are reset because one test installs a popup handler that refers to a local vector, already
  // gone by now.
  void TearDown() override {
    leaveScene();
    mAchievements::reset();
    RequestWorld::TearDown();
  }
  // The returned reference stays valid only while something else owns the view, since the local
  // pointer ends here. A test that reads the shop after it is popped must take its own shared
  // pointer first.
  sShop& push() {
    auto view = QVView::create<sShop>(nullptr, std::string("sShop"), std::nullopt);
    director().pushScene(view->wrapScene());
    tick(0.f);
    tick(0.f);
    return *view;
  }
  // Sets the balance to an absolute amount rather than adding to it: after setGold(60), two
  // purchases at 30 leave 0.
  void setGold(long long gold) { Request::syncItems(json::array({{{"itemid", 101003001}, {"num", gold}}})); }
  engine::Node* row(const sShop& shop, long long id) const {
    return shop.holder()->findDescendantByName("row_" + std::to_string(id));
  }
  std::string text(engine::Node* root, const char* name) const {
    auto* label = dynamic_cast<engine::Label*>(root->findDescendantByName(name));
    return label ? label->getString() : "<none>";
  }
  int toastsShowing(const std::string& text) {
    int n = 0;
    // Counts top-level children of the running scene that hold the text at some depth, so a toast
    // with nested nodes still counts once.
    for (const auto& c : director().getRunningScene()->getChildren()) {
      std::function<bool(const engine::Node*)> has = [&](const engine::Node* node) {
        if (auto* l = dynamic_cast<const engine::Label*>(node); l && l->getString() == text) return true;
        for (const auto& k : node->getChildren())
          if (has(k.get())) return true;
        return false;
      };
      if (c.get() != director().getRunningScene() && has(c.get())) ++n;
    }
    return n;
  }
};

TEST_F(sShopTest, RowsStandSmallestIdOnTopWithNameCountPriceAndVersion) {
  auto& shop = push();
  auto* top = row(shop, 101001001);
  auto* bottom = row(shop, 101001003);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  // The y axis points up, so the smaller id on top means the larger y.
  EXPECT_GT(top->getPositionY(), bottom->getPositionY());
  EXPECT_EQ(text(top, "phName"), "鹤顶红");
  EXPECT_EQ(text(top, "phPrice"), "30");
  EXPECT_EQ(text(top, "phNum"), std::to_string(CurUser->countForItemid(101001001)));
  auto* version = dynamic_cast<engine::Label*>(shop.findDescendantByName("lblVersion"));
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->getString().rfind("Build Version:", 0), 0u);
  EXPECT_NE(shop.findDescendantByName("btnBack"), nullptr);
  EXPECT_NE(shop.findDescendantByName("uiGold"), nullptr);
}

TEST_F(sShopTest, BuyingTakesThePriceAddsAPieceAndTalliesEveryPieceWithOneToast) {
  auto& shop = push();
  setGold(60);
  // Counts are compared with this starting value, so the test does not depend on what a new player
  // already owns.
  const long long before = dbCount(101001001);
  auto* buy = row(shop, 101001001)->findDescendantByName("btnBuy");
  tap(buy);
  tap(buy);  // exactly the price left: bought, no gold left
  EXPECT_EQ(CurUser->gold(), 0);
  EXPECT_EQ(dbCount(101003001), 0);
  EXPECT_EQ(dbCount(101001001), before + 2);
  EXPECT_EQ(text(row(shop, 101001001), "phNum"), std::to_string(before + 2));
  EXPECT_EQ(shop.tally().counts().at(101001001), 2);
  // Two purchases leave a single toast showing, while the tally above has counted both.
  EXPECT_EQ(toastsShowing("购买成功~"), 1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].payload, json::array({30}));

  // Too little gold: a toast says so and nothing changes.
  const json snap = snapshot();
  // The balance is 0 here against a price of 30. The whole snapshot is compared, so a partial
  // write would show as well.
  tap(buy);
  EXPECT_EQ(snapshot(), snap);
  EXPECT_EQ(toastsShowing("元宝不足"), 1);
  EXPECT_EQ(shop.tally().counts().at(101001001), 2);
  EXPECT_EQ(seen.size(), 2u);

  // Back pops the scene; the tally is reported and emptied on exit. The test
  // keeps the scene alive to read its tally afterwards.
  const auto keep = shop.shared_from_this();
  tap(shop.findDescendantByName("btnBack"));
  // The pop takes effect on a tick, so the tally is read only after the scene has had its exit.
  tick(0.f);
  EXPECT_TRUE(shop.tally().counts().empty());
}

TEST_F(sShopTest, PurchasesAddTheirPriceToTheGoldSpentAndEarnTheFirstThreshold) {
  mAchievements::init();
  std::vector<std::string> earned;
  mAchievements::setPopup([&earned](const std::string& key) { earned.push_back(key); });
  auto& shop = push();
  // 240 pays for eight pieces at 30, so the seven taps below never run short of gold.
  setGold(240);
  auto* buy = row(shop, 101001001)->findDescendantByName("btnBuy");
  // Six purchases spend 6 * 30 = 180, still under 200, so nothing may be earned yet.
  for (int i = 0; i < 6; ++i) tap(buy);
  EXPECT_EQ(GlobalSwitch::get("chonghua_gold_used"), 180);
  EXPECT_TRUE(earned.empty());
  tap(buy);  // 210 spent: past 200, short of 300
  EXPECT_EQ(GlobalSwitch::get("chonghua_gold_used"), 210);
  EXPECT_EQ(GlobalSwitch::get("chonghua_gold_used_200"), true);
  // Compared as "not true" because a switch that was never set need not hold false.
  EXPECT_NE(GlobalSwitch::get("chonghua_gold_used_300"), true);
  EXPECT_EQ(earned, std::vector<std::string>{"chonghua_gold_used_200"});
}

}  // namespace
