// The character cards: what they show, when their background closes them,
// the claim, and a close that happens once.
#include <gtest/gtest.h>

#include <functional>

#include "CollectionWorld.h"
#include "app/components/GameObject.h"
#include "app/components/ui/UIQueue.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiUnlockBlackIllustrated.h"
#include "app/views/layers/uiUnlockCharIllustrated.h"
#include "app/views/layers/uiUnlockNormalIllustrated.h"
#include "engine/Director.h"
#include "engine/Label.h"

namespace {

// Shared by the character-card tests. It keeps the card in a member because the scene lets go of a
// closed card, and the tests still call it afterwards to check that it has no parent.
class CardDialogTest : public collectiontest::CollectionWorld {
 protected:
  // Starts a fresh scene on each call, so one test can open several cards in turn. The unlock is
  // recorded before the card is created, which makes a paying card open with its reward waiting.
  // Pass false for an index that has no table row. A second call replaces the member, so don't use
  // the reference from the first one after it.
  uiUnlockNormalIllustrated& open(int index, bool record = true) {
    runScene();
    if (record) Request::unlockCharIllustrated(jxUtils::illustratedCharItemId(0, index));
    card = uiUnlockCharIllustrated::create(0, index);
    qv::ui::addToCenter(card, director().getRunningScene());
    return *card;
  }
  // The card shown through a dialog queue, so its closes are counted.
  uiUnlockNormalIllustrated& openQueued(int index) {
    runScene();
    Request::unlockCharIllustrated(jxUtils::illustratedCharItemId(0, index));
    // The queue is a component, so it needs a host object, and the fixture keeps that host alive
    // for as long as the queue has to work.
    queueHost = std::make_shared<GameObject>();
    queueHost->addComponent(components::UIQueue::kName);
    card = uiUnlockCharIllustrated::create(0, index);
    // The show callback holds the card weakly, so the callback itself doesn't keep the card alive.
    // If the card is gone when its turn comes, nothing is added to the scene.
    auto weak = std::weak_ptr<uiUnlockNormalIllustrated>(card);
    queueHost->component<components::UIQueue>()->queueshow(card, [weak](engine::Scene* s) {
      if (auto c = weak.lock()) qv::ui::addToCenter(c, s);
    });
    return *card;
  }
  std::string text(const std::string& name) const { return textOf(findIn(card.get(), name)); }
  std::shared_ptr<uiUnlockNormalIllustrated> card;
  std::shared_ptr<GameObject> queueHost;
};

TEST_F(CardDialogTest, TheFactoryGivesTheGodCardForTheGod) {
  // 10 and 11 sit on either side of the boundary: the last ordinary card and the god.
  EXPECT_FALSE(uiUnlockCharIllustrated::create(0, 10)->isGod());
  EXPECT_TRUE(uiUnlockCharIllustrated::create(0, 11)->isGod());
}

TEST_F(CardDialogTest, ACardShowsItsNameTagStoryAndReward) {
  auto& c = open(5);
  EXPECT_EQ(text("lblTitle"), "「卡5」");
  EXPECT_EQ(text("lblDesc"), "签5");
  // Index 5 is odd, so its row pays 5 of the reward item, which the label writes as x5.
  EXPECT_EQ(text("lblReward"), "元宝x5");
  EXPECT_NE(findIn(&c, "btnClaim"), nullptr);
  EXPECT_NE(findIn(&c, "bird"), nullptr);
  auto& god = open(11);
  EXPECT_EQ(findIn(&god, "bird"), nullptr);
  EXPECT_NE(findIn(&god, "honghuaTop"), nullptr);
}

TEST_F(CardDialogTest, TheBackgroundClosesACardWithoutAnOpenRewardOnlyAfterItsOpening) {
  struct Case {
    int index;
    bool bound;
  };
  // Card 4 is even and pays nothing, so its background closes it once the opening is over. Card 5
  // has an unclaimed reward, so its background must stay unbound even then, or a stray tap would
  // skip the claim.
  for (const Case& k : std::vector<Case>{{4, true}, {5, false}}) {
    auto& c = open(k.index);
    EXPECT_FALSE(c.isBackgroundBound());
    tick(0.5f);
    EXPECT_EQ(c.isBackgroundBound(), k.bound) << k.index;
  }
}

TEST_F(CardDialogTest, ClaimingPaysTostsAndClosesBySelfAfterHalfASecond) {
  auto& c = openQueued(5);
  tick(0.5f);
  // Gold is read just before the claim, so the check measures the 5 paid and not the player's
  // starting amount.
  const long long gold = CurUser->gold();
  c.onClaim();
  EXPECT_EQ(CurUser->gold(), gold + 5);
  EXPECT_EQ(jxUtils::getIllustrationState(102000005), jxUtils::ILLUSTRATION_CLAIMED);
  EXPECT_NE(findIn(&c, "lblClaimed"), nullptr);
  EXPECT_EQ(findIn(&c, "btnClaim"), nullptr);
  EXPECT_TRUE(c.isBackgroundBound());
  // At 0.4 s the half second has not run out. The next tick brings the total to 0.6 s and the
  // close has begun, and 0.3 s more lets it finish and detach the card.
  tick(0.4f);
  EXPECT_FALSE(c.isClosing());
  tick(0.2f);
  EXPECT_TRUE(c.isClosing());
  tick(0.3f);
  EXPECT_EQ(card->getParent(), nullptr);
  // The count comes from the close event that the base fixture listens to, so it also shows that
  // the queue was told exactly once.
  EXPECT_EQ(closes(), 1);
}

TEST_F(CardDialogTest, ATapWhileTheCardClosesDoesNotCloseItTwice) {
  auto& c = openQueued(5);
  tick(0.5f);
  c.onClaim();
  tick(0.1f);
  c.onDismiss();  // a tap within the 0.5 s
  tick(0.1f);
  c.onDismiss();  // and another while it shrinks
  // A full second passes the moment when the claim's own half-second close falls due, so a second
  // close from that timer would show in the count too.
  tick(1.f);
  EXPECT_EQ(card->getParent(), nullptr);
  EXPECT_EQ(closes(), 1) << "the queue moves on once";
}

TEST_F(CardDialogTest, ADismissCallbackStandsInForTheClose) {
  auto& c = open(4);
  int called = 0;
  // Card 4 has no reward, so the dismissal is not held up by a claim. With a callback set,
  // dismissing only calls it, and the card stays open until someone else closes it.
  c.setCbOnDismiss([&called] { ++called; });
  tick(0.5f);
  c.onDismiss();
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(c.isClosing());
}

TEST_F(CardDialogTest, ACardWithoutATableRowStillOpens) {
  // The table ends at 11, so 12 finds no row and nothing is recorded for it. The title keeps its
  // brackets around an empty name, and with no reward to claim the background closes the card as
  // usual.
  auto& c = open(12, false);
  EXPECT_EQ(text("lblTitle"), "「」");
  tick(0.5f);
  EXPECT_TRUE(c.isBackgroundBound());
}

TEST_F(CardDialogTest, TheBlackCardIgnoresItsBackgroundAndClosesThroughItsButton) {
  runScene();
  auto black = uiUnlockBlackIllustrated::create(101019002);
  qv::ui::addToCenter(black, director().getRunningScene());
  tick(0.5f);
  EXPECT_EQ(textOf(findIn(black.get(), "lblTitle")), "「影二」");
  tap(findIn(black.get(), "bgButton"));
  // This wait is longer than the 0.3 s that is enough for the real close below, so a close started
  // by the tap would have removed the card by now.
  tick(0.5f);
  EXPECT_NE(black->getParent(), nullptr);
  black->dismiss();
  // The second call comes while the first close is still running and must do no harm.
  black->dismiss();
  tick(0.3f);
  EXPECT_EQ(black->getParent(), nullptr);
}

}  // namespace

// Each card darkens the screen behind it while it opens, to 102 of 255.
TEST_F(CardDialogTest, TheOpeningFadesInTheDarkBackdrop) {
  struct Case {
    const char* name;
    // Returns the base node pointer so that dialogs of unrelated classes can go through the same
    // loop.
    std::function<engine::Node::Ptr()> make;
  };
  const Case cases[] = {
      {"ordinary", [] { return uiUnlockCharIllustrated::create(0, 4); }},
      {"god", [] { return uiUnlockCharIllustrated::create(0, 11); }},
      {"black", [] { return uiUnlockBlackIllustrated::create(101019002); }},
  };
  for (const auto& k : cases) {
    runScene();
    auto dialog = k.make();
    qv::ui::addToCenter(dialog, director().getRunningScene());
    auto* bg = findIn(dialog.get(), "bg");
    ASSERT_NE(bg, nullptr) << k.name;
    // Checked before any time passes: the backdrop must start fully transparent, or the screen
    // would darken with a jump.
    EXPECT_EQ(bg->getDisplayedOpacity(), 0) << k.name;
    tick(0.1f);
    EXPECT_GT(bg->getDisplayedOpacity(), 0) << k.name << ": under way";
    tick(0.4f);
    EXPECT_EQ(bg->getDisplayedOpacity(), 102) << k.name;
  }
}
