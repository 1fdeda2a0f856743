// The game scenes' small decisions, as tables.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/configs/kvq.h"
#include "app/model/rules/GameSceneRules.h"

namespace {

using namespace gameSceneRules;

// Feeds each game type and mode to the naming rules and checks the particle and track names that
// come back.
TEST(GameSceneRules, NamesParticlesAndMusicByGameTypeAndMode) {
  struct Type {
    const char* type;
    const char* readable;
    const char* music;
  };
  // Only the two weekly types expect a track other than the one passed in as second argument. The
  // type "other" stands for an unknown type: it reads as an empty name and still gets a track, so
  // a caller has something to play.
  for (const Type& t :
       {Type{kvq::GAMETYPE_NORMAL, "nm", "music/davuduzi"}, Type{kvq::GAMETYPE_PRINCESS, "nm", "music/davuduzi"},
        Type{kvq::GAMETYPE_WEEKY_SKILL, "wk_skill", "music/jiqiaosai"},
        Type{kvq::GAMETYPE_WEEKY_NORMAL, "wk_normal", "music/zhousai"},
        Type{kvq::GAMETYPE_LENGGONG, "lg", "music/davuduzi"}, Type{"other", "", "music/davuduzi"}}) {
    EXPECT_EQ(readableGameType(t.type), t.readable) << t.type;
    EXPECT_EQ(musicFor(t.type, "music/davuduzi"), t.music) << t.type;
  }
  // Mode 8 is absent from this list, so the loop fixes nothing for it. Modes 1, 2 and 9 share one
  // particle and mode 7 has its own; the rest of the list, such as 0 or 12, expects flower_7.
  for (int mode : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14}) {
    const char* want = (mode == 1 || mode == 2 || mode == 9) ? "flower_0" : mode == 7 ? "flower_4" : "flower_7";
    EXPECT_EQ(mergeParticleName(mode), want) << mode;
  }
}

TEST(GameSceneRules, ReplayRoadAndUnlockOutcome) {
  struct Road {
    const char* reason;
    bool lottery;
    std::size_t tiles;
    ReplayRoad road;
  };
  // The lottery road needs three things at once: the reason "gameover_replay", the lottery flag
  // and at least one tile. The first row meets them all, and each later row breaks exactly one,
  // which is enough to fall back to the plain road.
  for (const Road& r :
       {Road{"gameover_replay", true, 3, ReplayRoad::Lottery}, Road{"gameover_replay", true, 0, ReplayRoad::Plain},
        Road{"gameover_replay", false, 3, ReplayRoad::Plain}, Road{"", true, 3, ReplayRoad::Plain}}) {
    EXPECT_EQ(replayRoad(r.reason, r.lottery, r.tiles), r.road) << r.reason << r.lottery << r.tiles;
  }
  struct Unlock {
    // An empty optional means there is no mode to unlock. It must stay distinct from mode 0, which
    // is a real mode with rows of its own below.
    std::optional<int> mode;
    bool locked;
    bool unlock, analytics;
  };
  // Mode 0 unlocks even when it is not locked, but analytics are recorded only if it was: {0,
  // false} gives unlock without analytics. Modes 2 and 9 do nothing once they are open.
  for (const Unlock& u :
       {Unlock{std::nullopt, true, false, false}, Unlock{2, true, true, true}, Unlock{2, false, false, false},
        Unlock{0, false, true, false}, Unlock{0, true, true, true}, Unlock{9, false, false, false}}) {
    auto o = unlockOutcome(u.mode, u.locked);
    // The -1 is only for the failure message, because the optional is empty in the first row.
    EXPECT_EQ(o.unlock, u.unlock) << u.mode.value_or(-1) << u.locked;
    EXPECT_EQ(o.recordAnalytics, u.analytics) << u.mode.value_or(-1) << u.locked;
  }
}

TEST(GameSceneRules, ItemBarMembersAndTheGodKiller) {
  using nlohmann::json;
  struct Row {
    json row;
    bool godKiller;
  };
  // Only the number 0 turns the god killer off. A missing key, a null, 1 and 2 all leave it on, so
  // a row that says nothing about it supports it.
  for (const Row& r :
       {Row{json::object(), true}, Row{{{"supportKillGod", 0}}, false}, Row{{{"supportKillGod", 1}}, true},
        Row{{{"supportKillGod", 2}}, true}, Row{{{"supportKillGod", nullptr}}, true}}) {
    EXPECT_EQ(hasGodKiller(r.row), r.godKiller) << r.row.dump();
  }
  using M = BarMember;
  // Vectors compare element by element, so these checks fix the order of the bar as well as its
  // members. The first flag brings Undo, Delete and Swap as a group; the second appends GodKiller
  // at the end.
  EXPECT_EQ(itemBarMembers(true, true), (std::vector<M>{M::Undo, M::Delete, M::Swap, M::GodKiller}));
  EXPECT_EQ(itemBarMembers(true, false), (std::vector<M>{M::Undo, M::Delete, M::Swap}));
  EXPECT_EQ(itemBarMembers(false, true), (std::vector<M>{M::GodKiller}));
  EXPECT_TRUE(itemBarMembers(false, false).empty());
}

// With 0.95 the expected sizes are 140, 120 and 25 times the argument: 133, 114 and 23.75. The
// border has no width, only height.
TEST(GameSceneRules, BoardGeometryAndHeadsUpVariants) {
  auto g = swipeBoardGeometry(0.95);
  EXPECT_FLOAT_EQ(g.cell.width, 133.f);
  EXPECT_FLOAT_EQ(g.cell.height, 114.f);
  EXPECT_FLOAT_EQ(g.border.width, 0.f);
  EXPECT_FLOAT_EQ(g.border.height, 23.75f);
  using P = HudPlan::Panel;
  struct V {
    HudVariant v;
    bool bar, items, settings, input;
    P panel;
    float above;
    std::vector<std::string> sceneries;
  };
  // Yuyinger expects the same plan as Huanghou. Huangzi drops the item bar and takes the gold
  // panel, LG drops the progress bar and the scenery too, and Newbie alone has no settings button,
  // leaves input off and puts the bar 80 above the board.
  for (const V& v : {V{HudVariant::Standard, true, true, true, true, P::Standard, 55, {"levelmenu/fengjing"}},
                     V{HudVariant::Huanghou, true, true, true, true, P::Standard, 55, {"levelmenu/fengjing_huanghou"}},
                     V{HudVariant::Yuyinger, true, true, true, true, P::Standard, 55, {"levelmenu/fengjing_huanghou"}},
                     V{HudVariant::Huangzi, true, false, true, true, P::Gold, 55, {"levelmenu/fengjing_huangzi"}},
                     V{HudVariant::LG, false, false, true, true, P::Moves, 55, {}},
                     V{HudVariant::Newbie,
                       true,
                       false,
                       false,
                       false,
                       P::None,
                       80,
                       {"levelmenu/fengjing", "levelmenu/fengjing_xinxiu"}}}) {
    auto p = hudPlan(v.v);
    const int i = static_cast<int>(v.v);
    EXPECT_EQ(p.progressBar, v.bar) << i;
    EXPECT_EQ(p.itemBar, v.items) << i;
    EXPECT_EQ(p.settingsButton, v.settings) << i;
    EXPECT_EQ(p.switchesInputOn, v.input) << i;
    EXPECT_EQ(p.panel, v.panel) << i;
    EXPECT_FLOAT_EQ(p.barAboveBoard, v.above) << i;
    // The order of the sceneries counts here, which matters for Newbie with its two entries.
    EXPECT_EQ(p.sceneries, v.sceneries) << i;
  }
  EXPECT_EQ(scoreText(2048), "2048");
}

TEST(GameSceneRules, TheBestReadsNoneOnlyForAColdPalaceGameWithoutAFinishedOne) {
  struct Case {
    const char* type;
    long long best;
    const char* text;
  };
  // The same best of 9999 reads as a dash for GAMETYPE_LENGGONG and as a number for
  // GAMETYPE_NORMAL. A best of 0 is a real score and prints as "0". The rows leave open where
  // between 35 and 9999 the dash begins.
  for (const auto& c : {Case{kvq::GAMETYPE_LENGGONG, 9999, "—"}, Case{kvq::GAMETYPE_LENGGONG, 10000, "—"},
                        Case{kvq::GAMETYPE_LENGGONG, 35, "35"}, Case{kvq::GAMETYPE_LENGGONG, 0, "0"},
                        Case{kvq::GAMETYPE_NORMAL, 9999, "9999"}, Case{kvq::GAMETYPE_PRINCESS, 0, "0"}})
    EXPECT_EQ(bestScoreText(c.type, c.best), c.text) << c.type << " " << c.best;
}

// The bar must start at 102 + 20 = 122 or further right. Centred at 660 / 2 = 330, a bar of 416
// starts at exactly 122 and stays; one of 490 would start at 85, so its centre moves to 122 + 245
// = 367. A width of 0 keeps the middle.
TEST(GameSceneRules, TheItemBarStandsMidStripUnlessTheSettingsButtonCrowdsIt) {
  struct Case {
    float barWidth;
    float centre;
  };
  // A strip 660 wide, the settings button's right edge at 102, a gap of 20.
  for (const auto& c : {Case{360, 330}, Case{416, 330}, Case{490, 367}, Case{0, 330}})
    EXPECT_FLOAT_EQ(itemBarCentreX(660, 102, c.barWidth, 20), c.centre) << c.barWidth;
}

}  // namespace
