// The collection buttons off screen: the mode's button with its mark, its
// events and its callback, and the gift box with its drawn wait.
#include <gtest/gtest.h>

#include "PanelsWorld.h"
#include "app/configs/kvq.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/controls/QVButton.h"
#include "app/views/controls/uiBtnIlluRewardBox.h"
#include "app/views/controls/uiBtnIllustratedInScene.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "support/GameLog.h"

namespace {

using nlohmann::json;

class CollectionButtons : public panelstest::PanelsWorld {
 protected:
  // The empty tick gives the button a frame on the scene, so its first check has run before a test
  // looks at the mark.
  std::shared_ptr<uiBtnIllustratedInScene> place(int mode) {
    auto button = uiBtnIllustratedInScene::create(mode);
    director().getRunningScene()->addChild(button);
    tick(0.f);
    return button;
  }
  // The state arrives the way synced items do. This changes what the player holds but sends the
  // button no event, so a button already on screen keeps its mark until something makes it check
  // again.
  void hold(long long id, const char* state) {
    Request::syncItems(json::array({{{"itemid", id}, {"num", 1}, {"state", state}}}));
  }
};

TEST_F(CollectionButtons, TheButtonIsItsLayoutAndHandsItsTapOnOnlyOnceGivenACallback) {
  auto button = place(0);
  EXPECT_FLOAT_EQ(button->getContentSize().width, 143);
  EXPECT_FLOAT_EQ(button->getContentSize().height, 62);
  EXPECT_EQ(button->itemids(), (std::vector<long long>{102000001, 102000002, 102000011}));
  EXPECT_TRUE(shows("图鉴"));
  EXPECT_EQ(button->mark(), nullptr);
  tap(button->button());  // no callback yet: nothing
  int taps = 0;
  button->setCallback([&] { ++taps; });
  tap(button->button());
  EXPECT_EQ(taps, 1);
}

// A mark needs three things at once: a card of the button's own mode, the state "default" and a
// reward on the card's row. Each unmarked case lacks one of them.
TEST_F(CollectionButtons, TheMarkShowsOnlyForAHeldDefaultCardWithAReward) {
  struct Case {
    long long card;
    const char* state;
    bool marked;
  } cases[] = {
      {102000002, "default", false},  // no reward on its row
      {102000001, "claimed", false},
      {102000001, "default", true},
      {102002001, "default", false},  // a card of another mode
  };
  for (const Case& c : cases) {
    runScene();
    hold(c.card, c.state);
    auto button = place(0);
    EXPECT_EQ(button->mark() != nullptr, c.marked) << c.card << " " << c.state;
    // The card goes back to "claimed" so it cannot affect the next case. Without this, 102000001
    // left at "default" would mark the mode 0 button in the last case, where a card of another
    // mode is tested.
    hold(c.card, "claimed");
  }
}

TEST_F(CollectionButtons, EventsOnScreenShowOrCheckTheMarkAndEndWhenItLeaves) {
  auto button = place(0);
  // No card is held at "default" here, so a check would find nothing. This event therefore has to
  // raise the mark by itself, and sending it twice must still leave one.
  uifunc::dispatchEvent(kvq::EVT_NEW_UNLOCKED_CHAR_ILLUSTRATED);
  uifunc::dispatchEvent(kvq::EVT_NEW_UNLOCKED_CHAR_ILLUSTRATED);
  ASSERT_NE(button->mark(), nullptr) << "shown without a check";
  int marks = 0;
  for (const auto& c : button->getChildren()) marks += c->getTag() == uiBtnIllustratedInScene::kMarkTag;
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(button->mark()->getPosition(), (engine::Vec2{133, 52}));
  // Sampled every half second, the mark grows and shrinks twice and then rests for one second. The
  // seventh sample is the first of the next round, so a round lasts 3 s.
  const float beat[] = {1.2f, 1.f, 1.2f, 1.f, 1.f, 1.f, 1.2f};
  for (float scale : beat) {
    tick(0.5f);
    EXPECT_NEAR(button->mark()->getScale(), scale, 1e-4);
  }

  uifunc::dispatchEvent(kvq::EVT_QUIT_SILLUSTRATED_UI);
  EXPECT_EQ(button->mark(), nullptr) << "the check finds nothing to claim";
  hold(102000011, "default");
  EXPECT_EQ(button->mark(), nullptr) << "the mark does not follow the items by itself";
  uifunc::dispatchEvent(kvq::EVT_DOWNLOAD_SYNC_DONE);
  EXPECT_NE(button->mark(), nullptr);

  button->removeFromParent();
  // With the card claimed, a check would remove the mark. The mark staying up proves that the
  // event no longer reaches the removed button, which the local shared pointer keeps alive.
  hold(102000011, "claimed");
  uifunc::dispatchEvent(kvq::EVT_QUIT_SILLUSTRATED_UI);
  EXPECT_NE(button->mark(), nullptr) << "off screen it listens no more";
}

TEST_F(CollectionButtons, AModeWithoutCardRowsNeverMarksThroughTheCheck) {
  // The held card would mark a mode 0 button. Mode 5 has no card ids to look through, so neither
  // its first check nor a later event finds anything.
  hold(102000001, "default");
  auto button = place(5);
  EXPECT_TRUE(button->itemids().empty());
  EXPECT_EQ(button->mark(), nullptr);
  uifunc::dispatchEvent(kvq::EVT_DOWNLOAD_SYNC_DONE);
  EXPECT_EQ(button->mark(), nullptr);
}

TEST_F(CollectionButtons, TheGiftBoxWaitsTheSameDrawnTimeEachCycleAndEachBoxDrawsItsOwn) {
  // The fixed seed makes the two draws the same on every run, so the test that they differ cannot
  // fail by chance.
  engine::random::seed(7);
  auto a = uiBtnIlluRewardBox::create(json{{"id", 101018000}, {"gamemode", 0}}, 3, 11);
  auto b = uiBtnIlluRewardBox::create(json{{"id", 101018000}, {"gamemode", 0}}, 3, 11);
  for (float w : {a->wait(), b->wait()}) {
    EXPECT_GE(w, 0.5f);
    EXPECT_LT(w, 1.f);
  }
  EXPECT_NE(a->wait(), b->wait());
  director().getRunningScene()->addChild(a);
  EXPECT_FLOAT_EQ(a->getContentSize().width, a->btn()->getContentSize().width);
  const float d = a->wait();
  for (int cycle = 0; cycle < 3; ++cycle) {
    // One cycle lasts the wait plus 0.8 s. The samples fall 0.01 s before the growth starts, 0.2 s
    // into it at full size, and at the cycle's end: d - 0.01 + 0.21 + 0.6 = d + 0.8. A wait drawn
    // anew each cycle would shift the later samples off these points.
    tick(d - 0.01f);
    EXPECT_NEAR(a->btn()->getScale(), 1.f, 1e-4) << cycle;
    tick(0.21f);
    EXPECT_NEAR(a->btn()->getScale(), 1.1f, 1e-3) << cycle;
    tick(0.6f);
    EXPECT_NEAR(a->btn()->getScale(), 1.f, 1e-4) << cycle;
  }
}

TEST_F(CollectionButtons, AGiftBoxTapWithNoApplicationToShowTheRewardIsLoggedAndTheBoxStays) {
  testsupport::GameLog log(tmp_.path());
  auto box = uiBtnIlluRewardBox::create(json{{"id", 101018000}, {"gamemode", 0}}, 3, 11);
  director().getRunningScene()->addChild(box);
  tap(box->btn());
  EXPECT_TRUE(log.mentions("no screen or application to show the completion reward"));
  EXPECT_EQ(box->getParent(), director().getRunningScene());
  // The box must still be running its animation after the failed tap, not merely remain on the
  // scene.
  EXPECT_GT(box->btn()->getNumberOfRunningActions(), 0u);
}

}  // namespace
