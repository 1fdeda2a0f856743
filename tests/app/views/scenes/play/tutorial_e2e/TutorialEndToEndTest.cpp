// The real program, headless, from a fresh data folder, driven through its
// input script: the map's first guide lifts the tutorial's building, its
// pre-game dialog starts the tutorial, the lesson's two right swipes and
// then plain play reach the merge of the top tile, the celebration's
// "去新关" leads back to the map, and mode 0 is unlocked in the database.
// Then a mode-0 game that ends with no tile-delete item opens the first
// game-over guide, not the game-over dialog. Every run has one seed, so the
// tiles that come are the same each time and the swipes meet them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/configs/kvq.h"
#include "app/model/game/GameConf.h"
#include "app/model/player/User.h"
#include "app/net/Request.h"
#include "support/PalaceEndToEnd.h"
#include "support/PalaceRun.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using palacerun::find;
using palacerun::named;
using palacerun::runPalace;
using palacerun::withPlayer;

struct Swipe {
  const char* from;
  const char* to;
};
Swipe swipeOf(char c) {
  switch (c) {
    case 'r': return {"150 500", "550 500"};
    case 'l': return {"550 500", "150 500"};
    case 'd': return {"360 800", "360 300"};
    default: return {"360 300", "360 800"};
  }
}

// The seed of every run.
const std::vector<std::string> kSeed = {"--seed", "3"};

class TutorialEndToEnd : public palacerun::EndToEndTest {};

TEST_F(TutorialEndToEnd, FromTheMapThroughTheLessonToModeZeroAndItsFirstGameOverGuide) {
  // The fresh map: the first guide has lifted the tutorial's building.
  auto tree = runPalace(dir_.path(), 120, "", kSeed);
  ASSERT_TRUE(tree.has_value());
  ASSERT_EQ((*tree)["name"], "sMainEasy2");
  ASSERT_EQ(named(*tree, "mainGuideVeil").size(), 1u);
  const auto xinxiu = named(*tree, "btnXinxiu");
  ASSERT_EQ(xinxiu.size(), 1u);
  const int bx = static_cast<int>(xinxiu[0]["x"].get<double>());
  const int by = static_cast<int>(xinxiu[0]["y"].get<double>());
  const std::string tapBuilding = "2.0 tap " + std::to_string(bx) + " " + std::to_string(by) + "\n";

  tree = runPalace(dir_.path(), 200, tapBuilding, kSeed);
  ASSERT_TRUE(tree.has_value());
  const auto start = find(*tree, [](const json& n) { return n.value("text", "") == "开始游戏"; });
  ASSERT_FALSE(start.empty()) << "the pre-game dialog is open";
  std::ostringstream script;
  script << tapBuilding << "3.5 tap " << static_cast<int>(start[0]["x"].get<double>()) << " "
         << static_cast<int>(start[0]["y"].get<double>()) << "\n";
  // The lesson's two right swipes, then plain play towards the corner.
  double t = 7.0;
  for (int i = 0; i < 2; ++i, t += 1.0) script << t << " drag 150 500 550 500 0.15\n";
  for (char c : std::string("rdrdrdrdldrdrdrdrdurdrdldrdrdrdrdldrdrdrdrurdrdrdldrdrdr")) {
    const Swipe s = swipeOf(c);
    script << t << " drag " << s.from << " " << s.to << " 0.1\n";
    t += 0.42;
  }
  // "去新关" of the celebration, 30 under the 320-high panel at the centre.
  script << t + 1.0 << " tap 360 405\n";
  tree = runPalace(dir_.path(), static_cast<int>((t + 3.0) * 60), script.str(), kSeed);
  ASSERT_TRUE(tree.has_value());
  EXPECT_EQ((*tree)["name"], "sMainEasy2") << "back on the map";
  EXPECT_EQ(named(*tree, "btnDavuduzi").size(), 1u) << "mode 0's building stands open";

  bool unlocked = false;
  ASSERT_TRUE(withPlayer(dir_.path(), [&](bool&) { unlocked = CurUser->isGuankaUnlocked(101004000); }));
  EXPECT_TRUE(unlocked);

  // A mode-0 game already stuck, the player holding no tile-delete item.
  ASSERT_TRUE(withPlayer(dir_.path(), [](bool& ok) {
    auto fail = [&ok](const Request::Response&) { ok = false; };
    auto* conf = GameConf::lookup(0);
    json layout = json::array();
    for (int x = 1; x <= 4; ++x)
      for (int y = 1; y <= 4; ++y) layout.push_back({{"x", x}, {"y", y}, {"value", conf->tileType(1 + (x + y) % 2)}});
    Request::saveGameDataNM(101004000, {{"bestscore", 40}, {"curscore", 40}, {"layout", layout}}, {}, fail);
    const long long held = CurUser->countForItemid(kvq::ITEMID_HDH);
    if (held > 0) Request::costItem(kvq::ITEMID_HDH, held, {}, fail);
  }));
  tree = runPalace(dir_.path(), 180, "", {"--seed", "3", "--scene", "sGame", "--options", R"({"conf": 0})"});
  ASSERT_TRUE(tree.has_value());
  ASSERT_EQ((*tree)["name"], "sGame");
  EXPECT_EQ(named(*tree, "guideMask").size(), 1u) << "the guide, not the dialog";
  EXPECT_TRUE(find(*tree, [](const json& n) { return n.value("kind", "") == "uiGameOverNm"; }).empty());
  EXPECT_FALSE(named(*tree, "storyLine1").empty());
}

}  // namespace
