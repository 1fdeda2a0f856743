#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Packing and reading of tile types.
//
// A tile type is a short ASCII text: three 0/1 flags (deletable, mergeable,
// movable, in that character order) followed by one packed signed 32-bit word
// in decimal. Bits of the word, least significant first:
//   0-4 image number, 5-9 key, 10-14 merge partner, 15-19 next index,
//   20-31 score.
// A score of 2048 or more sets the top bit, so the word and its text are
// negative; the readers still give the score as a positive number.
// The text is stored in saved games and archives and must stay exact.
namespace gmutils {

// Readable flags for the rule tables.
inline constexpr bool MvO = true;   // movable
inline constexpr bool MvX = false;  // not movable
inline constexpr bool MgO = true;   // mergeable
inline constexpr bool MgX = false;  // not mergeable
inline constexpr bool RmO = true;   // removable (deletable)
inline constexpr bool RmX = false;  // not removable

// Packs a tile type. Note the argument order is not the character order.
// Nothing is masked: a value wider than its field runs into the next one.
std::string set(bool movable, bool mergeable, bool deletable, int image, int key, int partner, int next, int score);

// The packed word of a type text as its 32-bit pattern (0 when the text holds
// no number after the flags).
std::uint32_t word(std::string_view s);

// Flag readers: true when the flag's character is "1".
bool movable(std::string_view s);
bool mergable(std::string_view s);
bool deletable(std::string_view s);

// Field readers, each a non-negative integer.
int imgname(std::string_view s);
int key(std::string_view s);
int mergewith(std::string_view s);
int nextidx(std::string_view s);
int score(std::string_view s);

// Field extraction from a packed word.
constexpr int imgOf(std::uint32_t w) { return static_cast<int>(w & 31u); }
constexpr int keyOf(std::uint32_t w) { return static_cast<int>((w >> 5) & 31u); }
constexpr int partnerOf(std::uint32_t w) { return static_cast<int>((w >> 10) & 31u); }
constexpr int nextOf(std::uint32_t w) { return static_cast<int>((w >> 15) & 31u); }
constexpr int scoreOf(std::uint32_t w) { return static_cast<int>((w >> 20) & 4095u); }

// True when the text has exactly the form `set` writes: three 0/1 digits and
// a signed 32-bit decimal without "+" or leading zeros. Used to refuse broken
// saved games.
bool wellFormed(std::string_view s);

}  // namespace gmutils
