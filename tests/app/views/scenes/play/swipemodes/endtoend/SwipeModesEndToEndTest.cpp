// The real program, headless: every other swipe scene entered by name and
// swiped a few times through the normal input path; the scene still runs
// with its board in the dumped node tree.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "support/PalaceEndToEnd.h"
#include "support/PalaceRun.h"

namespace {

using nlohmann::json;
using palacerun::firstOfKind;
using palacerun::named;

class SwipeModesEndToEnd : public palacerun::EndToEndTest {};

TEST_F(SwipeModesEndToEnd, EachSceneIsEnteredByNameAndTakesSwipes) {
  ASSERT_TRUE(palacerun::runPalace(dir_.path(), 2).has_value());
  // Left, up, right, down, left, up over the swipe detector.
  const std::string script =
      "1.0 drag 520 450 270 450 0.03\n"
      "1.3 drag 360 300 360 550 0.03\n"
      "1.6 drag 200 450 450 450 0.03\n"
      "1.9 drag 360 600 360 350 0.03\n"
      "2.2 drag 520 450 270 450 0.03\n"
      "2.5 drag 360 300 360 550 0.03\n";
  const std::pair<const char*, int> scenes[] = {
      {"sGame2", 2},           {"sGame5", 5},          {"sGame6", 6},        {"sGame10", 10},
      {"sGame12", 12},         {"sGame13", 13},        {"sGameWkNormal", 0}, {"sGameWkSkill", 1},
      {"sGame10WkNormal", 10}, {"sGame10WkSkill", 10}, {"sGame9", 9},        {"sGameLG", 0},
  };
  for (const auto& [name, mode] : scenes) {
    const json root = playScene(name, mode, 190, script);
    const json* scene = firstOfKind(root, name);
    ASSERT_NE(scene, nullptr) << name << " is not running";
    EXPECT_FALSE(named(*scene, "uigrid").empty()) << name;
    EXPECT_FALSE(named(*scene, "btnSettings").empty()) << name;
  }
}

}  // namespace
