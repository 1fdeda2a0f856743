// The models of the main screen's life: the figures' walk and lines, the
// season cycle, the menu panel's kinds and places, the main screen's menu
// entries and the lantern image.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/db/GlobalSwitch.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/model/screens/mMainMenuEntries.h"
#include "app/model/screens/mMenuPanel.h"
#include "app/model/screens/mNpcLines.h"
#include "app/model/screens/mNpcWalk.h"
#include "app/model/screens/mSeasonCycle.h"
#include "app/model/screens/mTopBar.h"
#include "engine/Random.h"
#include "support/RequestTestSupport.h"

namespace {

// Checks the small models behind the main screen, each mostly on its own. Walk, pause, season and
// placement rules are checked by exact values, and the random draws by seeding the engine's
// generator and collecting enough results to see the full range. The line, menu and entry tests
// compare whole tables, so an added, missing or reordered row shows up. The lantern test is the
// one that changes a player setting, which is why the class builds on the request fixture.
class MainLifeModels : public requesttest::RequestWorld {};

// The side comes from the middle of the frame, and the distance runs to the far margin: 70 short
// of the right edge for a left start, 50 from the left edge for a right start.
TEST_F(MainLifeModels, AFigureStartsOnTheSideOfItsHalfAndWalksToTheMargin) {
  struct Case {
    float x, w;
    char side;
    float distance;
  };
  const Case cases[] = {
      {100, 278, 'l', 108},  // 278 - 100 - 70
      {191, 278, 'r', 141},  // 191 - 50
      {139, 278, 'r', 89},   // the middle counts as the right half
  };
  for (const auto& c : cases) {
    const auto leg = mNpcWalk::start(c.x, c.w);
    EXPECT_EQ(leg.side, c.side) << c.x;
    EXPECT_FLOAT_EQ(leg.distance, c.distance) << c.x;
  }
  // Right of the middle but left of the margin: no negative walk.
  EXPECT_FLOAT_EQ(mNpcWalk::start(40, 60).distance, 0);
  // The middle of 60 is 30, so 40 is a right start, and 40 - 50 would be -10 without the floor at
  // 0. From 20 the walk would be 60 - 20 - 70 = -30.
  EXPECT_EQ(mNpcWalk::start(40, 60).side, 'r');
  // A frame too narrow for the right margin walks nothing either.
  EXPECT_FLOAT_EQ(mNpcWalk::start(20, 60).distance, 0);
  EXPECT_EQ(mNpcWalk::other('l'), 'r');
  EXPECT_EQ(mNpcWalk::other('r'), 'l');
}

TEST_F(MainLifeModels, PausesAreHalfSecondsUpToFourAndAHalfAndLegsHopEveryFifteenPixels) {
  struct PauseCase {
    double u;
    float pause;
  };
  // The pause is the whole part of 4.5 * u, plus 0.5. At 0.2221 the product is just under 1 and
  // gives 0.5, at 0.2223 it is just over and gives 1.5. The last band starts at about 0.8889 and
  // is half as wide as the others, so 4.5 is drawn less often.
  for (const auto& c : std::vector<PauseCase>{
           {0.0, 0.5f}, {0.2221, 0.5f}, {0.2223, 1.5f}, {0.5, 2.5f}, {0.7, 3.5f}, {0.8889, 4.5f}, {0.999999, 4.5f}})
    EXPECT_FLOAT_EQ(mNpcWalk::pause(c.u), c.pause) << c.u;
  std::set<float> drawn;
  std::set<int> speeds;
  // A fixed seed makes the draws repeatable; 400 rounds are enough for this seed to reach every
  // pause and speed.
  engine::random::seed(7);
  for (int i = 0; i < 400; ++i) {
    drawn.insert(mNpcWalk::drawPause());
    speeds.insert(mNpcWalk::drawSpeed());
  }
  EXPECT_EQ(drawn, (std::set<float>{0.5f, 1.5f, 2.5f, 3.5f, 4.5f}));
  EXPECT_EQ(*speeds.begin(), 10);
  EXPECT_EQ(*speeds.rbegin(), 20);
  // Eleven different whole numbers between 10 and 20 mean that none is skipped and both ends can
  // be drawn.
  EXPECT_EQ(speeds.size(), 11u);

  EXPECT_FLOAT_EQ(mNpcWalk::legSeconds(108, 12), 9);
  // One hop for each full 15 pixels, with the rest dropped: 108 / 15 is 7.2 and gives 7, and 14.9
  // gives none.
  EXPECT_EQ(mNpcWalk::hops(108), 7);
  EXPECT_EQ(mNpcWalk::hops(141), 9);
  EXPECT_EQ(mNpcWalk::hops(14.9f), 0);
  EXPECT_EQ(mNpcWalk::hops(0), 0);
}

// The table is checked in both directions: each listed position must have its voice, and all other
// lines must have none.
TEST_F(MainLifeModels, EachFrameHasItsNumberOfLinesAndTheTenVoicesSitWhereTheyBelong) {
  struct Case {
    const char* frame;
    std::size_t lines;
    std::vector<std::pair<std::size_t, const char*>> voices;  // position from 1
  };
  const std::vector<Case> cases = {
      {"borderXinxiu", 2, {}},
      {"borderDavuduzi", 6, {{4, "intro_davuduzi2"}, {5, "intro_davuduzi3"}, {6, "intro_davuduzi4"}}},
      {"borderHuafei", 5, {{3, "intro_huafei2"}, {4, "intro_huafei3"}, {5, "intro_huafei4"}}},
      {"borderMeizhuang", 4, {}},
      {"borderWenyuan", 4, {}},
      {"borderAnlingrong", 4, {}},
      {"borderYuyinger", 5, {}},
      {"borderHuanghou", 6, {{5, "intro_huanghou4"}, {6, "intro_huanghou5"}}},
      {"borderHuangzi", 6, {}},
      {"borderYelanyi", 4, {{3, "intro_yelanyi2"}, {4, "intro_yelanyi3"}}},
      {"borderCaoqinmo", 4, {}},
  };
  std::size_t voiced = 0;
  std::set<std::string> all;
  for (const auto& c : cases) {
    const auto* lines = mNpcLines::linesOf(c.frame);
    // An unknown frame gives a null list, so this has to stop the test before the list is read.
    ASSERT_NE(lines, nullptr) << c.frame;
    ASSERT_EQ(lines->size(), c.lines) << c.frame;
    for (std::size_t i = 0; i < lines->size(); ++i) {
      all.insert((*lines)[i]);
      const char* expected = nullptr;
      // Positions in the table count from 1 and lineAt counts from 0, hence the i + 1.
      for (const auto& [pos, key] : c.voices)
        if (pos == i + 1) expected = key;
      const auto said = mNpcLines::lineAt(c.frame, i);
      ASSERT_TRUE(said);
      EXPECT_EQ(said->line, (*lines)[i]);
      if (expected) {
        ++voiced;
        EXPECT_EQ(said->voice, std::optional<std::string>(expected)) << c.frame << " " << i;
      } else {
        EXPECT_FALSE(said->voice) << c.frame << " " << i;
      }
    }
  }
  EXPECT_EQ(voiced, 10u);
  // The line counts above add up to 50, so a set of 50 means no text occurs twice. A line used by
  // two frames would make a voice found by its text belong to both.
  EXPECT_EQ(all.size(), 50u) << "no line is shared, so the voice map is unambiguous";
  EXPECT_EQ(mNpcLines::linesOf("borderChuner"), nullptr);
  EXPECT_FALSE(mNpcLines::pick("borderChuner"));
  // This frame has two lines, at 0 and 1, so index 2 is just past the end and gives nothing.
  EXPECT_FALSE(mNpcLines::lineAt("borderXinxiu", 2));
  EXPECT_EQ(mNpcLines::voiceFile("intro_huafei2"), "music/intro_huafei2.m4a");
}

// Comparing the sets both ways proves two things: no line comes from another frame, and none of
// the six is out of reach of the draw.
TEST_F(MainLifeModels, APickedLineComesFromTheFramesOwnListAndEveryLineCanBePicked) {
  engine::random::seed(3);
  std::set<std::string> picked;
  const auto* lines = mNpcLines::linesOf("borderDavuduzi");
  for (int i = 0; i < 200; ++i) {
    const auto said = mNpcLines::pick("borderDavuduzi");
    ASSERT_TRUE(said);
    picked.insert(said->line);
  }
  EXPECT_EQ(picked, std::set<std::string>(lines->begin(), lines->end()));
}

TEST_F(MainLifeModels, SeasonsGoRoundFromARandomStart) {
  EXPECT_EQ(mSeasonCycle::next(1), 2);
  EXPECT_EQ(mSeasonCycle::next(3), 4);
  // Seasons count from 1 to 4, so the step after 4 wraps to 1 and not to 0.
  EXPECT_EQ(mSeasonCycle::next(4), 1);
  EXPECT_EQ(mSeasonCycle::plist(2), "particles/season_2.plist");
  EXPECT_FLOAT_EQ(mSeasonCycle::kInterval, 30);
  std::set<int> starts;
  engine::random::seed(11);
  for (int i = 0; i < 100; ++i) starts.insert(mSeasonCycle::drawStart());
  EXPECT_EQ(starts, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(MainLifeModels, MenuKindsCarryTheirCaptionsAndPageNames) {
  struct Case {
    int kind;
    const char* caption;
    const char* page;
  };
  // The kinds by their numbers, 10 left out.
  const Case cases[] = {
      {1, "异闻", "Ending"}, {2, "设置", "Setting"},          {3, "成就", "Achievement"},
      {4, "关于", "About"},  {5, "图鉴", "IllustrationMenu"}, {6, "兑换", "ExchangeGift"},
      {7, "社区", "Forum"},  {8, "旧结局", "OldEnding"},      {9, "公告", "SystemNotice"},
      {11, "商店", "Shop"},  {12, "样式", "MainSceneStyle"},  {13, "隐私", "Privacy"},
  };
  for (const auto& c : cases) {
    const auto* k = mMenuPanel::find(c.kind);
    ASSERT_NE(k, nullptr) << c.kind;
    EXPECT_STREQ(k->caption, c.caption);
    EXPECT_STREQ(k->page, c.page);
  }
  // The table above lists the same twelve kinds, so a new kind has to be added there too or this
  // count fails.
  EXPECT_EQ(mMenuPanel::kinds().size(), 12u);
  EXPECT_EQ(mMenuPanel::find(10), nullptr) << "there is no kind 10";
}

// Five entries make a row. Entry n sits at x = 0.9 - 0.2 * (n % 5) and y = 0.9 - 0.3 * (n / 5) in
// whole division, so entry 14 is in the fifth column of the third row, at 0.1 and 0.3.
TEST_F(MainLifeModels, EntriesFillColumnsFromTheRightAndRowsFromTheTop) {
  struct Case {
    std::size_t n;
    float x, y;
  };
  const Case cases[] = {
      {0, 0.9f, 0.9f},  {1, 0.7f, 0.9f}, {4, 0.1f, 0.9f},  // the top row
      {5, 0.9f, 0.6f},                                     // the sixth starts row two
      {10, 0.9f, 0.3f},                                    // the eleventh row three
      {14, 0.1f, 0.3f},
  };
  for (const auto& c : cases) {
    const auto p = mMenuPanel::place(c.n);
    EXPECT_NEAR(p.x, c.x, 1e-6) << c.n;
    EXPECT_NEAR(p.y, c.y, 1e-6) << c.n;
  }
  EXPECT_FLOAT_EQ(mMenuPanel::giftPause(0), 0.5f);
  EXPECT_LT(mMenuPanel::giftPause(0.999999), 1.f);
}

TEST_F(MainLifeModels, TheMainScreensMenuHoldsNineToElevenEntriesInItsOrder) {
  using namespace mMenuPanel;
  // The first flag adds the achievement entry and the second the old ending. The kinds are
  // compared in order, because the order decides each entry's place in the panel.
  auto kindsOf = [](bool a, bool o) {
    std::vector<int> ks;
    for (const auto* e : mMainMenuEntries::entries(a, o)) ks.push_back(e->kind);
    return ks;
  };
  EXPECT_EQ(kindsOf(true, true),
            (std::vector<int>{mtEnding, mtSetting, mtAchieve, mtAbout, mtIllustrated, mtGiftExchange, mtOldEnding,
                              mtNotice, mtShop, mtMainSceneStyle, mtPrivacy}));
  EXPECT_EQ(kindsOf(false, false), (std::vector<int>{mtEnding, mtSetting, mtAbout, mtIllustrated, mtGiftExchange,
                                                     mtNotice, mtShop, mtMainSceneStyle, mtPrivacy}));
  EXPECT_EQ(kindsOf(true, false).size(), 10u);
  // With the achievement entry gone the old ending moves up from index 6 to 5, so no gap is left
  // for a hidden entry.
  EXPECT_EQ(kindsOf(false, true)[5], mtOldEnding);

  // The entries that leave the main screen mark the menu; the shop does not.
  std::vector<int> marking;
  for (const auto& e : mMainMenuEntries::table())
    if (e.marksMenu) marking.push_back(e.kind);
  EXPECT_EQ(marking, (std::vector<int>{mtEnding, mtAchieve, mtIllustrated, mtOldEnding}));
  EXPECT_EQ(mMainMenuEntries::find(mtForum), nullptr) << "the main screen never adds the forum";
}

// The about entry reopens the menu on sMain as well, while settings, style and privacy do so just
// on the sMainEasy scenes. The shop and the endings do not reopen it, and an empty scene name
// counts as no match.
TEST_F(MainLifeModels, OnlyTheCreditsReopenTheMenuOnEveryMainScene) {
  using namespace mMenuPanel;
  struct Case {
    int kind;
    const char* scene;
    bool reopens;
  };
  const Case cases[] = {
      {mtAbout, "sMainEasy", true},       {mtAbout, "sMain", true},       {mtSetting, "sMainEasy", true},
      {mtSetting, "sMainEasy2", true},    {mtSetting, "sMain", false},    {mtMainSceneStyle, "sMainEasy2", true},
      {mtMainSceneStyle, "sMain", false}, {mtPrivacy, "sMainEasy", true}, {mtPrivacy, "sMain", false},
      {mtShop, "sMainEasy", false},       {mtEnding, "sMainEasy", false}, {mtPrivacy, "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mMainMenuEntries::reopensMenuOnDismiss(c.kind, c.scene), c.reopens) << c.kind << " " << c.scene;
}

TEST_F(MainLifeModels, TheLanternIsTheRichOneOnlyForTheStoredRichStyle) {
  EXPECT_EQ(mTopBar::lanternImage("sMainEasy"), "levelui/denglong");
  EXPECT_EQ(mTopBar::lanternImage("sMainEasy2"), "levelui/denglong1");
  EXPECT_EQ(mTopBar::lanternImage("sMain"), "levelui/denglong1");
  // The call without an argument reads the stored setting, so it has to run before setMainScene
  // below; afterwards the default could no longer be seen.
  EXPECT_EQ(mTopBar::lanternImage(), "levelui/denglong") << "nothing stored reads as the rich style";
  mPlayerSettings::setMainScene("sMainEasy2");
  EXPECT_EQ(mTopBar::lanternImage(), "levelui/denglong1");
}

}  // namespace
