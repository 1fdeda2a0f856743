// Achievement counters and thresholds on the bus events, keys announced once,
// in the order of the thresholds.
#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/mAchievements.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/GlobalEventBus.h"

namespace {

using nlohmann::json;

// Dispatches game events on the bus and compares the announced keys with exact lists, so their
// order counts as well as their presence. The fixture starts mAchievements on top of ServicesWorld
// and routes every announcement into popped, which keeps growing until a test clears it. Counters
// and announced keys both live in GlobalSwitch, so a test can preset a counter just below a
// threshold and reach it with a single event.
class AchievementsTest : public servicestest::ServicesWorld {
 protected:
  void SetUp() override {
    ServicesWorld::SetUp();
    mAchievements::init();
    mAchievements::setPopup([this](const std::string& key) { popped.push_back(key); });
  }
  // The ename forms the tail of per-level keys such as game_nm_play_9_huafei; the mode forms rank
  // keys such as rank_nm_m2_top100.
  static json row(const char* ename, int mode = 2) { return json{{"ename", ename}, {"gamemode", mode}}; }
  std::vector<std::string> popped;
};

TEST_F(AchievementsTest, NormalGamesReportEachThresholdOnce) {
  GlobalSwitch::set("game_nm_play_count_huafei", 8);
  // One game takes 8 to 9 and 998 to 999, so both thresholds fall on the same event, the level's
  // own key first.
  GlobalSwitch::set("game_nm_play_count", 998);
  uifunc::dispatchEvent(kvq::EVT_GAME_NM_GAMEOVER, json::array({row("huafei")}));
  EXPECT_EQ(popped, (std::vector<std::string>{"game_nm_play_9_huafei", "game_nm_play_999"}));
  EXPECT_EQ(GlobalSwitch::get("game_nm_play_9_huafei"), true);
  uifunc::dispatchEvent(kvq::EVT_GAME_NM_GAMEOVER, json::array({row("huafei")}));
  EXPECT_EQ(popped.size(), 2u) << "the tenth game reports nothing new";
  EXPECT_EQ(GlobalSwitch::get("game_nm_play_count_huafei"), 10);

  mAchievements::init();  // a second start adds no second subscription
  // The count goes from 10 to 11; a doubled subscription would make it 12.
  uifunc::dispatchEvent(kvq::EVT_GAME_NM_GAMEOVER, json::array({row("huafei")}));
  EXPECT_EQ(GlobalSwitch::get("game_nm_play_count_huafei"), 11);
}

TEST_F(AchievementsTest, ColdPalaceGameReportsThirtyMovesBeforeFifteen) {
  // Fifteen moves meet both limits, 30 and 15, so one game earns two keys.
  uifunc::dispatchEvent(kvq::EVT_GAME_LG_GAMEOVER, json::array({row("huafei"), 15}));
  EXPECT_EQ(popped, (std::vector<std::string>{"game_lg_gameover_30", "game_lg_gameover_15"}));
  uifunc::dispatchEvent(kvq::EVT_GAME_LG_GAMEOVER, json::array({row("huafei"), 31}));
  EXPECT_EQ(popped.size(), 2u);
  // Called directly, not through the bus: a row without an ename must raise the assertion.
  EXPECT_THROW(mAchievements::onGameLgGameover(json::array({json{{"gamemode", 2}}, 10})), qv::AssertionError);
}

TEST_F(AchievementsTest, GoldAndItemCounters) {
  uifunc::dispatchEvent(kvq::EVT_CHONGHUA_USE_GOLD, json::array({1000}));
  EXPECT_EQ(popped, (std::vector<std::string>{"chonghua_gold_used_200", "chonghua_gold_used_300",
                                              "chonghua_gold_used_500", "chonghua_gold_used_999"}));
  popped.clear();
  // 96 reaches both marks, and here the higher one is announced first, unlike the ascending gold
  // list above.
  uifunc::dispatchEvent(kvq::EVT_HUANGZI_CUR_GOLD, json::array({96}));
  EXPECT_EQ(popped, (std::vector<std::string>{"huangzi_gold_95", "huangzi_gold_10"}));
  popped.clear();
  uifunc::dispatchEvent(kvq::EVT_HUANGZI_TOTAL_GOLD, json::array({150}));
  uifunc::dispatchEvent(kvq::EVT_USE_HM);
  GlobalSwitch::set("hdh_used_in_huafei", 8);
  uifunc::dispatchEvent(kvq::EVT_USE_HDH, json::array({row("huafei")}));
  uifunc::dispatchEvent(kvq::EVT_USE_JH, json::array({row("huafei")}));
  uifunc::dispatchEvent(kvq::EVT_TESTER);
  EXPECT_EQ(popped, (std::vector<std::string>{"huangzi_total_gold_100", "hm_used_1", "hdh_used_in_huafei_9",
                                              "hdh_used_1", "jh_used_1", "tester"}));
}

TEST_F(AchievementsTest, RankAchievements) {
  for (int mode : {0, 2, 3, 7}) {
    GlobalSwitch::set("rank_nm_m" + std::to_string(mode) + "_top100", mode == 0);
  }
  GlobalSwitch::set("rank_nm_count_top100", 3);
  // Rank 1 in a mode not yet marked gives the mode's key and the first champion key.
  uifunc::dispatchEvent(kvq::EVT_RANK_NM_UPDATE, json::array({row("m2", 2), 1}));
  EXPECT_EQ(popped, (std::vector<std::string>{"rank_nm_m2_top100", "rank_nm_champions_1"}));
  EXPECT_EQ(GlobalSwitch::get("rank_nm_count_top3"), 4);
  popped.clear();
  // The top-100 count now goes from 4 to 5, which is a threshold; rank 2 adds no champion key.
  uifunc::dispatchEvent(kvq::EVT_RANK_NM_UPDATE, json::array({row("m3", 3), 2}));
  EXPECT_EQ(popped, (std::vector<std::string>{"rank_nm_m3_top100", "rank_nm_5_top100", "rank_nm_2_top3"}));
  popped.clear();
  uifunc::dispatchEvent(kvq::EVT_RANK_NM_UPDATE, json::array({row("m7", 7), 1}));
  EXPECT_EQ(popped, (std::vector<std::string>{"rank_nm_m7_top100", "rank_nm_champions_2"}));
  EXPECT_EQ(GlobalSwitch::get("rank_nm_count_top100"), 6);
  popped.clear();
  // Rank 0 and a missing rank both mean unranked, so neither announces anything.
  uifunc::dispatchEvent(kvq::EVT_RANK_NM_UPDATE, json::array({row("m7", 7), 0}));
  uifunc::dispatchEvent(kvq::EVT_RANK_NM_UPDATE, json::array({row("m7", 7)}));
  EXPECT_TRUE(popped.empty());
}

TEST_F(AchievementsTest, AnnouncedEvenWithoutABannerAndNotCountedWhenNotStarted) {
  mAchievements::setPopup(nullptr);
  uifunc::dispatchEvent(kvq::EVT_TESTER);
  EXPECT_EQ(GlobalSwitch::get("tester"), true);
  mAchievements::reset();
  uifunc::dispatchEvent(kvq::EVT_USE_HM);
  // After reset() the event reaches no counter, so the switch was never written.
  EXPECT_TRUE(GlobalSwitch::get("hm_used").is_null());
}

}  // namespace
