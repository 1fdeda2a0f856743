/*
 * Parses bitmap font descriptions in the text format with one record per line and checks the
 * resulting glyph, kerning and page data. Input that lacks a needed record or holds a bad number
 * gives no font and a filled error text.
 */
#include <gtest/gtest.h>

#include "engine/text/BitmapFont.h"

using engine::BitmapFont;

TEST(BitmapFont, ParsesCommonPageCharsAndKerning) {
  // Ids are character codes: 48 is '0' and 49 is '1'. The second char line ends in a carriage
  // return and newline, so both line endings must be accepted.
  const char* fnt =
      "info face=\"myFont\" size=32 bold=0\n"
      "common lineHeight=36 base=29 scaleW=128 scaleH=64 pages=1\n"
      "page id=0 file=\"myFont.png\"\n"
      "chars count=2\n"
      "char id=48 x=0 y=0 width=20 height=30 xoffset=1 yoffset=2 xadvance=22 page=0 chnl=15\n"
      "char id=49 x=20 y=0 width=12 height=30 xoffset=0 yoffset=2 xadvance=14 page=0 chnl=15\r\n"
      "kerning first=48 second=49 amount=-1\n";
  auto font = BitmapFont::parse(fnt);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->face, "myFont");
  EXPECT_EQ(font->lineHeight, 36);
  EXPECT_EQ(font->pageFile, "myFont.png");
  ASSERT_EQ(font->glyphs.size(), 2u);
  EXPECT_EQ(font->glyphs.at(U'1').x, 20);
  EXPECT_EQ(font->glyphs.at(U'0').xadvance, 22);
  // The key is ordered, first character then second. The extra brackets keep the macro from
  // splitting its arguments at the comma inside the braces.
  EXPECT_EQ((font->kerning.at({U'0', U'1'})), -1);
}

TEST(BitmapFont, MalformedFilesGiveAnErrorNotACrash) {
  // The last two cases have all the needed records and fail on a value alone: a line height that
  // is no number and a negative width.
  const std::vector<std::string> bad = {
      "",
      "garbage\x01\x02",
      "common lineHeight=36\nchar id=48 x=0 y=0 width=1 height=1 xadvance=1\n",  // no page
      "common lineHeight=36\npage id=0 file=\"a.png\"\n",                        // no chars
      "common lineHeight=x\npage id=0 file=\"a.png\"\nchar id=48 x=0 y=0 width=1 height=1 xadvance=1\n",
      "common lineHeight=36\npage id=0 file=\"a.png\"\nchar id=48 x=0 y=0 width=-4 height=1 xadvance=1\n",
  };
  for (const auto& text : bad) {
    std::string error;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(BitmapFont::parse(text, &error)) << text;
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(error.empty());
  }
}
