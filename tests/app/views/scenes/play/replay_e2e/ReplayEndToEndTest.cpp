// The real program, headless, run twice from fresh data folders with one
// seed and one input script: a swipe game, a tap-group game and a
// tap-converge game give the same node tree at the last frame and the same
// database rows (none of these games stores a time); another seed deals
// another game. A seed that is no whole number is refused with the usage.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/PalaceEndToEnd.h"
#include "support/PalaceRun.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using palacerun::query;
using palacerun::runPalace;
using testsupport::TempDir;

struct Played {
  json tree;
  std::vector<std::vector<std::string>> rows;
};

// Every row of every table, each led by its table's name.
std::vector<std::vector<std::string>> allRows(const std::string& db) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& table : query(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
    for (auto row : query(db, "SELECT * FROM \"" + table[0] + "\" ORDER BY rowid")) {
      row.insert(row.begin(), table[0]);
      rows.push_back(std::move(row));
    }
  return rows;
}

struct Game {
  const char* scene;
  int mode;
  int frames;
  std::string script;
};

// A fresh data folder: the game entered at the first start plays the script.
Played play(const TempDir& dir, const Game& g, const std::string& seed) {
  Played p;
  const std::string options = "{\"conf\": " + std::to_string(g.mode) + "}";
  auto tree = runPalace(dir.path(), g.frames, g.script, {"--seed", seed, "--scene", g.scene, "--options", options});
  if (!tree || tree->is_discarded()) {
    ADD_FAILURE() << g.scene << " did not run to its end";
    return p;
  }
  p.tree = std::move(*tree);
  p.rows = allRows(dir.file("wdata/local.db"));
  return p;
}

// Taps at cells (row, column) of a 5 x 5 board whose top edge and row pitch
// are given, 120 points a column from x = 60.
std::string taps(double top, double pitch, double gap, const std::vector<std::pair<int, int>>& cells) {
  std::ostringstream out;
  double t = 5.0;
  for (const auto& [r, c] : cells) {
    out << t << " tap " << 60 + 120 * (c - 0.5) << " " << top - pitch * (r - 0.5) << "\n";
    t += gap;
  }
  return out.str();
}

const Game kGames[] = {
    {"sGame", 0, 540,
     "5.0 drag 520 450 270 450 0.03\n5.5 drag 360 300 360 550 0.03\n6.0 drag 200 450 450 450 0.03\n"
     "6.5 drag 360 600 360 350 0.03\n7.0 drag 520 450 270 450 0.03\n"},
    // Double taps: the first highlights a group, the second merges it.
    {"sGameHedao10", 11, 600,
     taps(916, 136, 0.4, {{3, 3}, {3, 3}, {2, 2}, {2, 2}, {4, 4}, {4, 4}, {2, 4}, {2, 4}, {4, 2}, {4, 2}})},
    {"sGameHuanghou", 7, 720,
     taps(936, 144, 0.8, {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {1, 3}, {2, 3}, {4, 3}, {5, 3}})},
};

class ReplayEndToEnd : public palacerun::EndToEndTest {};

TEST_F(ReplayEndToEnd, OneSeedAndOneScriptPlayTheSameGameAnotherSeedAnother) {
  for (const Game& g : kGames) {
    SCOPED_TRACE(g.scene);
    TempDir once, again, other;
    const Played first = play(once, g, "7");
    const Played second = play(again, g, "7");
    const Played third = play(other, g, "8");
    ASSERT_FALSE(first.tree.is_null());
    ASSERT_FALSE(first.rows.empty());
    EXPECT_TRUE(first.tree == second.tree) << "the same seed drew another game";
    EXPECT_EQ(first.rows, second.rows);
    EXPECT_FALSE(first.tree == third.tree) << "another seed drew the same game";
    EXPECT_NE(first.rows, third.rows);
  }
}

TEST_F(ReplayEndToEnd, ASeedThatIsNoWholeNumberIsRefusedWithTheUsage) {
  for (const char* bad : {"-1", "seven", "1.5", "4294967296", "''"}) {
    SCOPED_TRACE(bad);
    const std::string log = dir_.file("out.txt");
    const int status = palacerun::runPalaceCommand(std::string("--frames 2 --seed ") + bad, log);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string out = testsupport::readFile(log);
    EXPECT_NE(out.find("--seed needs a whole number"), std::string::npos) << out;
    EXPECT_NE(out.find("usage: palace"), std::string::npos) << out;
  }
}

}  // namespace
