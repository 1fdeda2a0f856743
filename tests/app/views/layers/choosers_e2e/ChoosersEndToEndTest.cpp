// The real program, headless: the three choosers and the free-scroll main
// scene entered by name on a folder where two modes are open; the cold
// palace's back button, on a chooser entered alone, leads to the main scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/db/GlobalSwitch.h"
#include "app/net/Request.h"
#include "support/PalaceEndToEnd.h"
#include "support/PalaceRun.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using palacerun::named;
using palacerun::runPalace;

// Runs the whole program on a temporary folder and searches the node tree it returns by name.
// SetUp prepares the player data once, and each enter() call is a separate run on the same folder,
// starting directly in the named scene.
class ChoosersEndToEnd : public palacerun::EndToEndTest {
 protected:
  void SetUp() override {
    EndToEndTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so it has to be checked here
    // before the program is run.
    if (IsSkipped()) return;
    // A one-frame run comes first, so that the folder has been through a start before withPlayer
    // changes its data.
    ASSERT_TRUE(runPalace(dir_.path(), 1).has_value());
    ASSERT_TRUE(palacerun::withPlayer(dir_.path(), [](bool& ok) {
      for (int mode : {0, 7}) Request::unlockGamemode(mode, true, {}, [&ok](const Request::Response&) { ok = false; });
      // Marks the weekly help as already shown, so it does not open over the grid.
      GlobalSwitch::set("kFirstTimeGameHelprankWkNormal", true);
    }));
  }
  json enter(const std::string& scene, int frames = 30, const std::string& input = "") {
    auto tree = runPalace(dir_.path(), frames, input, {"--scene", scene});
    EXPECT_TRUE(tree.has_value()) << scene;
    // A failed run gives an empty object, so the caller's lookups fail as ordinary expectations.
    return tree.value_or(json::object());
  }
};

TEST_F(ChoosersEndToEnd, EachChooserAndTheFreeScrollSceneAreReachedByName) {
  json tree = enter("uiSelectLG");
  ASSERT_EQ(named(tree, "tbl").size(), 1u);
  EXPECT_EQ(named(tree, "davuduzi").size(), 1u) << "the first mode at the top of the list";
  EXPECT_FALSE(named(tree, "sprUnlocked").empty());
  EXPECT_EQ(named(tree, "btnBack").size(), 1u);

  tree = enter("uiSelectWkNormal");
  EXPECT_EQ(named(tree, "grid").size(), 1u);
  EXPECT_EQ(named(tree, "huanghou").size(), 1u);
  // Modes 0 and 7 are open, and the six other cards are locked.
  EXPECT_EQ(named(tree, "locked").size(), 6u);

  tree = enter("uiSelectWkSkill");
  EXPECT_EQ(named(tree, "candle").size(), 4u) << "two on each of the two open cards";
  EXPECT_EQ(named(tree, "yekong").size(), 1u);

  tree = enter("sMain", 60);
  EXPECT_EQ(named(tree, "sv").size(), 1u);
  EXPECT_EQ(named(tree, "yunyouke").size(), 1u);
  EXPECT_EQ(named(tree, "btnRankLg").size(), 1u);
}

TEST_F(ChoosersEndToEnd, BackOnAChooserEnteredAloneLeadsToTheMainScene) {
  const json tree = enter("uiSelectLG", 900, "2.5 tap 62 62\n");
  // Tests the beginning of the name, so a main scene with a suffix, such as sMainEasy2, passes
  // too.
  EXPECT_EQ(tree.value("name", std::string()).rfind("sMainEasy", 0), 0u) << tree.value("name", std::string());
  EXPECT_TRUE(named(tree, "tbl").empty());
}

}  // namespace
