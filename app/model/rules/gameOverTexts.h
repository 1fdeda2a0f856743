#pragma once
// The figures of the rank and gap lines of the game-over dialog.
//
// Rank: the rank, or kWaiting while the leaderboard has not answered (-1) or
// answered without one (0 or less).
// Gap: the score of the nearest player above minus the current score of the
// saved game. kWaiting while that score is being fetched (-1); kNoGame when
// the level holds no saved game of the dialog's type, so there is no current
// score to subtract; never below 0 (a player already past the score above
// has no lead to show there).

#include <optional>
#include <string>

namespace gameOverTexts {

inline constexpr const char* kWaiting = "...";
inline constexpr const char* kNoGame = "--";

std::string rankText(long long rank);
std::string gapText(double prevScore, std::optional<long long> currentScore);

}  // namespace gameOverTexts
