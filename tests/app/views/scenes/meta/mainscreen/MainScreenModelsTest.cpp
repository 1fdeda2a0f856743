// The main screen's models: the style choice, the kept scroll position, the
// buildings' plan for a player, the guide scroll, the panels' union key and
// the loading scene's pacing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/db/GlobalSwitch.h"
#include "app/model/player/User.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/net/Request.h"
#include "app/views/scenes/meta/sLoadGameSteps.h"
#include "app/views/scenes/meta/sMainBuildings.h"
#include "app/views/scenes/meta/sMainPanels.h"
#include "app/views/scenes/meta/sMainScroll.h"
#include "app/views/scenes/meta/sMainStyles.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

// Feeds the main screen's models plain values and compares the results, without building a scene.
// The scroll, guide and loading checks pass everything in as arguments. The style and panel checks
// go through GlobalSwitch instead, and the plan checks read the player that registerPlayer leaves
// in CurUser, so these run on the RequestWorld fixture and must register before they ask for a
// plan. Most cases sit in small tables whose rows pair an input with the expected result.
class MainModels : public requesttest::RequestWorld {};

TEST_F(MainModels, StyleChoiceFallsBackToTheRichStyleForAnyNameThatIsNoStyle) {
  struct Case {
    json stored;
    std::string expected;
  };
  const Case cases[] = {
      {nullptr, "sMainEasy"},                     // never chosen
      {{{"scene", "sMainEasy2"}}, "sMainEasy2"},  // a new install
      {{{"scene", "sMainEasy"}}, "sMainEasy"},
      {{{"scene", "sMainEasy3"}}, "sMainEasy"},  // a style this build lacks
      {{{"scene", "sGame"}}, "sMainEasy"},       // a scene that is no main screen
      {{{"scene", ""}}, "sMainEasy"},
  };
  for (const auto& c : cases) {
    // The null row calls set with the key alone, so chosen() is also tried with no stored scene
    // rather than with an object holding a bad name.
    if (c.stored.is_null())
      GlobalSwitch::set("kMainSceneWhich");
    else
      GlobalSwitch::set("kMainSceneWhich", c.stored);
    EXPECT_EQ(sMainStyles::chosen(), c.expected) << c.stored.dump();
  }
  const auto* light = sMainStyles::find("sMainEasy2");
  ASSERT_NE(light, nullptr);
  EXPECT_STREQ(light->layout, "lShouyeEasy2");
  EXPECT_STREQ(light->scrollKey, "sMainEasy2_sv_pos");
  EXPECT_STREQ(light->lantern, "levelui/denglong1");
  EXPECT_STREQ(sMainStyles::find("sMainEasy")->sheet, "spsheet/shouye");
}

TEST(MainScroll, AKeptPositionIsClampedIntoTheScrollRange) {
  const engine::Size view{720, 930};
  const engine::Size content{720, 3850};
  // View height less content height: 930 - 3850 = -2920, so a kept y is accepted as it stands from
  // -2920 up to 0.
  const float lowest = 930.f - 3850.f;
  // A NaN still counts as a number in nlohmann's json, so a check of the value's type alone would
  // let it through to the clamp. Its row must be refused like the string "0" and the missing y.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    json kept;
    bool restored;
    float x, y;
  };
  const Case cases[] = {
      {nullptr, false, 0, 0},
      {json::array({0, -100}), false, 0, 0},
      {{{"x", 0}}, false, 0, 0},
      {{{"x", "0"}, {"y", -10}}, false, 0, 0},
      {{{"x", 0}, {"y", nan}}, false, 0, 0},
      {{{"x", 0}, {"y", -1200.5}}, true, 0, -1200.5f},
      {{{"x", 0}, {"y", 0}}, true, 0, 0},
      {{{"x", 0}, {"y", lowest}}, true, 0, lowest},
      {{{"x", 0}, {"y", 500}}, true, 0, 0},          // past the top end
      {{{"x", 0}, {"y", -99999}}, true, 0, lowest},  // past the bottom end
      {{{"x", -40}, {"y", -10}}, true, 0, -10},      // no sideways scroll
  };
  for (const auto& c : cases) {
    const auto p = sMainScroll::restore(c.kept, view, content);
    // An assertion rather than an expectation: the lines below read through p, and a row that
    // should be refused has no position to compare.
    ASSERT_EQ(p.has_value(), c.restored) << c.kept.dump();
    if (!p) continue;
    EXPECT_FLOAT_EQ(p->x, c.x) << c.kept.dump();
    EXPECT_FLOAT_EQ(p->y, c.y) << c.kept.dump();
  }
  // Content shorter than the view: only the top end.
  EXPECT_FLOAT_EQ(sMainScroll::restore({{"x", 0}, {"y", -50}}, view, {720, 600})->y, 0.f);
}

TEST_F(MainModels, AFreshPlayerHasOnlyTheNewcomerOpenAndItPulses) {
  registerPlayer();
  const auto plan = sMainBuildings::plan(CurUser.get());
  ASSERT_EQ(plan.buildings.size(), 12u);
  EXPECT_TRUE(plan.newcomerPulses);
  for (const auto& s : plan.buildings) EXPECT_EQ(s.locked, s.building->mode != 14) << s.building->frame;
  EXPECT_STREQ(plan.buildings.front().building->frame, "borderXinxiu");
}

TEST_F(MainModels, ASecondOpenLevelOpensItsBuildingAndStopsThePulse) {
  registerPlayer();
  bool ok = false;
  // The callback sets a local by reference and the next line asserts on it, so the answer has to
  // arrive before unlockGamemode returns. The plan is taken only afterwards, when mode 0 is open.
  Request::unlockGamemode(0, true, [&](const Request::Response&) { ok = true; }, {});
  ASSERT_TRUE(ok);
  const auto plan = sMainBuildings::plan(CurUser.get());
  EXPECT_FALSE(plan.newcomerPulses);
  std::set<int> open;
  for (const auto& s : plan.buildings)
    if (!s.locked) open.insert(s.building->mode);
  // Comparing whole sets catches a building wrongly opened as well as one left locked: exactly
  // modes 14 and 0 may be open.
  EXPECT_EQ(open, (std::set<int>{14, 0}));
}

TEST(MainBuildings, NoPlayerLocksAllButTheNewcomerWithoutAPulse) {
  const auto plan = sMainBuildings::plan(nullptr);
  // The locks are the same as for a fresh player; the pulse is what tells the two cases apart.
  EXPECT_FALSE(plan.newcomerPulses);
  for (const auto& s : plan.buildings) EXPECT_EQ(s.locked, s.building->mode != 14);
}

TEST(MainBuildings, EachBuildingEntersItsModesScene) {
  struct Case {
    int mode;
    const char* frame;
    const char* scene;
    const char* handler;
  };
  const Case cases[] = {
      {14, "borderXinxiu", "sGameNewbie", "onEnterXinxiu"},      {0, "borderDavuduzi", "sGame", "onEnterDavuduzi"},
      {1, "borderAnlingrong", "sGame", "onEnterAnlingrong"},     {2, "borderHuafei", "sGame2", "onEnterHuafei"},
      {3, "borderMeizhuang", "sGame", "onEnterMeizhuang"},       {4, "borderWenyuan", "sGame", "onEnterWenyuan"},
      {5, "borderCaoqinmo", "sGame5", "onEnterCaoqinmo"},        {6, "borderChuner", "sGame6", "onEnterChuner"},
      {7, "borderHuanghou", "sGameHuanghou", "onEnterHuanghou"}, {10, "borderYelanyi", "sGame10", "onEnterYelanyi"},
      {11, "borderYuyinger", "sGameHedao10", "onEnterYuyinger"}, {9, "borderHuangzi", "sGame9", "onEnterHuangzi"},
  };
  // The rows follow the order of characters(), not of the modes, so moving a building there means
  // moving its row here. The size is asserted first because the loop indexes both lists.
  ASSERT_EQ(sMainBuildings::characters().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& b = sMainBuildings::characters()[i];
    EXPECT_EQ(b.mode, cases[i].mode);
    EXPECT_STREQ(b.frame, cases[i].frame);
    EXPECT_STREQ(b.scene, cases[i].scene);
    EXPECT_STREQ(b.handler, cases[i].handler);
    // The item id is a base plus the mode, so mode 14 gives 101004014.
    EXPECT_EQ(b.itemid(), 101004000 + cases[i].mode);
    // Compares addresses: byMode must hand back the entry inside characters() itself, not an equal
    // copy.
    EXPECT_EQ(sMainBuildings::byMode(b.mode), &b);
  }
  // The modes run 0 to 7, 9 to 11 and 14; 8 has no building, and a lookup for it gives null.
  EXPECT_EQ(sMainBuildings::byMode(8), nullptr);
  const json options = sMainBuildings::gameOptions(*sMainBuildings::byMode(0), {{"id", 101004000}}, true);
  EXPECT_EQ(options, (json{{"scenename", "sGame"}, {"conf", {{"id", 101004000}}}, {"isInGuide", true}}));
}

TEST(MainBuildings, GuideKeysAndTheirScroll) {
  EXPECT_EQ(sMainBuildings::buttonForGuide("moshen"), "btnShenmota");
  EXPECT_EQ(sMainBuildings::buttonForGuide("lenggong"), "btnLenggong");
  EXPECT_EQ(sMainBuildings::buttonForGuide("xinxiu"), "btnXinxiu");
  EXPECT_FALSE(sMainBuildings::buttonForGuide("huafei").has_value());
  EXPECT_FALSE(sMainBuildings::buttonForGuide("").has_value());
  // V 1280, top area 350: bottom under mid-screen moves up to it, a top above
  // the top area's lower edge moves down to it, else nothing moves.
  EXPECT_FLOAT_EQ(sMainBuildings::guideScroll(-2000, 300, 1280, 350), 2640);  // far below: not limited
  // Mid-screen is 640 and the top area's lower edge is 1280 - 350 = 930. A bottom at 100 rises by
  // 640 - 100 = 540. In the next case the top is at 800 + 300 = 1100 and drops by 170. In the last
  // the bottom is exactly 640 and the top 840, so neither rule applies.
  EXPECT_FLOAT_EQ(sMainBuildings::guideScroll(100, 300, 1280, 350), 540);
  EXPECT_FLOAT_EQ(sMainBuildings::guideScroll(800, 300, 1280, 350), -170);
  EXPECT_FLOAT_EQ(sMainBuildings::guideScroll(640, 200, 1280, 350), 0);
}

TEST_F(MainModels, ClosingOnePanelLeavesTheUnionSetWhileAnotherIsOpen) {
  using namespace sMainPanels;
  EXPECT_FALSE(anyShowing());
  open(kDisplayLenggong);
  open(kMainOpenMenu);
  EXPECT_TRUE(anyShowing());
  close(kMainOpenMenu);  // the menu closes first: the chooser is still showing
  EXPECT_TRUE(anyShowing());
  EXPECT_FALSE(isOpen(kMainOpenMenu));
  EXPECT_TRUE(isOpen(kDisplayLenggong));
  close(kDisplayLenggong);
  EXPECT_FALSE(anyShowing());
  // A close with nothing open, and a name that is no panel, change nothing.
  close(kMainOpenRank);
  open("kSomethingElse");
  EXPECT_FALSE(anyShowing());
  EXPECT_TRUE(GlobalSwitch::getMem("kSomethingElse").is_null());
  // Memory only: nothing reaches the settings table.
  const json before = snapshot();
  // The snapshot was taken with every panel closed, so an open that wrote to the table would show
  // up as a difference.
  open(kMainOpenRank);
  EXPECT_TRUE(anyShowing());
  EXPECT_EQ(snapshot(), before);
}

TEST(LoadGameSteps, ProgressNeverGoesDownAndEndsAtOneHundred) {
  int last = 0;
  // Each step's value at 0 is held against the previous step's value at 99, so a drop between two
  // steps fails. Steps without a value are skipped and leave last as it was.
  for (int step = 1; step <= sLoadGameSteps::kCount; ++step) {
    const auto low = sLoadGameSteps::tenths(step, 0);
    const auto high = sLoadGameSteps::tenths(step, 99);
    if (!low) continue;
    EXPECT_GE(*low, last) << step;
    last = *high;
  }
  EXPECT_EQ(last, 10);
  EXPECT_EQ(sLoadGameSteps::tenths(3, 0), 2);
  EXPECT_EQ(sLoadGameSteps::tenths(3, 1), 3);
  EXPECT_EQ(sLoadGameSteps::tenths(5, 2), 5);
  EXPECT_EQ(sLoadGameSteps::tenths(9, 0), 10);
  EXPECT_FALSE(sLoadGameSteps::tenths(1, 0).has_value());
  EXPECT_FALSE(sLoadGameSteps::tenths(4, 0).has_value());
  EXPECT_FALSE(sLoadGameSteps::tenths(0, 0).has_value());
  EXPECT_FALSE(sLoadGameSteps::tenths(10, 0).has_value());
  EXPECT_FLOAT_EQ(sLoadGameSteps::stepAt(1), 0.f);
  // Steps lie a tenth apart from zero, so the ninth is at 8 x 0.1 = 0.8; kPlayAt and kEnterAt
  // continue with the next two tenths.
  EXPECT_NEAR(sLoadGameSteps::stepAt(9), 0.8f, 1e-6);
  EXPECT_NEAR(sLoadGameSteps::kPlayAt, 0.9f, 1e-6);
  EXPECT_NEAR(sLoadGameSteps::kEnterAt, 1.0f, 1e-6);
}

}  // namespace
