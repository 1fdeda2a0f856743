// The real program, headless: every form of the two tap scenes entered by
// name and tapped through the normal input path until its game is over.
// The normal and weekly forms resume a stored game one step from its end
// (written into the database before the run); the cold-palace forms keep
// no stored game and deal a new board from the runs' fixed seed: the
// lattice is tapped point by point until it locks, the tap-group board
// plays a few steps and the moves count. The board never locks before its
// end: the last tap is taken.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/model/game/GameConf.h"
#include "support/PalaceEndToEnd.h"
#include "support/PalaceRun.h"

namespace {

using nlohmann::json;
using palacerun::first;
using palacerun::firstOfKind;
using palacerun::query;
using Keys = std::vector<std::vector<int>>;

// A stored game of the mode: rows of keys (0: empty), top row first.
json storedGame(int mode, const Keys& keys, long long score) {
  auto* conf = GameConf::lookup(mode);
  json layout = json::array();
  for (std::size_t r = 0; r < keys.size(); ++r)
    for (std::size_t c = 0; c < keys[r].size(); ++c)
      if (keys[r][c] > 0) layout.push_back({{"x", r + 1}, {"y", c + 1}, {"value", conf->tileType(keys[r][c])}});
  const double nowMs = static_cast<double>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
  // beginTS: a weekly game begun now is this week's.
  return {{"bestscore", score}, {"curscore", score}, {"layout", layout}, {"beginTS", nowMs}};
}

// Tap-group: stuck but for the pair of 6 at (1, 1), (1, 2); whatever drops
// into (1, 2) after the merge (a 1, 2 or 3) has no partner.
const Keys kOneMergeLeft = {{6, 6, 4, 5, 4}, {5, 4, 5, 4, 5}, {4, 5, 4, 5, 4}, {5, 4, 5, 4, 5}, {4, 5, 4, 5, 4}};
// Lattice: full but for (1, 1), no equal tiles on its row and column.
const Keys kOnePointLeft = {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {6, 7, 8, 9, 5}, {7, 8, 9, 5, 6}, {8, 9, 5, 6, 7}};

struct Case {
  const char* scene;
  int mode;
  const char* savedColumn;  // null: the cold palace, no stored game
  const char* bestColumn;
  // Whether the taps end the game.
  bool ends;
  // The board's top edge and row pitch in design points (columns are 120
  // apart from x = 60).
  double topY, pitchY;
  // The taps, as (row, column, seconds after the first).
  std::vector<std::tuple<int, int, double>> taps;
};

std::string tapScript(const Case& k, double start) {
  std::ostringstream out;
  for (const auto& [r, c, at] : k.taps)
    out << start + at << " tap " << 60 + 120 * (c - 0.5) << " " << k.topY - k.pitchY * (r - 0.5) << "\n";
  return out.str();
}

class TapGameOverEndToEnd : public palacerun::EndToEndTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TapGameOverEndToEnd, TappedToTheEndTheBoardNeverLocks) {
  const Case& k = GetParam();
  const std::string db = database();
  const std::vector<std::string> seed = {"--seed", "7"};
  ASSERT_TRUE(palacerun::runPalace(dir_.path(), 2, "", seed).has_value());
  const std::string mode = std::to_string(k.mode);
  // The player holds the mode's cards, so no card pops up over the board.
  query(db,
        "INSERT INTO PItem (itemid, num, puser_id) SELECT 102000000 + " + mode +
            " * 1000 + i, 1, (SELECT id FROM PUser LIMIT 1) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
            "i + 1 FROM n WHERE i < 14) SELECT i FROM n)");
  const bool coldPalace = k.savedColumn == nullptr;
  if (!coldPalace) {
    const json game = storedGame(k.mode, k.mode == 11 ? kOneMergeLeft : kOnePointLeft, 50);
    query(db, std::string("UPDATE PGuanka SET ") + k.savedColumn + " = ? WHERE gamemode = " + mode, {game.dump()});
    ASSERT_EQ(query(db, std::string("SELECT length(") + k.savedColumn + ") > 0 FROM PGuanka WHERE gamemode = " + mode),
              std::vector<std::vector<std::string>>{{"1"}});
  }
  const double start = 5.0;
  const double last = std::get<2>(k.taps.back());
  const int frames = static_cast<int>((start + last + 2.0) * 60);
  const json root = playScene(k.scene, k.mode, frames, tapScript(k, start), seed);
  const json* scene = firstOfKind(root, k.scene);
  ASSERT_NE(scene, nullptr) << k.scene << " is not running";
  const json* score = first(*scene, [](const json& n) { return n.value("name", "") == "lblscore"; });
  ASSERT_NE(score, nullptr);
  const json* dialog = first(*scene, [](const json& n) { return n.value("kind", "").rfind("uiGameOver", 0) == 0; });
  if (!k.ends) {
    // Taps were taken and counted as moves; the dealt board goes on.
    EXPECT_GT(std::stoll(score->value("text", "0")), 0) << k.scene;
    EXPECT_EQ(dialog, nullptr);
    return;
  }
  ASSERT_NE(dialog, nullptr) << "no game-over dialog in " << k.scene;
  EXPECT_TRUE(dialog->value("visible", false));
  const auto best = query(db, std::string("SELECT ") + k.bestColumn + " FROM PGuanka WHERE gamemode = " + mode);
  ASSERT_EQ(best.size(), 1u);
  if (coldPalace) {
    // The fewest moves are the best: this game's.
    EXPECT_EQ(best[0][0], score->value("text", "")) << k.scene;
    return;
  }
  EXPECT_GE(std::stoll(best[0][0]), 50) << k.scene;
}

// Tap-group: the first tap highlights the pair, the second merges it.
const std::vector<std::tuple<int, int, double>> kMergeThePair = {{1, 1, 0.0}, {1, 1, 0.5}};
const std::vector<std::tuple<int, int, double>> kFillThePoint = {{1, 1, 0.0}};
// Cold palace: a double tap on five cells (a merge wherever the cell has an
// equal neighbour, idle again where it has none) ...
const std::vector<std::tuple<int, int, double>> kGroupSweep = {{3, 3, 0.0}, {3, 3, 0.4}, {2, 2, 1.2}, {2, 2, 1.6},
                                                               {4, 4, 2.4}, {4, 4, 2.8}, {2, 4, 3.6}, {2, 4, 4.0},
                                                               {4, 2, 4.8}, {4, 2, 5.2}};
// ... and the lattice's empty points tapped, one a second, until it locks on
// what seed 7 deals.
const std::vector<std::tuple<int, int, double>> kLatticeToItsEnd = {
    {2, 2, 0},  {5, 3, 1},  {1, 3, 2},  {3, 3, 3},  {1, 5, 4},  {5, 2, 5},  {5, 1, 6},  {5, 3, 7},  {4, 4, 8},
    {2, 4, 9},  {1, 4, 10}, {5, 4, 11}, {1, 1, 12}, {5, 1, 13}, {2, 5, 14}, {4, 5, 15}, {5, 5, 16}, {1, 1, 17},
    {5, 1, 18}, {2, 2, 19}, {5, 5, 20}, {1, 5, 21}, {5, 2, 22}, {1, 2, 23}, {3, 5, 24}, {1, 1, 25}, {1, 3, 26},
    {1, 1, 27}, {5, 2, 28}, {5, 1, 29}, {1, 2, 30}, {1, 5, 31}, {5, 5, 32}, {1, 3, 33}, {4, 2, 34}, {5, 1, 35},
    {1, 1, 36}, {5, 5, 37}, {1, 4, 38}, {5, 1, 39}, {1, 5, 40}, {1, 1, 41}, {1, 5, 42}};

INSTANTIATE_TEST_SUITE_P(
    TapScenes, TapGameOverEndToEnd,
    ::testing::Values(
        Case{"sGameHedao10", 11, "savedNm", "hisBestScoreNm", true, 916, 136, kMergeThePair},
        Case{"sGameHedao10WkNormal", 11, "savedWkNormal", "wkyBestScoreNm", true, 916, 136, kMergeThePair},
        Case{"sGameHedao10WkSkill", 11, "savedWkSkill", "wkyBestScoreSk", true, 916, 136, kMergeThePair},
        Case{"sGameHuanghou", 7, "savedNm", "hisBestScoreNm", true, 936, 144, kFillThePoint},
        Case{"sGameHuanghouWkNormal", 7, "savedWkNormal", "wkyBestScoreNm", true, 936, 144, kFillThePoint},
        Case{"sGameHuanghouWkSkill", 7, "savedWkSkill", "wkyBestScoreSk", true, 936, 144, kFillThePoint},
        Case{"sGameLGHedao10", 11, nullptr, "hisBestScoreLg", false, 1000, 152, kGroupSweep},
        Case{"sGameLGHuanghou", 7, nullptr, "hisBestScoreLg", true, 1000, 152, kLatticeToItsEnd}),
    [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
