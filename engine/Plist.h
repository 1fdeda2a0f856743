#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::plist {

// Reads a property-list (XML) document into JSON: dict -> object, array ->
// array, string/data/date -> string, integer -> integer, real -> number,
// true/false -> boolean. No value (and *error set) for text that is not a
// well-formed property list.
std::optional<nlohmann::json> parse(std::string_view text, std::string* error = nullptr);

// "{1,2}" -> (1, 2) and "{{1,2},{3,4}}" -> (1, 2, 3, 4); no value when the
// text does not hold that many numbers.
std::optional<std::array<float, 2>> parsePair(const std::string& text);
std::optional<std::array<float, 4>> parseRect(const std::string& text);

}  // namespace engine::plist
