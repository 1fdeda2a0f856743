// The game-mode rules on small tables of our own.
#include <gtest/gtest.h>

#include <utility>

#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/boards/mTile.h"
#include "app/model/player/User.h"
#include "app/model/rules/jxUtils.h"
#include "app/net/Request.h"
#include "app/utilities/AssertionError.h"
#include "engine/Platform.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;
using requesttest::RequestWorld;

// Runs the rules on the tables and the player that RequestWorld provides. Tests change the player
// through Request and GlobalSwitch, so the order of the lines within a test matters.
class jxUtilsTest : public RequestWorld {
 protected:
  // The base set-up goes first, since registering a player relies on the world it builds.
  void SetUp() override {
    RequestWorld::SetUp();
    registerPlayer();
  }
  // The mode must have a row, because the result is dereferenced unchecked. The reference does not
  // own the row, so the tables have to stay loaded while it is used.
  const GuankaiosConf& row(int mode) { return *jxUtils::guankaConf(mode); }
  // A tile whose image index is `img`.
  std::shared_ptr<mTile> tileWithImage(int img) {
    // image 5 bits, key 5 bits, partner 5 bits, next 5 bits, score 12 bits
    const std::int32_t word = img | (img << 5) | (img << 10) | ((img + 1) << 15) | (8 << 20);
    // The word is written in decimal after the prefix. Image 4 packs as 4 + 128 + 4096 + 163840 +
    // 8388608 = 8556676, giving "1118556676". The next field holds img + 1 in 5 bits, so `img` may
    // be at most 30.
    return mTile::create(1, 1, "111" + std::to_string(word));
  }
  // Turns "no row" into -1, so a test can compare any result with a plain number.
  int modeOf(const jxUtils::GuankaConf& r) { return r ? r->gamemode() : -1; }
};

TEST_F(jxUtilsTest, NamesAndPrices) {
  EXPECT_EQ(jxUtils::guankaItemIdByGamemode(7), 101004007);
  EXPECT_EQ(jxUtils::name(2), "huafei");
  EXPECT_EQ(jxUtils::cnName(2), "名huafei");
  EXPECT_EQ(jxUtils::gold2unlockGamemode(2), 600);
  // Modes without a row answer in different ways: no price here, -1 for the previous mode, and a
  // thrown AssertionError for the name.
  EXPECT_FALSE(jxUtils::gold2unlockGamemode(8));
  EXPECT_EQ(jxUtils::prevMode(8), -1);
  EXPECT_EQ(jxUtils::image(2, "bg"), "bg_huafei");
  EXPECT_THROW(jxUtils::name(8), qv::AssertionError);
  EXPECT_FALSE(jxUtils::supportRank(14));
  EXPECT_TRUE(jxUtils::supportRank(0));
}

TEST_F(jxUtilsTest, ANewBestUnlocksTheFirstReachableNextModeInListOrder) {
  // Mode 0 lists next modes 2 (2000 points) then 3 (1500 points).
  EXPECT_EQ(modeOf(jxUtils::guanka2unlock(row(0), 2500)), 2);
  EXPECT_EQ(modeOf(jxUtils::guanka2unlock(row(0), 1500)), 3) << "a score equal to unlockscore unlocks";
  // One point short of the cheaper mode opens nothing.
  EXPECT_EQ(modeOf(jxUtils::guanka2unlock(row(0), 1499)), -1);
  // The two functions choose differently: guanka2unlock takes the first reachable mode in list
  // order, while this one takes the locked mode with the lowest score, 1500 before 2000.
  EXPECT_EQ(modeOf(jxUtils::nextUnlockByScoreGuanka(row(0))), 3) << "aims at the cheaper locked mode";
  Request::unlockGamemode(3);
  // 1600 is enough for mode 3, but that is open already, and mode 2 needs 2000.
  EXPECT_EQ(modeOf(jxUtils::guanka2unlock(row(0), 1600)), -1);
  EXPECT_EQ(modeOf(jxUtils::nextUnlockByScoreGuanka(row(0))), 2);
  Request::unlockGamemode(2);
  // Mode 7 is not in mode 0's own list; it comes up only once both listed modes are open.
  EXPECT_EQ(modeOf(jxUtils::nextUnlockByScoreGuanka(row(0))), 7) << "then the empress";
  EXPECT_EQ(modeOf(jxUtils::guanka2unlock(row(2), 8000)), 7) << "the empress opens on a score in any mode";
  Request::unlockGamemode(7);
  EXPECT_EQ(modeOf(jxUtils::nextUnlockByScoreGuanka(row(0))), -1);
}

TEST_F(jxUtilsTest, TheTutorialUnlocksItsNextModeOnImageFourWhateverTheScore) {
  auto four = tileWithImage(4);
  auto three = tileWithImage(3);
  // Makes sure the packed word really decodes to image 4, so that a failure below points to the
  // unlock rule and not to the tile.
  ASSERT_EQ(four->imgname(), 4);
  EXPECT_EQ(modeOf(jxUtils::guanka2unlock(row(14), 0, four.get())), 0);
  Request::unlockGamemode(0);
  EXPECT_EQ(modeOf(jxUtils::guanka2unlock(row(14), 0, four.get())), 0) << "even when already unlocked";
  EXPECT_EQ(modeOf(jxUtils::guanka2unlock(row(14), 0, three.get())), -1);
  // Without a tile there is no image to go by, so nothing opens.
  EXPECT_EQ(modeOf(jxUtils::guanka2unlock(row(14), 0)), -1);
  // The tutorial has no score to aim at, even though it leads on to mode 0.
  EXPECT_EQ(modeOf(jxUtils::nextUnlockByScoreGuanka(row(14))), -1);
}

TEST_F(jxUtilsTest, TwoGoddessesOfGoddessLevelsBringThePrince) {
  Request::unlockGodness(0);
  Request::unlockGodness(3);  // mode 3 has no goddess in its row: does not count
  // Only mode 0's goddess counts so far, one short of the two needed.
  EXPECT_EQ(modeOf(jxUtils::guanka2unlock(row(2), 0)), -1);
  Request::unlockGodness(2);
  // The score is 0, so it is the second goddess, that of mode 2, which brings mode 9. Unlike the
  // unlocks by score, this answer does not stop once the mode is open.
  EXPECT_EQ(modeOf(jxUtils::guanka2unlock(row(2), 0)), 9);
  Request::unlockGamemode(9);
  EXPECT_EQ(modeOf(jxUtils::guanka2unlock(row(2), 0)), 9) << "also when the prince is unlocked";
}

TEST_F(jxUtilsTest, GoddessIndexAndCardCounts) {
  // The goddess index depends on the mode: 10 for modes 4 and 5, 11 for modes 0 and 9. Index 10 in
  // mode 0 and index 11 in mode 5 show that neighbouring indexes do not count.
  struct Case {
    int mode, index;
    bool godness;
  } cases[] = {{5, 10, true}, {4, 10, true}, {5, 11, false}, {9, 11, true}, {0, 11, true}, {0, 10, false}};
  for (const Case& c : cases) EXPECT_EQ(jxUtils::isGodness(c.mode, c.index), c.godness) << c.mode << "/" << c.index;
  // One card per character of the mode's chain.
  const std::pair<int, int> cards[] = {{0, 11}, {1, 11}, {2, 11}, {3, 11},  {4, 10},  {5, 12},
                                       {6, 11}, {7, 11}, {9, 10}, {10, 11}, {11, 11}, {14, 4}};
  for (const auto& [mode, count] : cards) EXPECT_EQ(jxUtils::illustartedCount(mode), count) << mode;
  // One fewer than the mode's cards: 9 of 10 for mode 4, 10 of 11 for mode 0.
  EXPECT_EQ(jxUtils::normalCharCountForGameMode(4), 9);
  EXPECT_EQ(jxUtils::normalCharCountForGameMode(0), 10);
  EXPECT_TRUE(jxUtils::isGamemodeSupportCharIllustrated(14));
  EXPECT_FALSE(jxUtils::isGamemodeSupportCharIllustrated(12));
  // 102000000 + 14 * 1000 + 4.
  EXPECT_EQ(jxUtils::illustratedCharItemId(14, 4), 102014004);
  EXPECT_TRUE(jxUtils::canUnlockGodMode(4, 10));
  // Stricter than isGodness, which accepts index 10 in mode 5.
  EXPECT_FALSE(jxUtils::canUnlockGodMode(5, 10));
}

TEST_F(jxUtilsTest, CardStatesFollowTheOwnedItems) {
  EXPECT_EQ(jxUtils::getIllustrationState(102000001), "illustration_locked");
  Request::unlockCharIllustrated(102000001);
  Request::unlockCharIllustrated(102000002);
  // Both cards are owned now. The first has a reward still to claim and the second has none, so
  // only the first can make the unclaimed checks true.
  EXPECT_EQ(jxUtils::getIllustrationState(102000001), "illustration_unclaimed");
  EXPECT_EQ(jxUtils::getIllustrationState(102000002), "illustration_noreward");
  EXPECT_TRUE(jxUtils::hasUnclaimedIlluReward());
  EXPECT_TRUE(jxUtils::hasUnclaimedIlluRewardForGamemode(0));
  EXPECT_FALSE(jxUtils::hasUnclaimedIlluRewardForGamemode(2));
  auto [ids, unlocked] = jxUtils::illustratedCharItemIds(0);
  // The ids cover the mode's whole chain of 11 cards, while the progress below is 2 of 3, because
  // it counts only the cards that have a config row.
  EXPECT_EQ(ids.size(), 11u);
  EXPECT_EQ(ids.front(), 102000001);
  EXPECT_EQ(unlocked, 2);
  EXPECT_EQ(jxUtils::unlockedIllustratedProgress(0), std::make_pair(2, 3));
  Request::claimIllustratedReward(102000001);
  EXPECT_EQ(jxUtils::getIllustrationState(102000001), "illustration_claimed");
  // The other owned card has no reward, so claiming this one leaves nothing open.
  EXPECT_FALSE(jxUtils::hasUnclaimedIlluReward());
  auto confs = jxUtils::illustrationConfs(0);
  ASSERT_EQ(confs.size(), 3u);
  EXPECT_EQ(confs[0]->id(), 102000002) << "sorted by order";
  EXPECT_EQ(jxUtils::blackIllustratedConfs(0).size(), 2u);
  EXPECT_EQ(jxUtils::getCompletionRewardConf(0)->itemid1(), 101003001);
  // A mode without a completion reward gives an empty result, so callers have to test it before
  // use.
  EXPECT_FALSE(jxUtils::getCompletionRewardConf(3));
}

TEST_F(jxUtilsTest, EndingsByModeAndLargestImage) {
  auto e = jxUtils::tryUnlockEnding(0, 11);
  // Stops the test here if there is no ending, as the lines below dereference it.
  ASSERT_TRUE(e);
  EXPECT_EQ(e->id(), 101006002);
  // The two paths are built differently: the thumb has an underscore before the mode, the full
  // image does not.
  EXPECT_EQ(jxUtils::endingThumb(*e), "ends/end_thumb_0_2");
  EXPECT_EQ(jxUtils::endingImage(*e), "ends/end0_2");
  // Image 10 is one short in mode 0, while 9 is enough in mode 2, so the image needed depends on
  // the mode.
  EXPECT_FALSE(jxUtils::tryUnlockEnding(0, 10));
  EXPECT_EQ(jxUtils::tryUnlockEnding(2, 9)->id(), 101006003);
}

TEST_F(jxUtilsTest, PerGameTypeTables) {
  // Normal and princess games share the board, event and help key, and differ only in the name
  // shown.
  struct Case {
    const char* type;
    const char* board;
    const char* event;
    const char* help;
    const char* name;
  } cases[] = {
      {kvq::GAMETYPE_NORMAL, "davuduzi_zongbang", "EVT_REPORTSCORE_GLOBAL", "rank", "总榜"},
      {kvq::GAMETYPE_WEEKY_SKILL, "wk_skill_davuduzi_zhoubang", "EVT_REPORTSCORE_WK_SKILL", "wkrankSkill", "技巧榜"},
      {kvq::GAMETYPE_WEEKY_NORMAL, "wk_davuduzi_zhoubang", "EVT_REPORTSCORE_WK_NORMAL", "wkrankNormal", "周赛榜"},
      {kvq::GAMETYPE_LENGGONG, "lg_davuduzi_zongbang", "EVT_REPORTSCORE_LENGGONG", "lgrank", "冷宫榜"},
      {kvq::GAMETYPE_PRINCESS, "davuduzi_zongbang", "EVT_REPORTSCORE_GLOBAL", "rank", "神魔榜"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(jxUtils::leaderboardId(row(0), c.type), c.board) << c.type;
    EXPECT_EQ(jxUtils::getRankNotifyKey(c.type), c.event) << c.type;
    EXPECT_EQ(jxUtils::getRankHelpKey(c.type), c.help) << c.type;
    EXPECT_EQ(jxUtils::getRankNameForGameType(c.type), c.name) << c.type;
  }
  // The lookup goes by the constant's value. The constant's own name as text is an unknown type
  // and finds no board.
  EXPECT_FALSE(jxUtils::leaderboardId(row(0), "GAMETYPE_NORMAL"));
  EXPECT_FALSE(jxUtils::getRankNotifyKey("other"));
  EXPECT_FALSE(jxUtils::getRankHelpKey("other"));
  EXPECT_FALSE(jxUtils::getRankNameForGameType("other"));
}

TEST_F(jxUtilsTest, LeaderboardLists) {
  auto all = jxUtils::allLeaderboardData();
  EXPECT_EQ(all.selectorId, "rankNm");
  EXPECT_EQ(all.reportEvent, "EVT_REPORTSCORE_GLOBAL");
  ASSERT_EQ(all.list->size(), 9u);
  // The outer parentheses keep the commas of the JSON braces from splitting the macro's arguments.
  EXPECT_EQ(
      (*all.list)[0],
      (json{{"gamemode", 0}, {"id", "davuduzi_zongbang"}, {"image", "rank/zongbang_davuduzi"}, {"name", "甄若棠"}}));
  // Mode 1 stands fourth, so the list is not in order of mode number and an index must not be
  // taken for a mode.
  EXPECT_EQ((*all.list)[3]["gamemode"], 1);
  auto lg = jxUtils::allLenggongLeaderboardData();
  EXPECT_EQ(lg.list->size(), 8u) << "the prince has no cold-palace board";
  EXPECT_EQ((*lg.list)[1]["image"], "rank/lenggongbang_huafei");
  EXPECT_EQ(jxUtils::allWeekSkillLeaderboardData().selectorId, "rankWkSkill");
  EXPECT_EQ(jxUtils::weekNormalLeaderboardIdForGamemode(4), "wk_wenyuan_zhoubang");
  EXPECT_FALSE(jxUtils::lenggongLeaderboardIdForGamemode(9));
  EXPECT_EQ(jxUtils::princessLeaderboardIdForGamemode(13), "princess_anlingrong_zongbang");

  auto p1 = jxUtils::allPrincessLeaderboardData();
  auto p2 = jxUtils::allPrincessLeaderboardData();
  // Called without an argument, the function gives each caller its own list, so the renaming below
  // cannot reach the second one.
  EXPECT_NE(p1.list, p2.list);
  (*p1.list)[0]["name"] = "changed";
  EXPECT_EQ((*p2.list)[0]["name"], "魔神若棠");
  // With false, both calls return the same list, so a change made through one result would show in
  // the other.
  EXPECT_EQ(jxUtils::allPrincessLeaderboardData(false).list, jxUtils::allPrincessLeaderboardData(false).list);
  EXPECT_EQ((*p2.list)[0]["gamemode"], 12);
  EXPECT_EQ(p2.selectorId, "rankPr");

  // The way back from a board id to its mode, here from a weekly id; an unknown id finds no row.
  EXPECT_EQ(modeOf(jxUtils::guankaConfByRankId("wk_huafei_zhoubang")), 2);
  EXPECT_EQ(modeOf(jxUtils::guankaConfByRankId("nothing")), -1);
  const json select = jxUtils::getRankSelectConfig();
  EXPECT_EQ(select["title"], "排行榜");
  EXPECT_EQ(
      select["items"][3],
      (json{
          {"id", "rankPr"}, {"image", "rank/biantaibang"}, {"name", "神魔榜"}, {"gameType", kvq::GAMETYPE_PRINCESS}}));
  // Compares addresses: the function returns a reference to one lasting vector, not a new one for
  // each call. The ids keep their own order, 2 before 1, and are not sorted.
  EXPECT_EQ(&jxUtils::daojuItemIds(), &jxUtils::daojuItemIds());
  EXPECT_EQ(jxUtils::daojuItemIds(), (std::vector<int>{101001002, 101001001, 101001003}));
}

TEST_F(jxUtilsTest, SoundFileNames) {
  // The extension comes from this switch and is added to each name below, so it has to be set
  // first.
  GlobalSwitch::set(kvq::KEFFECT_EXT, "m4a");
  EXPECT_EQ(jxUtils::backgroundMusic("music/main"), "music/main.m4a");
  EXPECT_EQ(jxUtils::effectFilename("intro_", "huafei"), "music/intro_huafei.m4a");
  EXPECT_EQ(jxUtils::effect(row(2), "_2048"), "music/huafei_2048.m4a");
  EXPECT_EQ(jxUtils::unlockeffect(), "music/unlock.m4a");
  // A normal game has no weekly sound, whatever the row.
  EXPECT_FALSE(jxUtils::weekyEffect(row(2), "_x", kvq::GAMETYPE_NORMAL));
  EXPECT_FALSE(jxUtils::weekyEffect(row(2), "_x", kvq::GAMETYPE_WEEKY_NORMAL)) << "no such file";
  // Two-chain voices.
  auto princessTile = mTile::create(1, 1, "111" + std::to_string(1 | (3 << 5) | (3 << 10) | (4 << 15) | (16 << 20)));
  auto princeTile = mTile::create(1, 1, "111" + std::to_string(5 | (12 << 5) | (12 << 10) | (13 << 15) | (32 << 20)));
  // The number in the file name is the tile's score field, 16 here and 32 for the next tile.
  EXPECT_EQ(jxUtils::effect2(row(12), *princessTile), "music/davuduzi16.m4a");
  EXPECT_EQ(jxUtils::effect2(row(13), *princeTile), "music/huangzi32.m4a");
  // The same tile has no such voice in mode 0, so the answer is empty.
  EXPECT_FALSE(jxUtils::effect2(row(0), *princeTile));
}

TEST_F(jxUtilsTest, GoddessBitsReadAndUnlock) {
  // Bit 0 is set before any goddess is unlocked.
  EXPECT_EQ(jxUtils::getGodnessBits(), 1);
  // Bit positions are not mode numbers: mode 0 uses bit 1 and mode 7 uses bit 6, so the saved
  // value is 2 + 64 = 66.
  jxUtils::saveGodnessBits((1 << 1) | (1 << 6));  // modes 0 and 7
  // Saving a goddess bit opens the mode itself as well as its goddess.
  EXPECT_TRUE(CurUser->isGuankaUnlocked(101004000));
  EXPECT_TRUE(CurUser->isGodnessUnlocked(101004000));
  EXPECT_TRUE(CurUser->isGodnessUnlocked(101004007));
  EXPECT_FALSE(CurUser->isGodnessUnlocked(101004002));
  // Bit 0 is read back although the saved value left it out: 1 + 2 + 64 = 67.
  EXPECT_EQ(jxUtils::getGodnessBits(), 1 | (1 << 1) | (1 << 6));
}

TEST_F(jxUtilsTest, OlderLockFlags) {
  // No flag has been set for mode 3 yet, so a missing flag counts as locked. Only an explicit
  // false opens the mode.
  EXPECT_TRUE(jxUtils::isGamemodeLocked(3));
  GlobalSwitch::set("gamemode_3_locked", false);
  EXPECT_FALSE(jxUtils::isGamemodeLocked(3));
  jxUtils::lockGamemode(3);
  EXPECT_TRUE(jxUtils::isGamemodeLocked(3));
  EXPECT_TRUE(jxUtils::isLGGamemodeLocked(3));
  jxUtils::unlockGodMode(2);
  EXPECT_FALSE(jxUtils::isGodModeLocked(2));
  // Endings are keyed by a text that goes into the middle of the flag's name, and they too are
  // locked until the flag is false.
  EXPECT_TRUE(jxUtils::isEndingLocked("0_1"));
  GlobalSwitch::set("gamemode_ending_0_1_locked", false);
  EXPECT_FALSE(jxUtils::isEndingLocked("0_1"));
}

}  // namespace
