// The real program, headless, driven through its input script: a fresh data
// folder opens on the light map with the locked plates and the newcomer's
// pulse; on a folder where mode 0 is open, the map scrolls, the mode-0
// building opens the pre-game dialog, its start runs the swipe game, and the
// level menu's way back returns to the map. The program is taken from
// PALACE_BIN, else from next to this test.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/db/GlobalSwitch.h"
#include "app/net/Request.h"
#include "support/PalaceEndToEnd.h"
#include "support/PalaceRun.h"

namespace {

using nlohmann::json;
using palacerun::find;
using palacerun::named;
using palacerun::runPalace;

// Opens mode 0 for the player of a folder the program has already made.
bool openModeZero(const std::string& dir) {
  return palacerun::withPlayer(dir, [](bool& ok) {
    Request::unlockGamemode(0, true, {}, [&ok](const Request::Response&) { ok = false; });
    // The map alone: the guides that would stand over it have their own tests.
    for (const char* key : {"xinxiu", "davuduzi"}) GlobalSwitch::set(std::string("MainGuide_") + key, true);
  });
}

class MainScreenEndToEnd : public palacerun::EndToEndTest {};

TEST_F(MainScreenEndToEnd, AFreshFolderOpensOnTheLightMapWithLockedPlatesAndTheNewcomersPulse) {
  // Half a second in, the newcomer's building is at its largest.
  const auto tree = runPalace(dir_.path(), 30);
  ASSERT_TRUE(tree.has_value());
  EXPECT_EQ((*tree)["name"], "sMainEasy2");
  EXPECT_EQ(named(*tree, "weijiesuo_all").size(), 11u);
  ASSERT_EQ(named(*tree, "borderXinxiu").size(), 1u);
  EXPECT_TRUE(named(*tree, "borderDavuduzi").empty());
  const auto xinxiu = named(*tree, "btnXinxiu");
  ASSERT_EQ(xinxiu.size(), 1u);
  EXPECT_NEAR(xinxiu[0]["width"].get<double>(), 290 * 1.05, 0.5);
  // The map stands below the top area, at its top end.
  const auto sv = named(*tree, "sv");
  ASSERT_EQ(sv.size(), 1u);
  EXPECT_DOUBLE_EQ(sv[0]["height"].get<double>(), 930);
}

TEST_F(MainScreenEndToEnd, WithModeZeroOpenAScrollAndATapLeadThroughThePreGameDialogIntoTheGameAndBack) {
  ASSERT_TRUE(runPalace(dir_.path(), 1).has_value());
  ASSERT_TRUE(openModeZero(dir_.path()));

  // Scroll the map up by 300 points and hold still before letting go (no
  // fling), then tap Davuduzi's building.
  // At the top end the building's centre stands at (217.49 - 134 + 139 - 40,
  // 3193.78 - 134 + 229.74 - 2920) = (182.5, 369.5); after the scroll at
  // (182.5, 669.5).
  const std::string scroll =
      "0.5 down 360 300\n0.6 move 360 400\n0.7 move 360 500\n0.8 move 360 600\n0.9 move 360 600\n1.0 up 360 600\n";
  const std::string tapBuilding = "2.5 tap 182 669\n";
  auto tree = runPalace(dir_.path(), 120, scroll);
  ASSERT_TRUE(tree.has_value());
  EXPECT_EQ((*tree)["name"], "sMainEasy2");
  EXPECT_EQ(named(*tree, "weijiesuo_all").size(), 10u);
  const auto building = named(*tree, "btnDavuduzi");
  ASSERT_EQ(building.size(), 1u);
  EXPECT_NEAR(building[0]["y"].get<double>(), 669.5, 1.0) << "scrolled by 300";

  tree = runPalace(dir_.path(), 240, scroll + tapBuilding);
  ASSERT_TRUE(tree.has_value());
  const auto start = find(*tree, [](const json& n) { return n.value("text", "") == "开始游戏"; });
  ASSERT_FALSE(start.empty()) << "the pre-game dialog is open";
  const double x = start[0]["x"].get<double>();
  const double y = start[0]["y"].get<double>();

  const std::string tapStart =
      "4.5 tap " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)) + "\n";
  tree = runPalace(dir_.path(), 480, scroll + tapBuilding + tapStart);
  ASSERT_TRUE(tree.has_value());
  ASSERT_EQ((*tree)["name"], "sGame");
  EXPECT_FALSE(named(*tree, "uigrid").empty()) << "the board is up";

  // Back to the palace: the settings button opens the level menu, whose back
  // button is found where the open menu puts it.
  const std::string openMenu = "9.0 tap 96 77\n";
  tree = runPalace(dir_.path(), 600, scroll + tapBuilding + tapStart + openMenu);
  ASSERT_TRUE(tree.has_value());
  const auto confirm = named(*tree, "btnBack");
  ASSERT_FALSE(confirm.empty()) << "the level menu is open";
  const std::string back = openMenu + "10.0 tap " + std::to_string(static_cast<int>(confirm[0]["x"].get<double>())) +
                           " " + std::to_string(static_cast<int>(confirm[0]["y"].get<double>())) + "\n";
  tree = runPalace(dir_.path(), 900, scroll + tapBuilding + tapStart + back);
  ASSERT_TRUE(tree.has_value());
  EXPECT_EQ((*tree)["name"], "sMainEasy2");
  EXPECT_EQ(named(*tree, "borderDavuduzi").size(), 1u);
  EXPECT_EQ(named(*tree, "weijiesuo_all").size(), 10u);
}

}  // namespace
