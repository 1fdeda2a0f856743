// The real program, headless, driven through its input script: the debug
// scene's play button leads to the rich main screen whatever the stored
// style, and the check-in dialog on the desktop, which has no network,
// answers a claim with the no-network notice and keeps today's card. The
// program is taken from PALACE_BIN, else from next to this test.
#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "support/PalaceRun.h"
#include "support/PalaceEndToEnd.h"
#include "support/TempDir.h"

namespace {

using palacerun::named;
using palacerun::runPalace;

class MainPanelsEndToEnd : public palacerun::EndToEndTest {};

TEST_F(MainPanelsEndToEnd, TheDebugScenesPlayButtonOpensTheRichMainScreen) {
  // A fresh folder stores the light style; the play button does not ask.
  // On a fixed seed every frame waits for its pictures, so the main screen
  // stands by the last frame however busy the machine.
  const auto before = runPalace(dir_.path(), 10, "", {"--seed", "1", "--scene", "sTest"});
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ((*before)["name"], "sTest");
  EXPECT_EQ(named(*before, "play").size(), 1u);
  const auto after = runPalace(dir_.path(), 180, "0.3 tap 360 640\n", {"--seed", "1", "--scene", "sTest"});
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ((*after)["name"], "sMainEasy");
}

TEST_F(MainPanelsEndToEnd, OnTheDesktopAClaimShowsTheNoNetworkNoticeAndTodayStaysOpen) {
  // Day 1's card: the first cell under the title, at (360, 885), y up.
  const auto tree = runPalace(dir_.path(), 60, "0.5 tap 360 885\n", {"--scene", "uiCheckins"});
  ASSERT_TRUE(tree.has_value());
  EXPECT_EQ(named(*tree, "uiNoInternetTip").size(), 1u);
  EXPECT_EQ(named(*tree, "card_sToday").size(), 1u);
  EXPECT_TRUE(named(*tree, "card_sChecked").empty());
}

}  // namespace
