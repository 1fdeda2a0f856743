// The free-scroll map's figures (who shows when, the walks' numbers, the
// pauses) and their lines, and the gold a tapped figure may drop.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/configs/Lines.h"
#include "app/model/screens/mFigureGold.h"
#include "app/model/screens/mMainFigures.h"

namespace {

using mMainFigures::Walk;

TEST(MainFigures, SixtyThreeFiguresEachTappableOneWithALineButOne) {
  const auto& all = mMainFigures::figures();
  EXPECT_EQ(all.size(), 63u);
  std::set<std::string> names;
  for (const auto& f : all) {
    // insert reports false for a name already in the set, so this keeps names unique. The lookups
    // by name depend on that.
    EXPECT_TRUE(names.insert(f.name).second) << f.name;
    // The one figure exempted here must really lack a line, which is checked after the loop.
    if (f.tap && std::string(f.name) != "yuhuayuan_yuyinger") {
      EXPECT_TRUE(Lines::of(f.name)) << f.name;
    }
  }
  EXPECT_FALSE(Lines::of("yuhuayuan_yuyinger"));
  // An exact count, so adding or removing a line means changing this number too.
  EXPECT_EQ(Lines::count(), 44u);
  EXPECT_TRUE(mMainFigures::find("lenggong_huanghou")->tap);
}

TEST(MainFigures, WhoShowsFollowsModesAndGods) {
  // Hands the rule two separate questions, one about modes and one about gods, each answered from
  // its own set. Mode 7 in the first set therefore says nothing about god 7.
  auto shown = [](const char* name, std::set<int> modes, std::set<int> gods) {
    return mMainFigures::shown(
        *mMainFigures::find(name), [&](int m) { return modes.count(m) > 0; }, [&](int m) { return gods.count(m) > 0; });
  };
  EXPECT_TRUE(shown("yunyouke", {}, {}));
  EXPECT_FALSE(shown("yuyinger", {}, {}));
  EXPECT_TRUE(shown("yuyinger", {11}, {}));
  EXPECT_TRUE(shown("xiaojiangshi_5", {}, {}));
  // The reverse of "yuyinger": mode 11 brings that figure in and takes this one away.
  EXPECT_FALSE(shown("xiaojiangshi_5", {11}, {}));
  EXPECT_FALSE(shown("shenmo_huanghou", {7}, {}));
  EXPECT_TRUE(shown("shenmo_huanghou", {}, {7}));
}

TEST(MainFigures, LegsAndPausesHaveTheRowsNumbers) {
  const auto* zombie = mMainFigures::find("xiaojiangshi_6");
  EXPECT_EQ(zombie->walk, Walk::UpDown);
  EXPECT_EQ(zombie->first, 't');
  EXPECT_FLOAT_EQ(mMainFigures::legSeconds(zombie->distance, zombie->speed), 3.75f);
  EXPECT_EQ(mMainFigures::hops(zombie->distance, zombie->hopLength), 30);
  EXPECT_FLOAT_EQ(zombie->hopHeight, 5);
  const auto* traveller = mMainFigures::find("yunyouke");
  EXPECT_EQ(traveller->first, 'l') << "right first starts at the left end";
  // The expected time is rounded to three decimals, so it is compared with a tolerance.
  EXPECT_NEAR(mMainFigures::legSeconds(traveller->distance, traveller->speed), 9.333, 1e-3);
  EXPECT_EQ(mMainFigures::hops(traveller->distance, traveller->hopLength), 18);
  const auto* loop = mMainFigures::find("qianchao_huangzi_2");
  EXPECT_EQ(loop->walk, Walk::LoopLRD);
  EXPECT_FLOAT_EQ(loop->across, 110);
  EXPECT_FLOAT_EQ(loop->distance, 150);

  // Upper bound 1: 0.5 or 1.5 s, 0.5 twice as often; bound 4: up to 4.5 s.
  struct Case {
    float upper;
    double u;
    float pause;
  };
  // The pause is 0.5 plus a whole number of seconds. With bound 1, draws below two thirds give
  // 0.5, so 0.6 stays short and 0.67 already gives 1.5. Draws outside the range from 0 up to but
  // not including 1, here 1.0 and -0.1, fall back to the shortest pause.
  const Case cases[] = {{1, 0.0, 0.5f},  {1, 0.6, 0.5f}, {1, 0.67, 1.5f}, {1, 0.999, 1.5f}, {4, 0.0, 0.5f},
                        {4, 0.25, 1.5f}, {4, 0.5, 2.5f}, {4, 0.99, 4.5f}, {4, 1.0, 0.5f},   {4, -0.1, 0.5f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(mMainFigures::pause(0.5f, c.upper, c.u), c.pause) << c.upper << " " << c.u;
}

TEST(FigureGold, PaysOnAWonDrawOnceEightSecondsHavePassed) {
  struct Case {
    // Empty until gold has been paid for the first time.
    std::optional<long long> last;
    long long now;
    bool won;
    bool pay;
    std::optional<long long> after;
  };
  // A lost draw leaves the stored time alone, so it neither pays nor restarts the wait. Only a
  // payment moves the time forward, as from 1000 to 1008.
  const Case cases[] = {
      {std::nullopt, 1000, true, true, 1000},  // the first won draw always pays
      {std::nullopt, 1000, false, false, std::nullopt},
      {1000, 1007, true, false, 1000},   // 7 s after: nothing
      {1000, 1008, true, true, 1008},    // 8 s after: pays again
      {1000, 5000, false, false, 1000},  // a lost draw never pays
  };
  for (const Case& c : cases) {
    // The rule keeps no state: it takes the last payment time and returns the new one, which the
    // caller has to store for the next tap.
    const auto d = mFigureGold::tap(c.last, c.now, c.won);
    EXPECT_EQ(d.pay, c.pay) << c.now;
    EXPECT_EQ(d.lastGoldReward, c.after) << c.now;
  }
}

}  // namespace
