/*
 * Checks the UTF-8 helpers on text mixing one to four bytes per character. Lengths and cuts count
 * characters, not bytes, and a broken byte counts as one replacement character, so the results are
 * valid even when the input is not.
 */
#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

using namespace engine;

TEST(Utf8, CutsByCharacterNeverInsideASequence) {
  const std::string four = "女皇贵妃";  // 3 bytes each
  EXPECT_EQ(utf8::length(four), 4u);
  EXPECT_EQ(utf8::cut(four, 2), "女皇");
  // The limit counts kept characters without the dots, which are added only if something was cut;
  // a text exactly at the limit comes back unchanged.
  EXPECT_EQ(utf8::truncate(four, 2), "女皇...");
  EXPECT_EQ(utf8::truncate(four, 4), four);
  EXPECT_EQ(utf8::truncate("abcde", 4), "abcd...");
  EXPECT_EQ(utf8::truncate("a😀b", 2), "a😀...");
  EXPECT_EQ(utf8::chars("a女😀"), (std::vector<std::string>{"a", "女", "😀"}));
}

TEST(Utf8, BrokenBytesCountAsOneReplacementCharacterEach) {
  struct Case {
    std::string text;
    std::size_t length;
    std::string sanitized;
  };
  const std::string R(utf8::kReplacement);
  // The literal with \xFF is split in two because a hex escape would otherwise take the following
  // b as another digit.
  const std::vector<Case> cases = {
      {"\xE5\xA5", 2, R + R},  // truncated 3-byte sequence
      {"a\xFF"
       "b",
       3, "a" + R + "b"},              // byte that starts nothing
      {"\xC0\xAF", 2, R + R},          // overlong form
      {"\xED\xA0\x80", 3, R + R + R},  // surrogate
      {"女\x80", 2, "女" + R},         // stray continuation byte
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(utf8::isValid(c.text));
    EXPECT_EQ(utf8::length(c.text), c.length);
    EXPECT_EQ(utf8::sanitize(c.text), c.sanitized);
    // Cutting must repair as well as shorten: the first character here can be a broken byte, which
    // may not be passed on raw.
    EXPECT_TRUE(utf8::isValid(utf8::cut(c.text, 1)));
  }
}

TEST(Utf8, DecodeAndEncodeRoundTrip) {
  const std::string text = "a女😀é";
  std::u32string cps = utf8::decode(text);
  // The text takes 1 + 3 + 4 + 2 = 10 bytes but has four code points.
  ASSERT_EQ(cps.size(), 4u);
  EXPECT_EQ(cps[1], U'女');
  std::string back;
  for (char32_t c : cps) back += utf8::encode(c);
  EXPECT_EQ(back, text);
}
