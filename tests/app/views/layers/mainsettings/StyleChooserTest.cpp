// The main-style chooser on screen: the style in use selected on opening,
// the same style only toasted, another one confirmed and paid, cancel and the
// confirmation's late tap area, too little gold, and closing.
#include <gtest/gtest.h>

#include "MainSettingsWorld.h"
#include "app/model/player/User.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/model/screens/mMainStyleChoice.h"
#include "app/net/Request.h"
#include "app/utilities/cloudKV.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/Toast.h"
#include "app/views/layers/uiChangeMainSceneConfirm.h"
#include "app/views/layers/uiChooseMainSceneStyle.h"
#include "engine/Label.h"

namespace {

using nlohmann::json;

// Drives the style chooser headless through taps and checks what they leave behind: gold, the
// donated total, toasts, the stored style and the two callbacks. SetUp registers a player and
// stores sMainEasy2, so every test opens with that style in use. openChooser wires the chooser's
// callbacks to dismissed and changedTo, which let a test tell a closed chooser from a switched
// style. Gold and the donated total are set before the taps that depend on them, and animation
// time is passed with tick.
class StyleChooserTest : public mainsettings::MainSettingsWorld {
 protected:
  void SetUp() override {
    MainSettingsWorld::SetUp();
    registerPlayer();
    cloudKV::getInstance().init();
    mPlayerSettings::setMainScene("sMainEasy2");  // what a new install is given
  }
  // Toasts and the key-value store are reached through static calls, so they are not tied to the
  // fixture's lifetime and are put back here, before the base class takes the world down.
  void TearDown() override {
    Toast::reset();
    cloudKV::getInstance().init();
    MainSettingsWorld::TearDown();
  }
  // Brings the balance to exactly n: whatever is held is spent first, then n is granted. From 0
  // gold the spending step is skipped, and n = 0 leaves the player with none.
  void setGold(long long n) {
    if (CurUser->gold() > 0) Request::costItem(101003001, CurUser->gold());
    if (n > 0) Request::accquireItems(json::array({{{"itemid", 101003001}, {"num", n}}}));
  }
  // Returns a borrowed pointer: the local owner ends with this function, so the scene keeps the
  // chooser alive and the pointer must not be used once the chooser has closed.
  uiChooseMainSceneStyle* openChooser() {
    auto c = uiChooseMainSceneStyle::create();
    c->setOnDismissCallback([this] { ++dismissed; });
    // The style is read back from the settings when the callback runs, so an entry in changedTo
    // also shows that the new style was stored before the host was told.
    c->setOnMainSceneStyleChanged([this] { changedTo.push_back(mPlayerSettings::getMainSceneWhich()); });
    open(c);
    c->show();
    tick(0.2f);  // the two-state buttons settle
    return c.get();
  }
  // Collects the texts in child order, looking only at labels directly under a node named "Toast".
  // A label nested deeper would be missed.
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto& c : scene->getChildren()) {
      if (c->getName() != "Toast") continue;
      for (const auto& l : c->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(l.get())) out.push_back(label->getString());
    }
    return out;
  }
  // A selection shows as a child that exists, not as one made visible. The scene name must be one
  // the chooser offers, because the square is used unchecked.
  static bool ticked(const uiChooseMainSceneStyle* c, const std::string& scene) {
    return c->square(scene)->getChildByName("tick") != nullptr;
  }
  int dismissed = 0;
  std::vector<std::string> changedTo;
};

TEST_F(StyleChooserTest, TheStyleInUseIsSelectedAndConfirmingItOnlySaysSo) {
  setGold(1000);
  cloudKV::getInstance().set(mMainStyleChoice::kTotalKey, 1332);
  auto* c = openChooser();
  EXPECT_EQ(c->curstyle(), "sMainEasy2");
  EXPECT_EQ(c->choice(), "sMainEasy2");
  EXPECT_TRUE(ticked(c, "sMainEasy2"));
  EXPECT_FALSE(ticked(c, "sMainEasy"));
  auto* total = dynamic_cast<engine::Label*>(c->panel()->findDescendantByName("lblTotal"));
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->getString(), "小主已捐善款：1332");

  tapNode(c->btnConfirm());
  EXPECT_EQ(toasts(), std::vector<std::string>{"小主当前就是这套皮肤呢"});
  EXPECT_EQ(c->confirmation(), nullptr);
  // Lets the first toast go. If it were still on screen, the one-element list compared below could
  // not tell a new toast from the old one.
  tick(2.f);
  // The other and back again: still the style in use.
  tapNode(c->preview("sMainEasy"));
  EXPECT_EQ(c->choice(), "sMainEasy");
  EXPECT_TRUE(ticked(c, "sMainEasy"));
  EXPECT_FALSE(ticked(c, "sMainEasy2"));
  tapNode(c->preview("sMainEasy2"));
  tapNode(c->btnConfirm());
  EXPECT_EQ(toasts(), std::vector<std::string>{"小主当前就是这套皮肤呢"});
  EXPECT_EQ(c->confirmation(), nullptr);
  EXPECT_EQ(CurUser->gold(), 1000);
  EXPECT_TRUE(changedTo.empty());
}

TEST_F(StyleChooserTest, ExactlyThePriceSwitchesAndTheHostTakesOver) {
  // Exactly the price, the lowest balance that may pay: 666 - 666 leaves 0.
  setGold(666);
  auto* c = openChooser();
  tapNode(c->preview("sMainEasy"));
  tapNode(c->btnConfirm());
  auto* box = c->confirmation();
  ASSERT_NE(box, nullptr);
  auto* title = dynamic_cast<engine::Label*>(box->content()->findDescendantByName("lblTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "小主确定要献666个爱心吗？");
  // The buttons answer at once, during the opening.
  tick(0.15f);
  tapNode(box->btnConfirm());
  EXPECT_EQ(changedTo, std::vector<std::string>{"sMainEasy"});
  EXPECT_EQ(CurUser->gold(), 0);
  EXPECT_EQ(mMainStyleChoice::total(), 666);
  EXPECT_NE(c->confirmation(), nullptr) << "the box does not close itself";
  // A second confirm before the host moves on pays nothing more.
  setGold(1000);
  tapNode(box->btnConfirm());
  EXPECT_EQ(changedTo.size(), 1u);
  EXPECT_EQ(CurUser->gold(), 1000);
  EXPECT_EQ(mMainStyleChoice::total(), 666);
}

TEST_F(StyleChooserTest, TooLittleGoldSaysSoAndChangesNothing) {
  // One below the price of 666, so the refusal is tested right at its limit.
  setGold(665);
  auto* c = openChooser();
  tapNode(c->preview("sMainEasy"));
  tapNode(c->btnConfirm());
  tick(0.3f);
  tapNode(c->confirmation()->btnConfirm());
  EXPECT_EQ(toasts(), std::vector<std::string>{mMainStyleChoice::kGoldShortToast});
  EXPECT_TRUE(changedTo.empty());
  EXPECT_EQ(CurUser->gold(), 665);
  EXPECT_EQ(mPlayerSettings::getMainSceneWhich(), "sMainEasy2");
  EXPECT_EQ(mMainStyleChoice::total(), 0);
}

TEST_F(StyleChooserTest, CancelAndTheConfirmationsLateTapArea) {
  setGold(1000);
  auto* c = openChooser();
  tapNode(c->preview("sMainEasy"));
  tapNode(c->btnConfirm());
  auto* box = c->confirmation();
  ASSERT_NE(box, nullptr);
  // Beside the buttons, on the box, during the first 0.3 s: nothing.
  const engine::Vec2 onBox = qv::ui::worldPositionAt(box->content(), {0.1f, 0.9f});
  tick(0.1f);
  tap(onBox);
  tap({40, 40});
  EXPECT_NE(c->confirmation(), nullptr);
  EXPECT_FALSE(box->tapAreaLive());
  // Together with the 0.1 s above this makes 0.31 s, just past the 0.3 s during which the tap area
  // is off.
  tick(0.21f);
  EXPECT_TRUE(box->tapAreaLive());
  // The position is worked out again because the box grows while it opens, so the same fraction of
  // it can lie elsewhere on screen by now.
  tap(qv::ui::worldPositionAt(box->content(), {0.1f, 0.9f}));  // the box counts as outside now
  tick(0.21f);
  EXPECT_EQ(c->confirmation(), nullptr);
  EXPECT_EQ(find(uiChooseMainSceneStyle::kName), c) << "the chooser stays open";
  EXPECT_EQ(c->choice(), "sMainEasy") << "with the selection unchanged";

  // The cancel button, at once; a dismiss callback takes the closing's place.
  tapNode(c->btnConfirm());
  // The earlier box has been dismissed, so the old pointer is stale and the new box has to be
  // fetched.
  box = c->confirmation();
  int boxDismissed = 0;
  box->setCbOnDismiss([&] { ++boxDismissed; });
  tick(0.1f);  // half grown
  tapNode(box->btnCancel());
  EXPECT_EQ(boxDismissed, 1);
  tick(0.5f);
  // Once a dismiss callback is set, cancel only calls it. The box stays up until the callback's
  // owner calls dismiss() itself.
  EXPECT_NE(c->confirmation(), nullptr);
  box->dismiss();
  tick(0.21f);
  EXPECT_EQ(c->confirmation(), nullptr);
  EXPECT_EQ(CurUser->gold(), 1000);
  EXPECT_EQ(dismissed, 0);
}

TEST_F(StyleChooserTest, OnlyTapsOutsideThePanelOrCancelClose) {
  auto* c = openChooser();
  tap(qv::ui::worldPositionAt(c->panel(), {0.5f, 0.5f}));
  tap(qv::ui::worldPositionAt(c->panel(), {0.05f, 0.05f}));
  EXPECT_EQ(dismissed, 0);
  EXPECT_NE(find(uiChooseMainSceneStyle::kName), nullptr);
  tap({20, 20});
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(find(uiChooseMainSceneStyle::kName), nullptr);

  // The counter runs on from the first chooser, which is why the next close brings it to 2.
  c = openChooser();
  tapNode(c->btnCancel());
  EXPECT_EQ(dismissed, 2);
  EXPECT_EQ(find(uiChooseMainSceneStyle::kName), nullptr);
  EXPECT_TRUE(changedTo.empty());
}

}  // namespace
