#pragma once
// A bridge to the iOS Game Center leaderboards, through the native class
// "QVGameCenter". Arguments travel by name (score, identifier); the native
// answer is taken as it comes. A failed call logs the warning "Error:" with
// the bridge's error text and gives the fallback. Nothing in the game calls
// it.

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace lgamecenter {

inline constexpr const char* kNativeClass = "QVGameCenter";

// The leaderboard identifiers by character.
const std::map<std::string, std::string>& leaderboards();

// The native answer; false when the call fails.
nlohmann::json isGameCenterAvailable();
nlohmann::json reportHighScore(long long score, const std::string& identifier);
// The native answer; 0 when the call fails.
nlohmann::json highScoreForLeaderboard(const std::string& identifier);
// Opens the native leaderboard view.
void showLeaderboard(const std::string& identifier);

}  // namespace lgamecenter
