// The small decisions of the other swipe scenes and their dialogs: the
// obstacle counter of mode 13, the weekly-skill carried items, the prince's
// gold, the special game-over messages and the weekly skill item choice.
#include <gtest/gtest.h>

#include "app/configs/kvq.h"
#include "app/model/rules/Zhangai1Counter.h"
#include "app/model/rules/daojusWk.h"
#include "app/model/rules/gameOverSpecialTexts.h"
#include "app/model/rules/huangziGold.h"
#include "app/model/rules/wkSkillChoice.h"

namespace {

using Check = Zhangai1Counter::Check;

TEST(Zhangai1CounterTest, CountsDownAddsOnTheThirdStepAndRestartsAfterAKill) {
  Zhangai1Counter c;
  c.onNewGame();
  EXPECT_EQ(c.check(false), Check::ShowTip);
  EXPECT_EQ(c.sleep_time, 3);
  // step -> (counter, check with no obstacle on the board)
  const std::pair<int, Check> steps[] = {{2, Check::ShowTip}, {1, Check::ShowTip}, {0, Check::AddObstacle}};
  for (const auto& [left, check] : steps) {
    c.onValidStep();
    EXPECT_EQ(c.sleep_time, left);
    EXPECT_EQ(c.check(false), check);
  }
  // The obstacle stands: the counter stays 0 and the check does nothing.
  c.onValidStep();
  EXPECT_EQ(c.sleep_time, 0);
  EXPECT_EQ(c.check(true), Check::Nothing);
  // All six cells taken: nothing was added, the next step tries again.
  EXPECT_EQ(c.check(false), Check::AddObstacle);
  // A kill: 4, and the same step's valid step brings it to 3 with the tip.
  c.onObstacleDead();
  c.onValidStep();
  EXPECT_EQ(c.sleep_time, 3);
  EXPECT_EQ(c.check(false), Check::ShowTip);
  EXPECT_EQ(Zhangai1Counter::tipText(3), "还有3个回合出现小黑人");
}

TEST(DaojusWkTest, CountsUsesAndReplays) {
  const daojusWk::Map carried{{kvq::ITEMID_HM, 1}};
  EXPECT_EQ(daojusWk::countOf(carried, kvq::ITEMID_HM), 1);
  EXPECT_EQ(daojusWk::countOf(carried, kvq::ITEMID_JH), 0);
  // A use lowers one count, never below 0, and leaves the others.
  auto after = daojusWk::afterUse(carried, kvq::ITEMID_HM);
  EXPECT_EQ(after.at(kvq::ITEMID_HM), 0);
  EXPECT_EQ(daojusWk::afterUse(after, kvq::ITEMID_HM).at(kvq::ITEMID_HM), 0);
  EXPECT_EQ(daojusWk::afterUse({}, kvq::ITEMID_JH), daojusWk::Map{});
  // A replay choosing the swap item: undo, swap, delete at 0, then swap at 1.
  using Ev = std::vector<std::pair<long long, long long>>;
  EXPECT_EQ(daojusWk::replayCounts(kvq::ITEMID_JH),
            (Ev{{0, kvq::ITEMID_HM}, {0, kvq::ITEMID_JH}, {0, kvq::ITEMID_HDH}, {1, kvq::ITEMID_JH}}));
  EXPECT_EQ(daojusWk::replayCounts(std::nullopt).size(), 3u);
  EXPECT_EQ(daojusWk::forChoice(kvq::ITEMID_JH), (daojusWk::Map{{kvq::ITEMID_JH, 1}}));
  EXPECT_TRUE(daojusWk::forChoice(std::nullopt).empty());
}

TEST(HuangziGoldTest, PaysTheResultsScoreAndNamesItsVoiceByPowerOfTwo) {
  // result score -> gold: tiles 1 to 6 score 0, 7: 1, 8: 2, 9: 5, 10: 10.
  const std::pair<long long, long long> cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 5}, {10, 10}, {-3, 0}};
  for (const auto& [score, gold] : cases) EXPECT_EQ(huangziGold::goldForMerge(score), gold) << score;
  EXPECT_EQ(huangziGold::voiceNumber(7), 128);
  EXPECT_EQ(huangziGold::voiceNumber(10), 1024);
  EXPECT_EQ(huangziGold::voiceNumber(-1), 0);
}

TEST(GameOverSpecialTextsTest, MessagesReadAsWrittenWithTheFiguresInRed) {
  namespace t = gameOverSpecialTexts;
  EXPECT_EQ(t::plain(t::lg(37)), "恭喜小主！小主结束本局仅用了37步，相信小主会在作死的道路上越走越远呢");
  EXPECT_EQ(t::plain(t::huangzi(0)), "恭喜爱妃，本次共获得朕的赏赐0元宝，要常来养心殿看看呀，谁会嫌钱多呢不是？");
  EXPECT_EQ(t::plain(t::newbie()), "小主已无路可走，要不要回宫逛逛冷静一下");
  EXPECT_EQ(t::lg(37)[2].color, "af3634");
  EXPECT_EQ(t::huangzi(12)[1].text, "12");
  EXPECT_EQ(t::markup(t::newbie()), "<div fontColor=#000000>小主已无路可走，要不要回宫逛逛冷静一下</div>");
}

TEST(WkSkillChoiceTest, OnlyHeldItemsAreChosenAndTheLastChoiceIsStored) {
  EXPECT_EQ(wkSkillChoice::items(), (std::vector<int>{kvq::ITEMID_HM, kvq::ITEMID_HDH, kvq::ITEMID_JH}));
  wkSkillChoice c;
  // Nothing held: the toast, no choice; confirming stores nothing.
  for (int id : wkSkillChoice::items()) EXPECT_EQ(c.tap(id, 0), wkSkillChoice::Tap::RunOut);
  EXPECT_EQ(c.tap(kvq::ITEMID_HM, -1), wkSkillChoice::Tap::RunOut);
  EXPECT_FALSE(c.chosen());
  EXPECT_TRUE(c.confirmed().empty());
  // Undo, then swap: only swap is chosen.
  EXPECT_EQ(c.tap(kvq::ITEMID_HM, 2), wkSkillChoice::Tap::Chosen);
  EXPECT_EQ(c.tap(kvq::ITEMID_JH, 1), wkSkillChoice::Tap::Chosen);
  EXPECT_EQ(c.tap(kvq::ITEMID_HDH, 0), wkSkillChoice::Tap::RunOut);
  EXPECT_EQ(c.chosen(), kvq::ITEMID_JH);
  EXPECT_EQ(c.confirmed(), (daojusWk::Map{{kvq::ITEMID_JH, 1}}));
}

}  // namespace
