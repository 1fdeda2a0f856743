#pragma once

#include <optional>

#include <nlohmann/json.hpp>

// One page of a leaderboard as the game-services bridge answers it: the
// player's score, rank and score before rounding, and the page's entries.
struct LeaderboardPage {
  long long myScore = 0;
  long long myRank = 0;
  long long myOriginScore = 0;
  nlohmann::json items = nlohmann::json::array();

  // The page of an answer; nothing when a score or the rank is missing or
  // not a whole number, or the entries are not a list.
  static std::optional<LeaderboardPage> read(const nlohmann::json& answer);
};
