// The completion-reward dialog off screen: which slots of a row are rewards,
// the gift box opening the dialog, the background closing it, and rewards
// without a game-data row left out.
#include <gtest/gtest.h>

#include "app/AppBase.h"
#include "app/QVView.h"
#include "app/model/screens/mCompletionRewards.h"
#include "app/views/controls/QVButton.h"
#include "app/views/controls/uiBtnIlluRewardBox.h"
#include "app/views/layers/uiIllustratedCompletionReward.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "support/AppSceneWorld.h"
#include "support/GameLog.h"
#include "support/RequestTestSupport.h"

namespace {

using mCompletionRewards::Reward;
using nlohmann::json;

// Each slot is judged by itself, so a bad one does not end the reading: with a zero count in slot
// 1, slot 2 still gives its reward. Numbers written as text are skipped and not converted, and a
// row that is not an object gives an empty list.
TEST(CompletionRewards, OnlySlotsWithAPositiveItemAndCountAreRewards) {
  struct Case {
    const char* what;
    json conf;
    std::vector<Reward> rewards;
  } cases[] = {
      {"three slots",
       {{"itemid1", 101003001},
        {"num1", 500},
        {"itemid2", 101001001},
        {"num2", 2},
        {"itemid3", 101001003},
        {"num3", 2}},
       {{101003001, 500}, {101001001, 2}, {101001003, 2}}},
      {"no slots", {{"id", 101018000}, {"gamemode", 0}}, {}},
      {"zero count", {{"itemid1", 101003001}, {"num1", 0}, {"itemid2", 101001001}, {"num2", 1}}, {{101001001, 1}}},
      {"zero or negative item", {{"itemid1", 0}, {"num1", 5}, {"itemid3", -4}, {"num3", 5}}, {}},
      {"count without item", {{"num2", 3}}, {}},
      {"text values", {{"itemid1", "101003001"}, {"num1", "5"}}, {}},
      {"not an object", json::array({1, 2}), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(mCompletionRewards::rewardsOf(c.conf), c.rewards) << c.what;
}

// Runs the dialog in a started app with the project's own resources, since reward items need both
// their images and their game data.
class CompletionRewardDialog : public testsupport::AppSceneWorld {
 protected:
  void SetUp() override {
    AppSceneWorld::SetUp();
    engine::FileUtils::getInstance()->addSearchPath(PALACE_RES_DIR);
    registerPlayer();
    startApp();
  }
  uiIllustratedCompletionReward* dialogOnScene() {
    // Looks only at direct children of the scene, so it also checks that the dialog is placed on
    // the scene itself and not inside the view holding the gift box.
    for (const auto& child : director().getRunningScene()->getChildren())
      if (auto* d = dynamic_cast<uiIllustratedCompletionReward*>(child.get())) return d;
    return nullptr;
  }
  static std::string text(const engine::Node* root, const std::string& name) {
    auto* l = root ? dynamic_cast<engine::Label*>(root->findDescendantByName(name)) : nullptr;
    // A missing label gives a marker and not an empty string, so it can't be mistaken for a label
    // without text.
    return l ? l->getString() : "<none>";
  }
};

TEST_F(CompletionRewardDialog, TheGiftBoxOpensItCentredAndTheBackgroundClosesIt) {
  // Two of the three slots are filled, so the dialog must show two items. Its progress text comes
  // from the 3 and 11 given to the box.
  const json conf{{"id", 101018000}, {"gamemode", 0},        {"itemid1", 101003001},
                  {"num1", 500},     {"itemid2", 101001001}, {"num2", 2}};
  auto host = QVView::create<QVView>(app_.get(), std::string("host"), std::nullopt);
  director().getRunningScene()->addChild(host);
  auto box = uiBtnIlluRewardBox::create(conf, 3, 11);
  host->addChild(box);
  tap(box->btn());

  auto* dialog = dialogOnScene();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->conf(), conf);
  const engine::Size win = director().getWinSize();
  // The dialog's own middle is turned into world coordinates, so the check holds whatever its
  // anchor point is. Half a unit is allowed for rounding.
  const engine::Vec2 centre =
      dialog->convertToWorldSpace({dialog->getContentSize().width / 2, dialog->getContentSize().height / 2});
  EXPECT_NEAR(centre.x, win.width / 2, 0.5f);
  EXPECT_NEAR(centre.y, win.height / 2, 0.5f);
  EXPECT_EQ(text(dialog->panel(), "lblProgress"), "3/11");
  ASSERT_EQ(dialog->items().size(), 2u);
  EXPECT_EQ(text(dialog->items()[0], "lblNum"), "×500");
  EXPECT_EQ(text(dialog->items()[1], "lblNum"), "×2");
  // Opening the dialog must not move or use up the box, which stays under its host.
  EXPECT_EQ(box->getParent(), host.get()) << "the box stays";

  // The panel has to take this tap; if it fell through to the background, the dialog would close
  // while the player is reading it.
  tap(dialog->panel());
  ASSERT_EQ(dialogOnScene(), dialog) << "a tap on the panel stays on the panel";
  // A point near the corner lies outside the centred panel, so only the background can receive it.
  tapAt({10, 10});  // the dimmed background, off the panel
  EXPECT_EQ(dialogOnScene(), nullptr);
  EXPECT_NE(host->getParent(), nullptr) << "the screen under it stays";
}

TEST_F(CompletionRewardDialog, ARowWithoutRewardsOrWithUnknownItemsShowsOnlyWhatItCan) {
  struct Case {
    const char* what;
    json conf;
    std::vector<std::string> nums;
    // Tells a row that simply has no rewards, which is normal and stays silent, from one that
    // names an unknown item, which must leave a log entry.
    bool logged;
  } cases[] = {
      {"no rewards", {{"id", 101018005}, {"gamemode", 5}}, {}, false},
      {"an item without a row between two known",
       {{"itemid1", 101003001}, {"num1", 5}, {"itemid2", 101001009}, {"num2", 1}, {"itemid3", 101001003}, {"num3", 2}},
       {"×5", "×2"},
       true},
  };
  for (const Case& c : cases) {
    // A new log for each case, so that a message from one case doesn't count for another.
    testsupport::GameLog log(tmp_.path());
    auto dialog = uiIllustratedCompletionReward::create(c.conf, 0, 11);
    director().getRunningScene()->addChild(dialog);
    std::vector<std::string> nums;
    // The unknown item is in the middle slot, so the result ×5, ×2 shows that the items after it
    // are still built and no empty place is left.
    for (auto* item : dialog->items()) nums.push_back(text(item, "lblNum"));
    EXPECT_EQ(nums, c.nums) << c.what;
    EXPECT_EQ(text(dialog->panel(), "lblProgress"), "0/11") << c.what;
    EXPECT_EQ(log.mentions("a reward item has no game-data row"), c.logged) << c.what;
    // Taken off the scene so that the next case starts without the old dialog.
    dialog->removeFromParent();
  }
}

}  // namespace
