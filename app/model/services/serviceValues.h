#pragma once
// Reading numbers out of outside answers (the publisher's SDK, downloaded
// archives, reward maps) for the player-data services.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace services {

// A whole number: a JSON integer, a float with no fraction, or the decimal
// text of a whole number; no value for anything else (fractions, texts with
// other characters, numbers beyond 9e15, other types).
std::optional<long long> wholeNumber(const nlohmann::json& value);

// An item id of the nine-digit scheme (majors 101 and 102).
bool isItemIdInScheme(long long itemid);

// One starting item of the packaged player table: {"id", "num" (1 when
// absent), "state" (optional text)}. No value, and the reason in why, for an
// entry that is not a record, an id outside the scheme or a count that is not
// a whole number from 0 to 1e9.
struct StartingItem {
  long long itemid = 0;
  long long num = 0;
  std::optional<std::string> state;
};
std::optional<StartingItem> startingItem(const nlohmann::json& entry, std::string& why);

}  // namespace services
