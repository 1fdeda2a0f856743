#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text helpers that count characters, never bytes. A byte that does not start
// or continue a valid UTF-8 sequence counts as one character and is shown as
// U+FFFD, so broken text stays visible and is never cut inside a sequence.
namespace engine::utf8 {

inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isValid(std::string_view text);
// The characters of the text, each a valid UTF-8 sequence.
std::vector<std::string> chars(std::string_view text);
std::size_t length(std::string_view text);
// The first n characters.
std::string cut(std::string_view text, std::size_t n);
// The first n characters followed by the suffix when characters were cut.
std::string truncate(std::string_view text, std::size_t n, std::string_view suffix = "...");
// The text with every broken sequence replaced by U+FFFD.
std::string sanitize(std::string_view text);
// Code points of the text (U+FFFD for broken bytes).
std::u32string decode(std::string_view text);
std::string encode(char32_t cp);

// Length in bytes of the valid sequence that starts at text[pos], or 0 when none does.
std::size_t sequenceLength(std::string_view text, std::size_t pos);

}  // namespace engine::utf8
