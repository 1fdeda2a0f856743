// The developer option --scene on options its scene cannot be built from:
// the run ends with a status that is not 0 and names the scene and the
// reason on the console, where a scene that can be built runs to the end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/PalaceEndToEnd.h"

namespace {

class SceneOptionExit : public palacerun::EndToEndTest {};

TEST_F(SceneOptionExit, AGameSceneWithoutItsLevelRowEndsTheRunNamingTheReason) {
  struct Case {
    const char* what;
    std::string args;
    int status;
    const char* says;  // "" when the run must say nothing of the kind
  };
  const Case cases[] = {
      {"no options", "--scene sGame", 2, "level configuration row"},
      {"options without the row", "--scene sGame --options '{\"time\": 0}'", 2, "level configuration row"},
      {"the mode's row", "--scene sGame --options '{\"conf\": 0}'", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string log = dir_.file("run.log");
    const int status = palacerun::runPalaceCommand("--frames 20 --data-dir '" + dir_.path() + "' " + c.args, log);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << text.str();
    EXPECT_EQ(WEXITSTATUS(status), c.status) << text.str();
    EXPECT_EQ(text.str().find("terminate"), std::string::npos) << text.str();
    if (*c.says) {
      EXPECT_NE(text.str().find("palace: --scene: sGame cannot be entered"), std::string::npos) << text.str();
      EXPECT_NE(text.str().find(c.says), std::string::npos) << text.str();
    }
  }
}

}  // namespace
