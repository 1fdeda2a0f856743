// The real program, headless: every other swipe scene entered by name and
// swiped a few times through the normal input path; the scene still runs
// with its board in the dumped node tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"
#include "support/PalaceEndToEnd.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using palacerun::palaceBinary;
using palacerun::runPalaceCommand;

const json* findKind(const json& node, const std::string& kind) {
  if (!node.is_object()) return nullptr;
  if (node.value("kind", "") == kind) return &node;
  // Through the tree itself: the pointer given back must point into it.
  if (auto it = node.find("children"); it != node.end())
    for (const auto& child : *it)
      if (const json* found = findKind(child, kind)) return found;
  return nullptr;
}

bool hasName(const json& node, const std::string& name) {
  if (!node.is_object()) return false;
  if (node.value("name", "") == name) return true;
  for (const auto& child : node.value("children", json::array()))
    if (hasName(child, name)) return true;
  return false;
}

TEST(SwipeModesEndToEnd, EachSceneIsEnteredByNameAndTakesSwipes) {
  ASSERT_TRUE(fs::exists(palaceBinary())) << palaceBinary();
  testsupport::TempDir tmp;
  const std::string data = tmp.file("data");
  ASSERT_EQ(runPalaceCommand("--frames 2 --data-dir '" + data + "'", tmp.file("first.log")), 0);
  // Left, up, right, down, left, up over the swipe detector.
  const std::string script = tmp.write("swipes.txt",
                                       "1.0 drag 520 450 270 450 0.03\n"
                                       "1.3 drag 360 300 360 550 0.03\n"
                                       "1.6 drag 200 450 450 450 0.03\n"
                                       "1.9 drag 360 600 360 350 0.03\n"
                                       "2.2 drag 520 450 270 450 0.03\n"
                                       "2.5 drag 360 300 360 550 0.03\n");
  const std::pair<const char*, int> scenes[] = {
      {"sGame2", 2},           {"sGame5", 5},          {"sGame6", 6},        {"sGame10", 10},
      {"sGame12", 12},         {"sGame13", 13},        {"sGameWkNormal", 0}, {"sGameWkSkill", 1},
      {"sGame10WkNormal", 10}, {"sGame10WkSkill", 10}, {"sGame9", 9},        {"sGameLG", 0},
  };
  for (const auto& [name, mode] : scenes) {
    const std::string tree = tmp.file(std::string(name) + ".json");
    const std::string log = tmp.file(std::string(name) + ".log");
    const int code = runPalaceCommand("--frames 190 --data-dir '" + data + "' --scene " + name +
                                          " --options '{\"conf\": " + std::to_string(mode) + "}' --input '" + script +
                                          "' --dump-tree '" + tree + "'",
                                      log);
    ASSERT_EQ(code, 0) << name << "\n" << std::ifstream(log).rdbuf();
    std::ifstream in(tree);
    const json root = json::parse(in, nullptr, false);
    const json* scene = findKind(root, name);
    ASSERT_NE(scene, nullptr) << name << " is not running";
    EXPECT_TRUE(hasName(*scene, "uigrid")) << name;
    EXPECT_TRUE(hasName(*scene, "btnSettings")) << name;
  }
}

}  // namespace
