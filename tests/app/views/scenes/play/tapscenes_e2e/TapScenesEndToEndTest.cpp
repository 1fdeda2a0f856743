// The real program, headless, from a fresh data folder: the tap scenes
// entered by name and tapped through the normal input path; the taps score
// (the board kept taking them), the scene is still up in the dumped node
// tree, and the best score is in the database once the program has ended.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/PalaceEndToEnd.h"
#include "support/PalaceRun.h"

namespace {

using nlohmann::json;
using palacerun::query;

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

struct Case {
  const char* scene;
  int mode;
  double topY, pitchY;
  bool twice;
  int taps;
  double gap;
  const char* bestColumn;
};

class TapEndToEnd : public palacerun::EndToEndTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TapEndToEnd, TappedThroughTheInputPathTheBoardScoresAndTheBestIsStored) {
  const Case k = GetParam();
  const std::string db = database();
  ASSERT_TRUE(palacerun::runPalace(dir_.path(), 2).has_value());
  const double start = 5.0;
  const int frames = static_cast<int>((start + k.taps * k.gap + 3.0) * 60);
  const json root = playScene(k.scene, k.mode, frames, tapScript(start, k.taps, k.gap, k.topY, k.pitchY, k.twice));
  EXPECT_NE(palacerun::firstOfKind(root, k.scene), nullptr) << k.scene;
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
