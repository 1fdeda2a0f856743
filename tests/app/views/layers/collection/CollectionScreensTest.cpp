// The collection screens off screen: the card list of a mode, the menu of
// every mode and the strip that follows claims made elsewhere.
#include <gtest/gtest.h>

#include "CollectionWorld.h"
#include "app/AppBase.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/User.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/views/controls/uiProgressIllustrated.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiIllustratedProgressBar.h"
#include "app/views/scenes/meta/sIllustrated.h"
#include "app/views/scenes/meta/sIllustratedMenu.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"

namespace {

// Adds an app object to the collection world, since entering a screen by name goes through the
// app.
class CollectionScreensTest : public collectiontest::CollectionWorld {
 protected:
  void SetUp() override {
    CollectionWorld::SetUp();
    app = std::make_unique<AppBase>();
    listen(kvq::EVT_QUIT_SILLUSTRATED_UI);
  }
  void TearDown() override {
    // The scene is left while the app still exists, so the views it entered are not torn down
    // after their app. The base fixture leaves the scene again later, which must stay harmless.
    leaveScene();
    app.reset();
    CollectionWorld::TearDown();
  }
  // Marks mode 0 cards as collected but leaves their rewards unclaimed, so odd indexes still offer
  // their gold.
  void record(std::initializer_list<int> indexes) {
    for (int i : indexes) Request::unlockCharIllustrated(jxUtils::illustratedCharItemId(0, i));
  }
  // The card list of mode 0 over a plain scene.
  sIllustrated& openList() {
    runScene();
    list = sIllustrated::create(0);
    qv::ui::addToCenter(list, director().getRunningScene());
    tick(0.f);
    return *list;
  }
  // Rows count from 0 and cards from 1, so row(0) is card 1. It reads the list member, which must
  // be set first. Fetch the row again after a claim, since its contents change.
  engine::Node* row(int idx) const { return list->table()->cellAtIndex(idx); }
  std::unique_ptr<AppBase> app;
  std::shared_ptr<sIllustrated> list;
};

TEST_F(CollectionScreensTest, TheScreensAreEnteredByName) {
  for (const char* name : {"sIllustratedMenu", "sIllustrated"}) {
    // Both screens get the same options, so the menu must accept a mode even though another test
    // enters it without one.
    auto view = app->enterSceneWithOptionsDirectly(name, nlohmann::json{{"mode", 0}});
    tick(0.f, 2);
    ASSERT_NE(view, nullptr) << name;
    EXPECT_NE(view->findDescendantByName("btnBack"), nullptr) << name << " has a way back";
  }
}

TEST_F(CollectionScreensTest, SevenCardsOfElevenFillTheBarToSixtyThree) {
  record({1, 2, 3, 4, 5, 6, 7});
  auto& l = openList();
  ASSERT_NE(l.bar(), nullptr);
  // 120 steps of 0.01 s give the bar 1.2 s to run up to its value. 7 of 11 is 63.6 percent, and
  // the bar cuts the fraction off, so it ends at 63 and not 64.
  tick(0.01f, 120);
  EXPECT_DOUBLE_EQ(l.bar()->shownPercentage(), 63);
  auto* text = dynamic_cast<engine::ui::RichText*>(l.bar()->getChildByName("lblProgress"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), "收集进度:7/11");
}

TEST_F(CollectionScreensTest, LockedCardsShowTheLockAndAGreyedClaimOrTheirName) {
  auto& l = openList();
  (void)l;
  // Nothing was recorded, so both rows are locked. A card with a reward keeps its claim button but
  // disabled, while one without a reward has no button and shows its name and tag.
  auto* withReward = row(0);  // card 1 pays gold
  auto* claim = dynamic_cast<engine::ui::Button*>(findIn(withReward, "btnClaim"));
  ASSERT_NE(claim, nullptr);
  EXPECT_FALSE(claim->isEnabled());
  EXPECT_NE(findIn(withReward, "lock"), nullptr);
  auto* withoutReward = row(1);
  EXPECT_EQ(findIn(withoutReward, "btnClaim"), nullptr);
  EXPECT_EQ(textOf(findIn(withoutReward, "lblName")), "卡2");
  EXPECT_EQ(textOf(findIn(withoutReward, "lblDesc")), "签2");
  EXPECT_NE(findIn(withoutReward, "lock"), nullptr);
}

TEST_F(CollectionScreensTest, AClaimInTheListPaysAndTheStripLosesItsGiftBox) {
  record({1, 2});
  runScene();
  // The strip is made first and stays under the list, so it has to learn of the claim from
  // outside. Card 1 is collected but unpaid, which gives it the gift box.
  auto strip = uiIllustratedProgressBar::create(0);
  qv::ui::addToCenter(strip, director().getRunningScene());
  tick(0.f);
  ASSERT_EQ(strip->entries().front().kind, "unclaimed");
  ASSERT_NE(findIn(strip.get(), "giftBox"), nullptr);
  // The refresh after the claim must not scroll the strip back, so its position is kept for
  // comparison.
  const auto offset = strip->table()->getContentOffset();

  list = sIllustrated::create(0);
  qv::ui::addToCenter(list, director().getRunningScene());
  tick(0.f);
  auto* claim = dynamic_cast<engine::ui::Button*>(findIn(row(0), "btnClaim"));
  ASSERT_NE(claim, nullptr);
  ASSERT_TRUE(claim->isEnabled());
  const long long gold = CurUser->gold();
  list->onClaim(102000001);
  EXPECT_EQ(CurUser->gold(), gold + 5);
  // No tick lies between the claim and these checks, so the list and the strip must both have
  // refreshed before onClaim returns.
  EXPECT_EQ(findIn(row(0), "btnClaim"), nullptr);
  EXPECT_EQ(textOf(findIn(row(0), "lblName")), "卡1");
  EXPECT_EQ(strip->entries().front().kind, "claimed");
  EXPECT_EQ(findIn(strip.get(), "giftBox"), nullptr);
  EXPECT_EQ(strip->table()->getContentOffset().x, offset.x);
}

TEST_F(CollectionScreensTest, TheStripOpensTheListFromItsLockAndACardFromItsCard) {
  record({1});
  runScene();
  auto strip = uiIllustratedProgressBar::create(0);
  qv::ui::addToCenter(strip, director().getRunningScene());
  tick(0.f);
  // One collected card gives two entries: card 1 at index 0 and the lock at index 1.
  ASSERT_EQ(strip->entries().size(), 2u);
  strip->onCellTouched(1);
  EXPECT_NE(find("sIllustrated"), nullptr);
  // The list opened by the first touch is still there, so the two searches use different names to
  // tell the screens apart.
  strip->onCellTouched(0);
  EXPECT_NE(find("uiUnlockCharIllustrated"), nullptr);
}

TEST_F(CollectionScreensTest, LeavingTheListAnnouncesItOnce) {
  auto& l = openList();
  l.onBack();
  tick(0.f);
  // The fixture still shares ownership of the list, so it can be asked for its parent after it has
  // left the scene.
  EXPECT_EQ(l.getParent(), nullptr);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(CollectionScreensTest, AMissingVoiceToastsTheSilentBaby) {
  record({1});
  auto& l = openList();
  // A package without the voice.
  auto* files = engine::FileUtils::getInstance();
  const std::string root = files->getDefaultResourceRootPath();
  const auto paths = files->getSearchPaths();
  // Both the search paths and the default root have to be changed, otherwise the voice could still
  // be found through the other one.
  files->setSearchPaths({});
  files->setDefaultResourceRootPath(tmp_.file("empty/"));
  l.playVoice(1);
  // Restored straight after the call and before any check, because the file utility is shared by
  // the whole process and later tests need their resources.
  files->setDefaultResourceRootPath(root);
  files->setSearchPaths(paths);
  tick(0.f);
  bool found = false;
  // The toast may hang anywhere in the scene, so the whole tree is searched. The walker is a
  // std::function because a lambda has no name of its own to call itself by.
  std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
    if (textOf(n) == sIllustrated::kSilentToast) found = true;
    for (const auto& c : n->getChildren()) walk(c.get());
  };
  walk(director().getRunningScene());
  EXPECT_TRUE(found);
}

TEST_F(CollectionScreensTest, TheMenuShowsProgressCompletionAndOpensAModesList) {
  record({1, 2, 3, 4});
  // Mode 14 has only four cards, so this completes it, while four of mode 0's eleven do not.
  for (int i = 1; i <= 4; ++i) Request::unlockCharIllustrated(jxUtils::illustratedCharItemId(14, i));
  auto menu = app->enterSceneWithOptionsDirectly("sIllustratedMenu");
  tick(0.f, 2);
  auto* m = dynamic_cast<sIllustratedMenu*>(menu.get());
  ASSERT_NE(m, nullptr);
  // The cell numbers below rely on this order: mode 14 is cell 0 and mode 0 is cell 1.
  ASSERT_EQ(m->modes().front(), 14);
  auto* tutorial = m->table()->cellAtIndex(0);
  EXPECT_EQ(textOf(findIn(tutorial, "progress")), "已攒齐");
  auto* mode0 = m->table()->cellAtIndex(1);
  EXPECT_EQ(textOf(findIn(mode0, "lblCount")), "4");
  EXPECT_NE(findIn(mode0, "giftBox"), nullptr) << "cards 1 and 3 wait for their gold";
  // Touching row 1 must open the list of the mode shown in that row, which is mode 0, and not mode
  // 1.
  m->onRowTouched(1);
  auto* list = dynamic_cast<sIllustrated*>(find("sIllustrated"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->mode(), 0);
}

}  // namespace
