// The real program, headless: the settings dialog entered by name takes a
// scripted tap on the music's "关", stores it, and a tap outside it returns
// to the main scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/db/GlobalSwitch.h"
#include "support/PalaceEndToEnd.h"
#include "support/PalaceRun.h"
#include "support/TempDir.h"

namespace {

using palacerun::named;

class SettingsEndToEnd : public palacerun::EndToEndTest {};

TEST_F(SettingsEndToEnd, AScriptedTapStoresTheSwitchAndATapOutsideLeadsBack) {
  // The panel area is 576 x 1024 at the centre; the music switch is centred
  // at (0.7, 0.7) of it, its "关" a tenth of its 200 up from its foot.
  // A fixed seed makes each frame wait for the pictures it asked for, so the
  // dialog stands at the scripted tap however busy the machine is.
  const std::string taps = "1.0 tap 475 765\n";
  auto tree = palacerun::runPalace(dir_.path(), 90, taps, {"--scene", "uiSetting", "--seed", "1"});
  ASSERT_TRUE(tree.has_value());
  EXPECT_EQ((*tree)["name"], "uiSetting") << "the scene that holds the dialog alone";
  EXPECT_EQ(named(*tree, "nMusicSwitch").size(), 1u);
  nlohmann::json stored;
  ASSERT_TRUE(palacerun::withPlayer(dir_.path(), [&](bool&) { stored = GlobalSwitch::get("music_is_on"); }));
  EXPECT_EQ(stored, false);

  tree = palacerun::runPalace(dir_.path(), 150, "1.0 tap 20 20\n", {"--scene", "uiSetting", "--seed", "1"});
  ASSERT_TRUE(tree.has_value());
  EXPECT_TRUE(named(*tree, "uiSetting").empty());
  const std::string top = (*tree)["name"].get<std::string>();
  EXPECT_EQ(top.rfind("sMainEasy", 0), 0u) << top;
}

}  // namespace
