/*
 * Writes tile types as text and reads them back. Each field reader gets the number from word and
 * cuts its bits out, so every call parses the text again; code that needs several fields can call
 * word once and use the Of functions. The readers never refuse a text: a missing flag reads as
 * false and a missing number as 0. wellFormed is the strict test.
 */
#include "app/model/boards/gmutils.h"

#include <charconv>
#include <cstdio>

namespace gmutils {

std::string set(bool movable, bool mergeable, bool deletable, int image, int key, int partner, int next, int score) {
  // Image 1, key 1, partner 1, next 2 and score 2 give 1 + 32 + 1024 + 65536 + 2097152 = 2163745,
  // so with all flags set the text is "1112163745".
  const std::uint32_t w = (static_cast<std::uint32_t>(score) << 20) | (static_cast<std::uint32_t>(next) << 15) |
                          (static_cast<std::uint32_t>(partner) << 10) | (static_cast<std::uint32_t>(key) << 5) |
                          static_cast<std::uint32_t>(image);
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "%c%c%c%d", deletable ? '1' : '0', mergeable ? '1' : '0',
                              movable ? '1' : '0', static_cast<std::int32_t>(w));
  return std::string(buf, static_cast<std::size_t>(n));
}

std::uint32_t word(std::string_view s) {
  if (s.size() <= 3) return 0;
  const char* first = s.data() + 3;
  const char* last = s.data() + s.size();
  // Every tile made reads its word: the usual short text is read here, and
  // anything that could overflow goes to from_chars, which then gives 0.
  const bool negative = *first == '-';
  const char* p = first + (negative ? 1 : 0);
  long long v = 0;
  int digits = 0;
  // Eighteen digits always fit a long long.
  for (; p != last && *p >= '0' && *p <= '9' && digits < 18; ++p, ++digits) v = v * 10 + (*p - '0');
  if (p != last && *p >= '0' && *p <= '9') {
    v = 0;
    std::from_chars(first, last, v);
  } else if (negative) {
    v = -v;
  }
  // The cast keeps the low 32 bits, so -2147483648 becomes 0x80000000, a score of 2048.
  return static_cast<std::uint32_t>(v);
}

static bool flagAt(std::string_view s, std::size_t i) { return s.size() > i && s[i] == '1'; }

bool deletable(std::string_view s) { return flagAt(s, 0); }
bool mergable(std::string_view s) { return flagAt(s, 1); }
bool movable(std::string_view s) { return flagAt(s, 2); }

int imgname(std::string_view s) { return imgOf(word(s)); }
int key(std::string_view s) { return keyOf(word(s)); }
int mergewith(std::string_view s) { return partnerOf(word(s)); }
int nextidx(std::string_view s) { return nextOf(word(s)); }
int score(std::string_view s) { return scoreOf(word(s)); }

bool wellFormed(std::string_view s) {
  // Three flags and at most 11 characters of number, as in "-2147483648".
  if (s.size() < 4 || s.size() > 14) return false;
  for (int i = 0; i < 3; ++i)
    if (s[i] != '0' && s[i] != '1') return false;
  std::int32_t v = 0;
  const char* first = s.data() + 3;
  const char* last = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(first, last, v);
  if (ec != std::errc{} || ptr != last) return false;
  // Canonical form only: the text must be what printing the number gives.
  char buf[16];
  // "007" and "-0" parse but print as "7" and "0", so they are refused.
  const int n = std::snprintf(buf, sizeof buf, "%d", v);
  return std::string_view(buf, static_cast<std::size_t>(n)) == std::string_view(first, last - first);
}

}  // namespace gmutils
