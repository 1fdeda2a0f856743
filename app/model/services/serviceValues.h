#pragma once
// Reading numbers out of outside answers (the publisher's SDK, downloaded
// archives, reward maps) for the player-data services.

#include <optional>

#include <nlohmann/json.hpp>

namespace services {

// A whole number: a JSON integer, a float with no fraction, or the decimal
// text of a whole number; no value for anything else (fractions, texts with
// other characters, numbers beyond 9e15, other types).
std::optional<long long> wholeNumber(const nlohmann::json& value);

// An item id of the nine-digit scheme (majors 101 and 102).
bool isItemIdInScheme(long long itemid);

}  // namespace services
