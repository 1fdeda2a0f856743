#pragma once
// The one-time copy of a player's KTPlay leaderboard scores into the level
// rows and on to the publisher's leaderboards, and the KTPlay login it hangs
// on. The local request handler answers its operations with these; each
// answers ok with an empty body.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace ktplayMigration {

using Done = std::function<void(const nlohmann::json& response)>;

// The settings key that marks one KTPlay user's scores as copied.
std::string syncedKey(const std::string& ktUserId);

// Keeps the account and its id with the player, sets the nickname and copies
// the scores (no force).
void onKtplayLogin(const nlohmann::json& ktuser, const Done& done);
// Gives the publisher the nickname, once, while logged in there.
void syncKTNickname(const std::string& nickname, const Done& done);
// Copies the scores of every KTPlay id of the player not copied yet (all of
// them with force); uploads the archive when anything was copied; always
// asks the main screen to refresh. Does nothing while logged out.
void syncKTPlayDataToQuenlo(bool force, const Done& done);

}  // namespace ktplayMigration
