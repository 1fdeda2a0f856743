// The real program, headless, from a fresh data folder: the mode-0 game
// scene entered by name on a stored game one merge from its end, swiped
// until the game is over through the normal input path; the game-over
// dialog of the normal type stands in the dumped node tree, and once the
// program has ended the finished game and the best score are in the
// database. The cold-palace swipe game, dealt from a fixed seed, is swiped
// round and round until its board locks: its game-over panel stands and its
// moves are the best in the database.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/model/game/GameConf.h"
#include "support/PalaceEndToEnd.h"
#include "support/PalaceRun.h"

namespace {

using nlohmann::json;
using palacerun::firstOfKind;
using palacerun::query;
using palacerun::runPalace;

// A stored game of mode 0, rows of keys top row first: full, and stuck but
// for the pair of 3 in the top row. A left swipe merges it into a 4 (the row
// reads 4 5 6 then), and whatever new tile comes into the top right corner
// (a 1 or a 2) has no partner: the game is over. Swipes up and down move
// nothing on it.
json storedGame() {
  const std::vector<std::vector<int>> keys = {{3, 3, 5, 6}, {5, 6, 7, 8}, {6, 7, 8, 9}, {7, 8, 9, 10}};
  auto* conf = GameConf::lookup(0);
  json layout = json::array();
  for (std::size_t r = 0; r < keys.size(); ++r)
    for (std::size_t c = 0; c < keys[r].size(); ++c)
      layout.push_back({{"x", r + 1}, {"y", c + 1}, {"value", conf->tileType(keys[r][c])}});
  return {{"bestscore", 120}, {"curscore", 120}, {"layout", layout}};
}

// Drags over the swipe detector (the lower 70 % of the screen), 0.03 s each
// and 0.5 s apart: up and down first (nothing moves, the gate opens again at
// once), then left.
std::string swipeScript(double start) {
  std::ostringstream out;
  out << start << " drag 360 300 360 550 0.03\n";        // up
  out << start + 0.5 << " drag 360 600 360 350 0.03\n";  // down
  out << start + 1.0 << " drag 520 450 270 450 0.03\n";  // left
  return out.str();
}

class SwipeGameEndToEnd : public palacerun::EndToEndTest {};

TEST_F(SwipeGameEndToEnd, SwipedUntilGameOverTheDialogStandsAndTheGameIsStored) {
  const std::string db = database();

  // A fresh data folder: the first start registers the player; then mode 0
  // is unlocked in the player's level records.
  ASSERT_TRUE(runPalace(dir_.path(), 2).has_value());
  query(db, "UPDATE PGuanka SET unlocked = 1 WHERE gamemode = 0");
  // The player already holds mode 0's character cards, so no card pops up
  // over the board (a scripted swipe does not close it).
  query(db,
        "INSERT INTO PItem (itemid, num, puser_id) SELECT 102000000 + i, 1, (SELECT id FROM PUser LIMIT 1) FROM "
        "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 11) SELECT i FROM n)");
  ASSERT_EQ(query(db, "SELECT unlocked, hisBestScoreNm FROM PGuanka WHERE gamemode = 0").at(0)[0], "1");
  // The stored game the scene resumes.
  query(db, "UPDATE PGuanka SET savedNm = ? WHERE gamemode = 0", {storedGame().dump()});
  ASSERT_EQ(query(db, "SELECT savedNm FROM PGuanka WHERE gamemode = 0").at(0)[0], storedGame().dump());

  const double start = 5.0;
  const int frames = static_cast<int>((start + 1.0 + 3.0) * 60);
  // A missing or cut tree fails the test instead of throwing out of it.
  const json root = playScene("sGame", 0, frames, swipeScript(start));
  ASSERT_FALSE(root.is_null());
  const json* scene = firstOfKind(root, "sGame");
  ASSERT_NE(scene, nullptr) << "the game scene is not running";
  const json* dialog = firstOfKind(*scene, "uiGameOverNm");
  ASSERT_NE(dialog, nullptr) << "no game-over dialog of the normal type";
  EXPECT_TRUE(dialog->value("visible", false));

  // After the exit: the finished game and its best score.
  auto rows = query(db, "SELECT savedNm, hisBestScoreNm FROM PGuanka WHERE gamemode = 0");
  ASSERT_EQ(rows.size(), 1u);
  const json saved = json::parse(rows[0][0], nullptr, false);
  ASSERT_TRUE(saved.is_object()) << rows[0][0];
  EXPECT_EQ(saved.value("layout", json::array()).size(), 16u);  // a full board
  const long long best = std::stoll(rows[0][1]);
  // The stored 120 and the merge's points.
  EXPECT_GT(best, 120);
  EXPECT_EQ(saved.value("bestscore", -1LL), best);
}

TEST_F(SwipeGameEndToEnd, TheColdPalaceGameSwipedRoundUntilItsBoardLocks) {
  const std::vector<std::string> seed = {"--seed", "7"};
  ASSERT_TRUE(runPalace(dir_.path(), 2, "", seed).has_value());
  // Left, right, up, down, 0.15 s apart, on the board that seed deals.
  std::ostringstream script;
  const char* swipes[] = {"520 450 270 450", "200 450 450 450", "360 300 360 550", "360 600 360 350"};
  double t = 5.0;
  for (int i = 0; i < 50; ++i, t += 0.15) script << t << " drag " << swipes[i % 4] << " 0.03\n";
  const int frames = static_cast<int>((t + 3.0) * 60);
  const json root = playScene("sGameLG", 0, frames, script.str(), seed);
  const json* scene = firstOfKind(root, "sGameLG");
  ASSERT_NE(scene, nullptr) << "the cold-palace game is not running";
  const json* panel = firstOfKind(*scene, "uiGameOverLG");
  ASSERT_NE(panel, nullptr) << "the board did not lock";
  EXPECT_TRUE(panel->value("visible", false));
  const json* moves = palacerun::first(*scene, [](const json& n) { return n.value("name", "") == "lblscore"; });
  ASSERT_NE(moves, nullptr);
  EXPECT_EQ(query(database(), "SELECT hisBestScoreLg FROM PGuanka WHERE gamemode = 0"),
            (std::vector<std::vector<std::string>>{{moves->value("text", "")}}));
}

}  // namespace
