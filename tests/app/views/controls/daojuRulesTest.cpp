// The item-button rules without nodes, and the swap item's selection states.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/configs/kvq.h"
#include "app/model/rules/daojuRules.h"
#include "app/views/controls/uiDaojuJHStates.h"

namespace {

using daojuRules::Tap;

TEST(DaojuRulesTest, TapDependsOnCountThenUsability) {
  // The count decides first: with none left the answer is RunOut whether or not the item is
  // usable, and a negative count is treated like zero.
  struct Case {
    long long count;
    bool usable;
    Tap tap;
  } cases[] = {{1, true, Tap::Use},     {5, false, Tap::NotUsable}, {0, true, Tap::RunOut},
               {0, false, Tap::RunOut}, {-1, true, Tap::RunOut},    {100, true, Tap::Use}};
  for (const auto& c : cases) EXPECT_EQ(daojuRules::decideTap(c.count, c.usable), c.tap) << c.count << c.usable;
}

// The limit lies between 99 and 100: 99 is still written out, 100 becomes "99+".
TEST(DaojuRulesTest, BadgeReadsTheCountUpTo99) {
  EXPECT_EQ(daojuRules::badgeText(100), "99+");
  EXPECT_EQ(daojuRules::badgeText(99), "99");
  EXPECT_EQ(daojuRules::badgeText(1), "1");
  EXPECT_EQ(daojuRules::badgeText(0), "");  // the plus sign instead
}

TEST(DaojuRulesTest, OnlyDeleteOrSwapMakeTheUndoItemUsable) {
  // The second argument is the usability before the event. Delete and swap turn it on, and the
  // other ids tried here leave it as it was, so undo keeps true as true and false as false.
  EXPECT_TRUE(daojuRules::undoUsableAfterItemUsed(kvq::ITEMID_HDH, false));
  EXPECT_TRUE(daojuRules::undoUsableAfterItemUsed(kvq::ITEMID_JH, false));
  EXPECT_FALSE(daojuRules::undoUsableAfterItemUsed(kvq::ITEMID_HM, false));
  EXPECT_TRUE(daojuRules::undoUsableAfterItemUsed(kvq::ITEMID_HM, true));
  EXPECT_FALSE(daojuRules::undoUsableAfterItemUsed(kvq::ITEMID_GOLD, false));
}

TEST(DaojuRulesTest, TimeLeftTexts) {
  constexpr double h = 3600, m = 60;
  // Values are rounded down: 47 h 59 min still reads as one day. From 23 h up to a full day a
  // separate text is used, so 23 h is not shown as hours, while 22 h 59 min reads as 22. Below 60
  // s the last text holds down to 0.
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {{24 * h, "剩1天"},    {47 * h + 59 * m, "剩1天"},
               {48 * h, "剩2天"},    {23 * h + 30 * m, "不足一天"},
               {23 * h, "不足一天"}, {22 * h + 59 * m, "剩22小时"},
               {1 * h, "剩1小时"},   {59 * m, "剩59分钟"},
               {60, "剩1分钟"},      {30, "不足1分钟"},
               {0, "不足1分钟"}};
  for (const auto& c : cases) EXPECT_EQ(daojuRules::timeLeftText(c.seconds), c.text) << c.seconds;
}

// --- swap states ------------------------------------------------------------

class FakeSwap : public SwapContext {
 public:
  std::vector<std::string> log;
  // Delayed work is parked here instead of being timed, so a test can look at the log both before
  // and after it runs.
  std::vector<std::function<void()>> pending;
  std::shared_ptr<StateBase> state;
  TilePtr tiles[3][3];

  void toast(const std::string& text) override { log.push_back("toast " + text); }
  // Indices outside the 3 x 3 field and unfilled cells both give null, which the states must take
  // as a tile that cannot be swapped.
  TilePtr modelTileAt(int x, int y) override { return x >= 0 && x < 3 && y >= 0 && y < 3 ? tiles[x][y] : nullptr; }
  void pulseTile(const TilePtr& t) override { log.push_back("pulse " + std::to_string(t->x) + std::to_string(t->y)); }
  void switchTiles(const TilePtr& a, const TilePtr& b) override {
    log.push_back("switch " + std::to_string(a->x) + std::to_string(a->y) + std::to_string(b->x) +
                  std::to_string(b->y));
  }
  void disableMask() override { log.push_back("disable"); }
  void later(std::function<void()> fn, float seconds) override {
    // The delay is checked on each call, since the fake never waits and a wrong value would
    // otherwise go unseen.
    EXPECT_FLOAT_EQ(seconds, 0.3f);
    pending.push_back(std::move(fn));
  }
  void done() override { log.push_back("done"); }
  void cancel() override { log.push_back("cancel"); }
  void changeToState(std::shared_ptr<StateBase> s) override {
    // The new state is stored before its entry hook runs, so anything the hook triggers already
    // finds it in place.
    state = std::move(s);
    state->onEnter();
  }
  void tap(int x, int y) { state->addTileAt(x, y); }
  void runLater() {
    // The list is moved out first, so a callback that schedules more work does not change the list
    // being walked.
    auto fns = std::move(pending);
    for (auto& fn : fns) fn();
  }
};

class SwapStatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "111" flags: deletable, mergeable, movable; "011": an obstacle.
    swap.tiles[1][1] = mTile::create(1, 1, "1110");
    swap.tiles[1][2] = mTile::create(1, 2, "1110");
    swap.tiles[2][2] = mTile::create(2, 2, "0110");
    // Entering the first state already logs the opening toast, so each log starts with it.
    swap.changeToState(std::make_shared<StateWait4One>(swap));
  }
  FakeSwap swap;
};

TEST_F(SwapStatesTest, TwoTilesSwapThenTheUseEnds03sLater) {
  swap.tap(1, 1);
  swap.tap(1, 2);
  swap.tap(1, 1);  // ignored while the swap runs
  // No "done" yet: the use ends only when the delayed callback runs.
  EXPECT_EQ(swap.log, (std::vector<std::string>{"toast 选择要交换的人物~", "pulse 11", "toast 再选择一个~",
                                                "switch 1112", "disable"}));
  swap.runLater();
  EXPECT_EQ(swap.log.back(), "done");
}

TEST_F(SwapStatesTest, RefusalsEndTheUseWithoutACopy) {
  // An obstacle first.
  swap.tap(2, 2);
  // The refusal cancels at once, without the delay that a finished swap has.
  EXPECT_EQ(swap.log, (std::vector<std::string>{"toast 选择要交换的人物~", "toast 这个不可以交换", "cancel"}));
  // An obstacle, or no model tile, second.
  for (auto cell : {std::pair{2, 2}, std::pair{0, 0}}) {
    swap.log.clear();
    swap.changeToState(std::make_shared<StateWait4One>(swap));
    swap.tap(1, 1);
    swap.tap(cell.first, cell.second);
    EXPECT_EQ(swap.log.back(), "cancel");
    EXPECT_EQ(swap.log[swap.log.size() - 2], "toast 这个不可以交换");
  }
}

TEST_F(SwapStatesTest, TheSameTileTwiceEndsWithoutAUseAfter03s) {
  swap.tap(1, 1);
  swap.tap(1, 1);
  // Here the mask is disabled first and the cancel comes with the delayed callback, unlike the
  // refusal of an obstacle.
  EXPECT_EQ(swap.log.back(), "disable");
  EXPECT_EQ(swap.log[swap.log.size() - 2], "toast 交换同一个没有意义哟~");
  swap.runLater();
  EXPECT_EQ(swap.log.back(), "cancel");
  // rfind with start 0 returns 0 only for a line that begins with the word, so this shows that no
  // switch was ever logged.
  for (const auto& line : swap.log) EXPECT_NE(line.rfind("switch", 0), 0u);
}

}  // namespace
