#pragma once
// Texts that come from the leaderboard service (nicknames, scores, ranks)
// made safe to show: plain text only, valid UTF-8, no control characters,
// numbers only when they are whole numbers.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mRankText {

// The characters of a text, one entry per character. Bytes that are not
// valid UTF-8 become U+FFFD; line breaks, tabs and other control characters
// become a space. A value that is not a text gives no characters.
std::vector<std::string> characters(const nlohmann::json& value);
std::string plain(const nlohmann::json& value);
// The first `maxChars` characters followed by "..." when the text is longer.
std::string cut(const nlohmann::json& value, std::size_t maxChars);
// A whole number from an answer, or no value (missing, fractional, text,
// beyond 9e15).
std::optional<long long> whole(const nlohmann::json& record, const char* field);
// A rank: a whole number above 0, else 0 (no rank).
long long rank(const nlohmann::json& record, const char* field);

}  // namespace mRankText
