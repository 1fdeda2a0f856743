// The flip card, the two gold counters and the progress bar, with the
// numbers the screens rely on.
#include <gtest/gtest.h>

#include <vector>

#include "app/QVView.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/views/controls/uiCard.h"
#include "app/views/controls/uiGold.h"
#include "app/views/controls/uiProgress.h"
#include "app/views/kit/qvui.h"
#include "engine/FileUtils.h"
#include "support/LoggedTest.h"

namespace {

using nlohmann::json;

class WidgetsTest : public testsupport::LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    // Images that a test writes under img/ go into the temporary folder, which has to be on the
    // search path before a widget loads them.
    engine::FileUtils::getInstance()->setSearchPaths({tmp_.path()});
    // CurUser is global, so the previous user is kept and put back in TearDown. The new one gets
    // its 12 gold before a counter is created.
    savedUser = CurUser;
    CurUser = std::make_shared<User>();
    setGold(12);
    scene = runScene();
  }
  void TearDown() override {
    CurUser = savedUser;
    LoggedTest::TearDown();
  }
  // The fixed id 7 makes repeated calls update one and the same item, so n replaces the amount
  // instead of adding to it.
  void setGold(long long n) {
    CurUser->networkUpdate(
        {{"id", 1}, {"items", json::array({{{"id", 7}, {"itemid", kvq::ITEMID_GOLD}, {"num", n}}})}});
  }
  std::shared_ptr<User> savedUser;
  engine::Scene* scene = nullptr;
};

TEST_F(WidgetsTest, CardFlipsInOneSecondAndAlternatesItsFaces) {
  auto back = engine::Node::create();
  back->setContentSize({80, 120});
  auto front = engine::Node::create();
  front->setContentSize({100, 150});
  auto card = uiCard::create(back, front);
  EXPECT_EQ(card->getContentSize(), (engine::Size{100, 150}));
  EXPECT_FALSE(back->isVisible());
  scene->addChild(card);
  std::vector<bool> heard;
  card->setCbOnOpen([&](bool origHiddenShown) { heard.push_back(origHiddenShown); });

  card->open();
  // Four steps reach 0.4 s and two more reach 0.6 s, on either side of the half-way point where
  // the faces swap, so the checks do not depend on rounding at 0.5 s.
  tick(0.1f, 4);
  EXPECT_TRUE(front->isVisible());  // still turning
  tick(0.1f, 2);
  EXPECT_FALSE(front->isVisible());
  EXPECT_TRUE(back->isVisible());
  EXPECT_TRUE(heard.empty());
  tick(0.1f, 5);
  // true says that the face hidden at the start is now the one shown; the next flip reports false.
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_EQ(card->layerOut(), back.get());

  card->open();
  tick(0.1f, 11);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_TRUE(front->isVisible());
  EXPECT_FALSE(back->isVisible());
}

TEST_F(WidgetsTest, BadgeWidthFollowsTheCountAndTheMinimum) {
  struct Case {
    float label;
    std::optional<engine::Size> minimum;
    engine::Size badge;
  };
  // The cases fit a width of label + 130, raised to 250 or to the given minimum: 30 + 130 = 160
  // becomes 250, 180 + 130 = 310 stays, and 200 + 130 = 330 passes the minimum of 300. The height
  // does not fall below 50, even with a minimum of 40.
  for (const Case& c : std::vector<Case>{{30, std::nullopt, {250, 50}},
                                         {180, std::nullopt, {310, 50}},
                                         {30, engine::Size{300, 60}, {300, 60}},
                                         {200, engine::Size{300, 40}, {330, 50}}}) {
    EXPECT_EQ(uiGold2::badgeSize(c.label, c.minimum), c.badge) << c.label;
  }
  writePng("img/levelui/biaotilan.png", 40, 20, {1, 2, 3, 255});
  auto badge = QVView::make<uiGold2>();
  EXPECT_EQ(badge->getContentSize(), (engine::Size{250, 50}));  // "12" is a narrow label
  EXPECT_EQ(badge->lblgold()->getString(), "12");
}

TEST_F(WidgetsTest, CountersFollowGoldOnlyWhileOnTheScene) {
  auto plain = QVView::make<uiGold>();
  auto badge = QVView::make<uiGold2>();
  const engine::Size plainSize = plain->getContentSize();
  EXPECT_EQ(plain->lblgold()->getString(), "12");
  setGold(40);  // not on a scene yet
  EXPECT_EQ(plain->lblgold()->getString(), "12");

  qv::ui::addToCenter(plain, scene);
  qv::ui::addToCenter(badge, scene);
  setGold(1234567);
  EXPECT_EQ(plain->lblgold()->getString(), "1234567");
  EXPECT_EQ(plain->getContentSize(), plainSize);  // the count grows, the view stays
  EXPECT_EQ(badge->lblgold()->getString(), "1234567");

  // Another item leaves both alone.
  CurUser->networkUpdate({{"id", 1}, {"items", json::array({{{"id", 8}, {"itemid", 101001001}, {"num", 2}}})}});
  EXPECT_EQ(badge->lblgold()->getString(), "1234567");

  // plain and badge still hold the views, so their labels can be read after removal. The listener
  // count of 0 shows that leaving the scene unsubscribes both.
  plain->removeFromParent();
  badge->removeFromParent();
  setGold(5);
  EXPECT_EQ(plain->lblgold()->getString(), "1234567");
  EXPECT_EQ(badge->lblgold()->getString(), "1234567");
  EXPECT_EQ(CurUser->events().listenerCount(kvq::EVT_ITEM_UPDATED), 0);
}

TEST_F(WidgetsTest, BadgeFadesInAndOut) {
  auto badge = QVView::make<uiGold2>();
  qv::ui::addToCenter(badge, scene);
  badge->playInAnimation(0.2f);
  EXPECT_EQ(badge->bg()->getOpacity(), 0);
  tick(0.1f, 3);
  EXPECT_EQ(badge->bg()->getOpacity(), 255);
  badge->playOutAnimation(0.2f);
  tick(0.1f, 3);
  EXPECT_EQ(badge->bg()->getOpacity(), 0);
  EXPECT_EQ(badge->lblgold()->getDisplayedOpacity(), 0);
}

class ProgressTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    writePng("img/bar_bg.png", 8, 8, {50, 50, 50, 255});
    writePng("img/bar_fill.png", 4, 4, {200, 50, 50, 255});
    // 41 is the least fill width and 270 x 30 the size of the bar, the numbers behind the widths
    // expected in these tests.
    bar = uiProgress::create("bar_bg", "bar_fill", 41, {270, 30});
    scene->addChild(bar);
  }
  float fill() const { return bar->progress()->getContentSize().width; }
  std::shared_ptr<uiProgress> bar;
};

TEST_F(ProgressTest, FillIsThePercentageOfTheWidthButNeverBelowTheMinimum) {
  EXPECT_EQ(bar->percentage(), 0);
  EXPECT_FLOAT_EQ(fill(), 41.f);
  bar->setPercentage(0);
  EXPECT_FLOAT_EQ(fill(), 41.f);
  bar->setPercentage(50);
  EXPECT_FLOAT_EQ(fill(), 135.f);
  EXPECT_FLOAT_EQ(bar->progress()->getContentSize().height, 30.f);
  // The minimum limits the drawn width, not the stored value: percentage() still gives 10. 41 of
  // 270 is about 15.2 %, so smaller percentages look alike.
  bar->setPercentage(10);  // 27 wide would be below the minimum
  EXPECT_FLOAT_EQ(fill(), 41.f);
  EXPECT_EQ(bar->percentage(), 10);
  // Its left edge stays on the background's.
  EXPECT_NEAR(bar->progress()->getBoundingBox().getMinX(), 0.f, 1e-3);
}

TEST_F(ProgressTest, AnimatedStepsTwoPointsEveryHundredthAndStopsShort) {
  bar->setPercentage(33.3, true);
  std::vector<double> seen;
  for (int i = 0; i < 25; ++i) {
    tick(0.01f);
    if (seen.empty() || seen.back() != bar->percentage()) seen.push_back(bar->percentage());
  }
  // The goal of 33.3 is not a multiple of the step: 32 + 2 = 34 would pass it, so stepping ends at
  // 32. 0 to 32 in twos makes 17 values, and 25 ticks leave room to see the last one hold.
  ASSERT_EQ(seen.size(), 17u);  // 0, 2, ..., 32
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen.back(), 32);
  EXPECT_NEAR(fill(), 270.f * 0.32f, 1e-3);

  bar->setPercentage(40);
  bar->setPercentage(30, true);
  seen.clear();
  for (int i = 0; i < 10; ++i) {
    tick(0.01f);
    seen.push_back(bar->percentage());
  }
  // The first tick still shows 40, then five steps of 2 cover the gap of 10 exactly and the value
  // stays at 30.
  EXPECT_EQ(seen, (std::vector<double>{40, 38, 36, 34, 32, 30, 30, 30, 30, 30}));
}

TEST_F(ProgressTest, SteppingStopsWhenTheBarLeaves) {
  bar->setPercentage(100, true);
  tick(0.01f, 5);
  const double at = bar->percentage();
  bar->removeFromParent();
  // A bar that was still stepping would move during these ticks, since 100 is far off after the
  // first five.
  tick(0.01f, 10);
  EXPECT_EQ(bar->percentage(), at);
  bar.reset();  // nothing left behind on the scheduler
  tick(0.01f, 10);
}

}  // namespace
