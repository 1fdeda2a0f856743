#pragma once
// Text and locale helpers (qv::locale): UTF-8 characters and Chinese capital
// numerals.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::locale {

// The characters of a UTF-8 text, cut by lead bytes: 1-127 one byte, 192-223
// two, 224-239 three, 240-247 four; any other byte is a character of its own
// (fewer bytes at the end of the text).
std::vector<std::string> getCharList(std::string_view text);
// The number in Chinese capital numerals, for 0 to 99999 ("壹佰伍" for 105);
// no value (and an error line) outside.
std::optional<std::string> getChineseNum(long number);
std::string reverseChineseString(std::string_view text);
// The text in pieces of n characters (the last shorter); n below 1 counts as 1.
std::vector<std::string> splitstring(std::string_view text = "", int n = 1);
// The pieces between separators; a trailing separator adds no empty piece.
std::vector<std::string> splitstringbychar(std::string_view text, char separator);

}  // namespace qv::locale
