// The tap scenes' small decisions: the gate, the times, the floater, the
// boxes and the cell buttons.
#include <gtest/gtest.h>

#include "app/model/rules/tapSceneRules.h"

namespace {

using namespace tapSceneRules;

TEST(TapSceneRules, TapGate) {
  // The gate opens for one pair only: on and not paused. The table holds all four combinations, so
  // pause wins even while on is true.
  struct Case {
    bool on, pause, accepted;
  } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
  for (const auto& c : cases) EXPECT_EQ(tapAccepted(c.on, c.pause), c.accepted) << c.on << c.pause;
}

TEST(TapSceneRules, SlideAndFallTimesByDistance) {
  // Times are not proportional to distance. Falling takes 0.07 a cell but at least 0.21, so 1, 2
  // and 3 cells all give 0.21 and 4 give 0.28. The slides drop to a quicker rate from 3 cells on,
  // so 3 cells converge in 0.12, less than 2 cells in 0.24.
  struct Case {
    int d;
    float converge, shortSlide, fall;
  } cases[] = {{1, 0.12f, 0.1f, 0.21f},
               {2, 0.24f, 0.2f, 0.21f},
               {3, 0.12f, 0.12f, 0.21f},
               {4, 0.16f, 0.16f, 0.28f},
               {5, 0.15f, 0.15f, 0.35f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(convergeSlideTime(c.d), c.converge, 1e-6) << c.d;
    EXPECT_NEAR(shortSlideTime(c.d), c.shortSlide, 1e-6) << c.d;
    EXPECT_NEAR(fallTime(c.d), c.fall, 1e-6) << c.d;
  }
}

TEST(TapSceneRules, FloaterTextAndColour) {
  EXPECT_EQ(floaterText(80), "+80");
  EXPECT_EQ(floaterText(-16), "-16");
  // A zero change gives no text at all, not "+0".
  EXPECT_EQ(floaterText(0), "");
  EXPECT_EQ(floaterColor(5), (engine::Color3B{0x1C, 0xC2, 0xA5}));
  EXPECT_EQ(floaterColor(-5), (engine::Color3B{0xAF, 0x36, 0x34}));
}

TEST(TapSceneRules, KeysDistancesBoxesAndButtons) {
  EXPECT_EQ(cellKey({2, 5}), "2_5");
  EXPECT_EQ(stepDistance({1, 1}, {1, 4}), 3);
  // Two rows and one column apart counts as 2, the larger difference, not the sum of 3.
  EXPECT_EQ(stepDistance({5, 2}, {3, 3}), 2);
  Geometry group{5, 5, 0.8, 30};
  EXPECT_FLOAT_EQ(group.cell().width, 120.f);
  EXPECT_FLOAT_EQ(group.cell().height, 88.f);
  EXPECT_FLOAT_EQ(group.border().height, 24.f);
  // 96 x 123.2 on the tap-group board, smaller than its 120 x 136 pitch.
  EXPECT_FLOAT_EQ(cellButtonSize(group, 1.75).width, 96.f);
  // Height is 88 x 0.8 x 1.75 = 123.2; the width takes the 0.8 but not the 1.75.
  EXPECT_NEAR(cellButtonSize(group, 1.75).height, 123.2f, 1e-4);
  // The lattice: the box itself, 96 x 70.4.
  Geometry lattice{5, 5, 0.8, 35};
  EXPECT_NEAR(cellButtonSize(lattice, 1.0).height, 70.4f, 1e-4);
  EXPECT_TRUE(group.onBoard({5, 5}));
  // Rows and columns count from 1, so 0 and 6 both fall outside a 5 x 5 board.
  EXPECT_FALSE(group.onBoard({0, 3}));
  EXPECT_FALSE(group.onBoard({3, 6}));
}

}  // namespace
