#pragma once
// What the pre-game dialog shows for a level, decided without nodes: the lines
// of the unlock text and the top panel's height, which lines of the player
// panel stand and its height and line gap, the score line's figures and the
// points still needed for the next level.

#include <optional>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace beforePlayLines {

// The pieces of charUnlockedDesc between its "$" marks (one piece without any).
std::vector<std::string> unlockLines(const std::string& charUnlockedDesc);
// 300 for five lines, 25 more for each line above five, 40 less for each below.
float topPanelHeight(std::size_t lines);

// Lines of the player panel besides the intro and the start button, which
// always stand.
struct PlayerPanel {
  bool collection = false;  // collection progress
  bool score = false;       // current and best score
  bool nextUnlock = false;  // points to the next level
  bool rank = false;        // live rank
  float gap = 15;           // between lines
  float height = 430;       // 430 less 40 for each of collection, next and rank left out
};
// lockedNext: a next level is named for the row and still locked.
PlayerPanel playerPanel(int gamemode, bool lockedNext);

// The score line. Without a saved normal game there is no current score: it
// reads kNoScore (not 0, which would claim a game of 0 points); the best is
// the level record's own best either way.
inline constexpr const char* kNoScore = "--";
struct ScoreLine {
  std::string current;
  std::string best;
  engine::Color4B currentColor;
};
ScoreLine scoreLine(std::optional<long long> current, long long best);

// The points from the current score (0 without a saved game) to the next
// level's unlock score, never below 0.
long long pointsToNextUnlock(long long unlockscore, std::optional<long long> current);

}  // namespace beforePlayLines
