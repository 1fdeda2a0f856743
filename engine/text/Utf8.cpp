/*
 * Walks UTF-8 text one character at a time and builds the other text helpers on that walk.
 * sequenceLength checks a single sequence and is the one judge of what is valid. eachChar calls it
 * repeatedly and hands each character, or U+FFFD for a broken byte, to a callback. Counting,
 * cutting, cleaning and decoding are callbacks on the same walk, so they agree on where characters
 * begin and end.
 */
#include "engine/text/Utf8.h"

namespace engine::utf8 {

// The lead byte gives the length and the first payload bits, then each continuation byte adds six.
// E4 B8 80 starts as 4, becomes 0x138, then 0x4E00, and the result is 3. C0 and C1 are refused as
// leads because they could start nothing but overlong forms, and F5 upwards would pass U+10FFFF.
std::size_t sequenceLength(std::string_view s, std::size_t pos) {
  if (pos >= s.size()) return 0;
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = b(pos);
  std::size_t n;
  char32_t cp;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused here, before the loop reads its missing
  // bytes.
  if (pos + n > s.size()) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    unsigned char cc = b(pos + i);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool isValid(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = sequenceLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// A broken byte moves the walk on by one byte, so the next valid lead is found again: E4 B8 at the
// end of a text gives two replacements. Valid characters are passed as views into the text and
// must be copied if kept.
template <typename Fn>
static void eachChar(std::string_view text, Fn&& fn) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = sequenceLength(text, i);
    if (n == 0) {
      fn(kReplacement);
      ++i;
    } else {
      fn(text.substr(i, n));
      i += n;
    }
  }
}

std::vector<std::string> chars(std::string_view text) {
  std::vector<std::string> out;
  eachChar(text, [&](std::string_view c) { out.emplace_back(c); });
  return out;
}

std::size_t length(std::string_view text) {
  std::size_t n = 0;
  eachChar(text, [&](std::string_view) { ++n; });
  return n;
}

std::string cut(std::string_view text, std::size_t n) {
  std::string out;
  std::size_t k = 0;
  eachChar(text, [&](std::string_view c) {
    if (k++ < n) out += c;
  });
  return out;
}

// The suffix comes on top of n: "abcdef" with n = 3 gives "abc...", six characters. Text that fits
// is still sanitized, so both results are valid UTF-8.
std::string truncate(std::string_view text, std::size_t n, std::string_view suffix) {
  if (length(text) <= n) return sanitize(text);
  return cut(text, n) + std::string(suffix);
}

std::string sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  eachChar(text, [&](std::string_view c) { out += c; });
  return out;
}

std::string encode(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::u32string decode(std::string_view text) {
  std::u32string out;
  eachChar(text, [&](std::string_view c) {
    // Indexing needs no bounds check, since eachChar passes non-empty valid sequences or the
    // three-byte U+FFFD.
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(c[i]) & 0x3F; };
    unsigned char lead = static_cast<unsigned char>(c[0]);
    char32_t cp;
    switch (c.size()) {
      case 1: cp = lead; break;
      case 2: cp = ((lead & 0x1F) << 6) | b(1); break;
      case 3: cp = ((lead & 0x0F) << 12) | (b(1) << 6) | b(2); break;
      default: cp = ((lead & 0x07) << 18) | (b(1) << 12) | (b(2) << 6) | b(3); break;
    }
    out += cp;
  });
  return out;
}

}  // namespace engine::utf8
