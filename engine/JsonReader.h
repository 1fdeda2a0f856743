#pragma once

// Every JSON document the game reads (tables, saved games, stored columns,
// archives, native answers) is decoded here, with a limit on nesting: the
// game writes nothing deeper than a few levels, and a deeper document is
// refused as broken before a value of it is built, so no reader walks a
// document deep enough to run out of stack.

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json {

// Far above what any document of the game needs.
inline constexpr int kMaxDepth = 64;

// The decoded document, or a discarded value (is_discarded()) when the text
// is not JSON or nests deeper than maxDepth.
nlohmann::json parse(std::string_view text, int maxDepth = kMaxDepth);

// Nesting depth of a value already built (a scalar is 0, [] is 1), counted
// without recursion; stops counting above limit.
int depthOf(const nlohmann::json& value, int limit = kMaxDepth);

}  // namespace engine::json
