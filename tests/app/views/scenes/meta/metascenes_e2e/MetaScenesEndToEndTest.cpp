// The real program, headless, entering the home, the endings gallery and the
// older gallery by name; then a hairstyle bought in the home's clothes shop
// through the input script, checked in the database afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/model/player/User.h"
#include "support/PalaceEndToEnd.h"
#include "support/PalaceRun.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using palacerun::named;
using palacerun::runPalace;

// Drives the program through repeated headless runs on one data folder, finding each tap's place
// in the node tree that the previous run returned. The script only grows: every run starts again
// from the beginning, replays the earlier taps and stops shortly before the next one is due. What
// a run leaves in the database is read between runs through withPlayer.
class MetaScenesEndToEnd : public palacerun::EndToEndTest {
 protected:
  // The one node of that name under the first node named `holder`.
  static json nodeIn(const json& tree, const std::string& holder, const std::string& name) {
    const auto holders = named(tree, holder);
    // A missing holder or child gives a null json instead of indexing an empty list, so callers
    // test is_object() or is_null() before using the result.
    if (holders.empty()) return json();
    const auto found = named(holders[0], name);
    return found.empty() ? json() : found[0];
  }
  // The point to tap on a node placed by its anchor (x, y in the dump).
  static std::string tapOn(double t, const json& node, double ax, double ay) {
    std::ostringstream s;
    // Moves from the anchor to the centre. With anchor (0, 1), width 100 and height 40, the tap
    // lands 50 to the right of x and 20 below y.
    const double x = node["x"].get<double>() + (0.5 - ax) * node["width"].get<double>();
    const double y = node["y"].get<double>() + (0.5 - ay) * node["height"].get<double>();
    s << t << " tap " << static_cast<int>(x) << " " << static_cast<int>(y) << "\n";
    return s.str();
  }
};

TEST_F(MetaScenesEndToEnd, EachSceneIsEnteredByName) {
  // Each scene is paired with a node that must occur exactly once in its tree, which shows that
  // its content was built and not just its root named.
  const std::pair<const char*, const char*> scenes[] = {
      {"sHuanzhuang", "uiCharacter"}, {"sEnding", "btnNext"}, {"sEndingOld", "nBottomMenu"}};
  for (const auto& [scene, node] : scenes) {
    auto tree = runPalace(dir_.path(), 60, "", {"--scene", scene});
    ASSERT_TRUE(tree.has_value()) << scene;
    EXPECT_EQ((*tree)["name"], scene);
    EXPECT_EQ(named(*tree, node).size(), 1u) << scene;
  }
}

TEST_F(MetaScenesEndToEnd, AHairstyleBoughtInTheHomesShopIsInTheDatabase) {
  const std::vector<std::string> home = {"--scene", "sHuanzhuang"};
  auto tree = runPalace(dir_.path(), 60, "", home);
  ASSERT_TRUE(tree.has_value());
  const auto shopButton = named(*tree, "btnShop");
  ASSERT_EQ(shopButton.size(), 1u);
  std::string script = tapOn(1.2, shopButton[0], 0.5, 1.0);

  // At 60 frames a second, 100 frames end near 1.67 s: after the tap at 1.2 and before the one at
  // 1.8 that this tree is needed to place.
  tree = runPalace(dir_.path(), 100, script, home);
  ASSERT_TRUE(tree.has_value());
  const json tab = nodeIn(*tree, "uiHuanzhuangShop", "tab2");
  ASSERT_TRUE(tab.is_object()) << "the shop is open";
  script += tapOn(1.8, tab, 0.0, 0.0);

  tree = runPalace(dir_.path(), 140, script, home);
  ASSERT_TRUE(tree.has_value());
  const json piece = nodeIn(*tree, "uiHuanzhuangShop", "piece_101016002");
  ASSERT_TRUE(piece.is_object()) << "the hair tab is shown";
  script += tapOn(2.4, piece, 0.0, 1.0);

  tree = runPalace(dir_.path(), 180, script, home);
  ASSERT_TRUE(tree.has_value());
  const json buy = nodeIn(*tree, "uiHuanzhuangShop", "btnBuy");
  ASSERT_TRUE(buy.is_object()) << "the piece is in the detail";
  script += tapOn(3.0, buy, 0.0, 1.0);

  // The purchase tap is already in the script but has not been played yet, so this still reads the
  // untouched balance. Starting at -1 keeps an unread value from passing as a real one.
  long long goldBefore = -1;
  ASSERT_TRUE(palacerun::withPlayer(dir_.path(), [&](bool&) { goldBefore = CurUser->gold(); }));
  ASSERT_EQ(goldBefore, 200) << "a new player's gold buys this hairstyle exactly";

  tree = runPalace(dir_.path(), 220, script, home);
  ASSERT_TRUE(tree.has_value());
  EXPECT_FALSE(nodeIn(*tree, "uiHuanzhuangShop", "plateOwned").is_null());
  // Both start at values the checks below reject, so they must really be filled in from the
  // database.
  bool owned = false;
  long long gold = -1;
  ASSERT_TRUE(palacerun::withPlayer(dir_.path(), [&](bool&) {
    owned = CurUser->hasItem(101016002);
    gold = CurUser->gold();
  }));
  EXPECT_TRUE(owned);
  EXPECT_EQ(gold, 0);
}

}  // namespace
