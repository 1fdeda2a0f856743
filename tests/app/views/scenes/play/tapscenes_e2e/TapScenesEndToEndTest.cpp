// The real program, headless, from a fresh data folder: the tap scenes
// entered by name and tapped through the normal input path; the taps score
// (the board kept taking them), the scene is still up in the dumped node
// tree, and the best score is in the database once the program has ended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"
#include "support/PalaceEndToEnd.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using palacerun::palaceBinary;
using palacerun::query;
using palacerun::runPalaceCommand;

// Taps on the points of a 5 x 5 board in a fixed random order, `gap` apart.
// `pitchY` and `topY` place the rows: the centre of (r, c) is at
// x = 60 + 120 (c - 0.5), y = topY - pitchY (r - 0.5). `twice` taps each
// point a second time 0.3 s later (the tap-group board's select and merge).
std::string tapScript(double start, int count, double gap, double topY, double pitchY, bool twice) {
  std::mt19937 rng(11);
  std::ostringstream out;
  double t = start;
  for (int i = 0; i < count; ++i) {
    const int r = 1 + static_cast<int>(rng() % 5);
    const int c = 1 + static_cast<int>(rng() % 5);
    const double x = 60 + 120 * (c - 0.5);
    const double y = topY - pitchY * (r - 0.5);
    out << t << " tap " << x << " " << y << "\n";
    if (twice) out << t + 0.3 << " tap " << x << " " << y << "\n";
    t += gap;
  }
  return out.str();
}

const json* findKind(const json& node, const std::string& kind) {
  if (node.value("kind", "") == kind) return &node;
  for (const auto& child : node.value("children", json::array()))
    if (const json* found = findKind(child, kind)) return found;
  return nullptr;
}

struct Case {
  const char* scene;
  int mode;
  double topY, pitchY;
  bool twice;
  int taps;
  double gap;
  const char* bestColumn;
};

class TapEndToEnd : public ::testing::TestWithParam<Case> {};

TEST_P(TapEndToEnd, TappedThroughTheInputPathTheBoardScoresAndTheBestIsStored) {
  const Case k = GetParam();
  ASSERT_TRUE(fs::exists(palaceBinary())) << palaceBinary();
  testsupport::TempDir tmp;
  const std::string data = tmp.file("data");
  const std::string db = data + "/wdata/local.db";
  ASSERT_EQ(runPalaceCommand("--frames 2 --data-dir '" + data + "'", tmp.file("first.log")), 0);
  const double start = 5.0;
  const std::string script = tmp.write("taps.txt", tapScript(start, k.taps, k.gap, k.topY, k.pitchY, k.twice));
  const int frames = static_cast<int>((start + k.taps * k.gap + 3.0) * 60);
  const std::string tree = tmp.file("tree.json");
  const int code =
      runPalaceCommand("--frames " + std::to_string(frames) + " --data-dir '" + data + "' --scene " + k.scene +
                           " --options '{\"conf\": " + std::to_string(k.mode) + "}' --input '" + script +
                           "' --dump-tree '" + tree + "' --screenshot '" + tmp.file("over.png") + "'",
                       tmp.file("game.log"));
  ASSERT_EQ(code, 0) << std::ifstream(tmp.file("game.log")).rdbuf();
  std::ifstream in(tree);
  const json root = json::parse(in);
  EXPECT_NE(findKind(root, k.scene), nullptr) << k.scene;
  const auto best =
      query(db, std::string("SELECT ") + k.bestColumn + ", 0 FROM PGuanka WHERE gamemode = " + std::to_string(k.mode));
  ASSERT_EQ(best.size(), 1u);
  EXPECT_GT(std::stoll(best[0][0]), 0) << k.scene;
}

INSTANTIATE_TEST_SUITE_P(TapScenes, TapEndToEnd,
                         ::testing::Values(Case{"sGameHuanghou", 7, 936, 144, false, 30, 0.8, "hisBestScoreNm"},
                                           Case{"sGameHedao10", 11, 916, 136, true, 20, 1.4, "hisBestScoreNm"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
