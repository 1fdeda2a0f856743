// The models of unlocking and the guides: the locked-level texts and missing
// points, the choice of the main screen's next guide, the first game-over
// guide's trigger and mask, and mode 10's counted-tile gold.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/boards/mCountedTileGold.h"
#include "app/model/player/User.h"
#include "app/model/screens/mGameOverGuide.h"
#include "app/model/screens/mLockedLevel.h"
#include "app/model/screens/mMainSceneGuide.h"
#include "app/net/Request.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

// Tests the rules behind unlocking and guiding: the texts of a locked level, the points still
// missing, the trigger and taps of the game-over guide, the gold of counted tiles and the choice
// of the next main-screen guide. Most of it is checked as plain functions from input to result.
// The main-screen guide is tested twice, once over a registered player's stored state and once
// with conditions passed in as functions, which isolates the order from the storage.
GuankaiosConf row(int mode, int unlockscore = 2000) {
  return GuankaiosConf(json{{"id", 101004000 + mode},
                            {"gamemode", mode},
                            {"unlockscore", unlockscore},
                            {"charLockedDesc", "她"},
                            {"intro", "简介"}});
}

TEST(LockedLevelTest, ConditionPiecesPanelHeightAndMissingLinePerMode) {
  struct Case {
    int mode;
    bool byScore;
    const char* condition;
  };
  // Mode 7 names a score of 2000 but is not unlocked by score in the sense of unlockedByScore: its
  // condition is about any palace, so its panel has the lower height, 360 instead of 400.
  const Case cases[] = {
      {0, false,
       "<div fontColor=#68402a>解锁条件:</div><div fontColor=#af3634>前</div><div fontColor=#68402a>合成</div>"
       "<div fontColor=#af3634>太后</div>"},
      {9, false, "<div fontColor=#68402a>解锁条件:</div><div fontColor=#af3634>任意两个宫殿解锁神魔即可</div>"},
      {7, false,
       "<div fontColor=#68402a>解锁条件:</div><div fontColor=#af3634>任意宫</div><div "
       "fontColor=#68402a>达到</div><div fontColor=#af3634>2000</div><div fontColor=#68402a>分</div>"},
      {12, false,
       "<div fontColor=#68402a>解锁条件:</div><div fontColor=#af3634>碎玉轩</div><div "
       "fontColor=#68402a>解锁</div><div fontColor=#af3634>神魔</div>"},
      {13, false,
       "<div fontColor=#68402a>解锁条件:</div><div fontColor=#af3634>延禧宫</div><div "
       "fontColor=#68402a>解锁</div><div fontColor=#af3634>神魔</div>"},
      {2, true,
       "<div fontColor=#68402a>解锁条件:</div><div fontColor=#af3634>前</div><div fontColor=#68402a>达到</div>"
       "<div fontColor=#af3634>2000</div><div fontColor=#68402a>分</div>"},
      {10, true, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mLockedLevel::unlockedByScore(c.mode), c.byScore) << c.mode;
    EXPECT_FLOAT_EQ(mLockedLevel::playerPanelHeight(c.mode), c.byScore ? 400.f : 360.f) << c.mode;
    // Mode 10 has no expected text; its kind and panel height are still checked.
    if (c.condition) {
      // The name passed in shows up in the texts of modes 0 and 2, and the row's default score of
      // 2000 in those of modes 7 and 2.
      EXPECT_EQ(mLockedLevel::conditionLine(row(c.mode), "前"), c.condition) << c.mode;
    }
  }
  const auto lines = mLockedLevel::levelLines(row(2));
  ASSERT_EQ(lines.size(), 4u);
  // The row's charLockedDesc stands between corner brackets, with its own colour.
  EXPECT_EQ(lines[2], "<div fontColor=#68402a>「</div><div fontColor=#007266>她</div><div fontColor=#68402a>」</div>");
  EXPECT_EQ(mLockedLevel::introLine(row(2)), "关卡简介:简介");
}

TEST(LockedLevelTest, MissingPointsCountTheSavedGameAndNeverGoBelowZero) {
  struct Case {
    long long unlock;
    std::optional<long long> saved;
    long long missing;
  };
  // Missing points are the unlock score less the saved score, not below zero: 2000 - 300 = 1700,
  // while 2600 saved gives 0 instead of -600. Without a saved game the full score is missing.
  const Case cases[] = {{2000, std::nullopt, 2000}, {2000, 300, 1700}, {2000, 2000, 0}, {2000, 2600, 0}, {0, 5, 0}};
  for (const auto& c : cases) EXPECT_EQ(mLockedLevel::missingPoints(c.unlock, c.saved), c.missing) << c.unlock;
  EXPECT_EQ(mLockedLevel::missingLine(0),
            "<div fontColor=#68402a>目前还差:</div><div fontColor=#af3634>0</div><div fontColor=#68402a>分</div>");
}

TEST(GameOverGuideTest, TriggerGiftAndMaskTaps) {
  struct Case {
    int mode;
    const char* type;
    bool mode2;
    long long hdh;
    bool guide;
  };
  // The first two rows trigger the guide. Each later row departs from them in one point: an item
  // already owned, the mode2 flag, another mode, or a game type outside the two normal ones.
  const Case cases[] = {
      {0, kvq::GAMETYPE_NORMAL, false, 0, true},       {0, kvq::GAMETYPE_WEEKY_NORMAL, false, 0, true},
      {0, kvq::GAMETYPE_NORMAL, false, 1, false},      {0, kvq::GAMETYPE_NORMAL, true, 0, false},
      {2, kvq::GAMETYPE_NORMAL, false, 0, false},      {14, kvq::GAMETYPE_NORMAL, false, 0, false},
      {0, kvq::GAMETYPE_WEEKY_SKILL, false, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mGameOverGuide::timeToGiveUserHDH(c.mode, c.type, c.mode2, c.hdh), c.guide) << c.mode << c.type << c.hdh;
  // The gift fills the count up to 3: none owned gives 3, two owned give 1, and five owned give 0,
  // not a negative number.
  EXPECT_EQ(mGameOverGuide::giftCount(0), 3);
  EXPECT_EQ(mGameOverGuide::giftCount(2), 1);
  EXPECT_EQ(mGameOverGuide::giftCount(5), 0);
  using P = mGameOverGuide::Phase;
  EXPECT_EQ(mGameOverGuide::afterMaskTap(P::Reveal), P::Continue);
  EXPECT_EQ(mGameOverGuide::afterMaskTap(P::Continue), P::HandOver);
  // A tap moves on from Reveal and Continue alone. In the other phases it must leave the phase as
  // it is, so an extra tap cannot skip the gift or the forced use.
  for (P p : {P::HandOver, P::Gifting, P::ForcedUse, P::Done}) EXPECT_EQ(mGameOverGuide::afterMaskTap(p), p);
  EXPECT_EQ(mGameOverGuide::storyLines().size(), 4u);
}

TEST(CountedTileGoldTest, BandsAndUndoTakesTheAwardBack) {
  struct Case {
    long long c1, c2, award;
  };
  // The award depends on the sum, but is not the sum itself: 6 + 5 = 11 pays 10, while 13 + 4 = 17
  // and 50 + 5 = 55 pay nothing. The sums 10, 30 and 90 pay their own value.
  const Case cases[] = {{6, 5, 10}, {13, 4, 0}, {15, 15, 30}, {1, 1, 0}, {45, 45, 90}, {9, 1, 10}, {50, 5, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(mCountedTileGold::award(c.c1 + c.c2, c.c1, c.c2), c.award) << c.c1 << "+" << c.c2;
  mCountedTileGold book;
  auto merged = mTile::create(1, 1, "1110");
  auto other = mTile::create(1, 2, "1110");
  book.paid(merged, 30);
  book.paid(other, 0);
  // Awards are booked per tile: asking for the other tile first gives its own 0 and leaves the 30
  // of the merged one in the book.
  EXPECT_EQ(book.takeBack(other), 0);
  EXPECT_EQ(book.takeBack(merged), 30);
  EXPECT_EQ(book.takeBack(merged), 0);  // merge, undo, undo: taken back once
  {
    auto gone = mTile::create(2, 2, "1110");
    book.paid(gone, 10);
  }
  // The local tile is out of scope with 10 still booked for it. A null tile must not match that
  // entry, so the answer is 0.
  EXPECT_EQ(book.takeBack(nullptr), 0);
}

class MainGuideTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    // The "moshen" entry points at level 101004012, the level of mode 12. That same id ends the
    // name of the bought-with-gold switch used in the test.
    setTable("client_config/moshen.json",
             json::array({{{"id", 101012001}, {"guankaItemId", 101004012}, {"smGuankaItemId", 101004000}}}));
    registerPlayer();
  }
};

TEST_F(MainGuideTest, OrderConditionsAndStoredState) {
  // "-" stands for no guide, so the absent case can be compared like any key.
  auto nextGuide = [] {
    auto g = mMainSceneGuide::nextGuide();
    return g ? g->key : "-";
  };
  EXPECT_STREQ(nextGuide(), "xinxiu");
  // Guide 1 not done and mode 0 already unlocked: guide 1 still comes first.
  Request::unlockGamemode(0, true);
  // Mode 0 being open matters for the second guide, but the order of the guides decides first.
  EXPECT_STREQ(nextGuide(), "xinxiu");
  GlobalSwitch::set("MainGuide_xinxiu", true);
  // Mode 0 was unlocked above, so this guide is ready as soon as the first one is marked done.
  EXPECT_STREQ(nextGuide(), "davuduzi");
  GlobalSwitch::set("MainGuide_davuduzi", true);
  // The tower's floor counts as open once its level is unlocked by play...
  Request::unlockGamemode(12, true);
  EXPECT_STREQ(nextGuide(), "moshen");
  // ... not when it was bought with gold.
  GlobalSwitch::set("kGuankaUnlockedByGold_101004012", true);
  // The guide is still not done. The gold switch alone stops its building from counting as open,
  // and no other guide is ready.
  EXPECT_STREQ(nextGuide(), "-");
  // A later guide whose building opens runs while an earlier one waits.
  Request::unlockGamemode(9, true);
  // "moshen" is still waiting here, and a guide that waits does not hold up the others.
  EXPECT_STREQ(nextGuide(), "huangzi");
  // A stored value no guide writes counts as not done.
  GlobalSwitch::set("MainGuide_xinxiu", "yes");
  // The text "yes" is not the boolean true that marks a guide done, so the first guide is due
  // again and goes ahead of "huangzi".
  EXPECT_STREQ(nextGuide(), "xinxiu");
  EXPECT_FALSE(mMainSceneGuide::isDone("xinxiu"));
}

// Passes both conditions in as functions, so neither a player nor a table is needed.
TEST(MainGuideChoiceTest, FirstNotDoneWhoseBuildingIsOpen) {
  std::set<std::string> done, open{"xinxiu"};
  // The lambda captures the sets by reference, so each later insert changes what the next pick
  // sees.
  auto pick = [&] {
    auto g = mMainSceneGuide::nextGuide([&](const std::string& k) { return done.count(k) > 0; },
                                        [&](const std::string& k) { return open.count(k) > 0; });
    return g ? std::string(g->key) : std::string("-");
  };
  EXPECT_EQ(pick(), "xinxiu");
  done.insert("xinxiu");
  // The first guide is done and no other building is open, so there is nothing to run.
  EXPECT_EQ(pick(), "-");
  open.insert("huanghou");
  open.insert("moshen");
  // Both buildings are open now; "moshen" has its turn once "huanghou" is done.
  EXPECT_EQ(pick(), "huanghou");
  done.insert("huanghou");
  EXPECT_EQ(pick(), "moshen");
}

}  // namespace
