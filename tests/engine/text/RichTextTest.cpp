/*
 * Checks rich text in two stages: parse turns markup into runs of text with optional colour and
 * size, and layout places the characters of those runs on lines. An attribute left unset in a run
 * falls back to the label's own style. Bad markup adds errors but keeps the text visible. Layout
 * is tested with made-up font metrics, so positions can be worked out by hand and no font is
 * needed.
 */
#include <gtest/gtest.h>

#include "engine/text/RichTextLayout.h"
#include "engine/text/RichTextMarkup.h"

using namespace engine::richtext;
using RRun = engine::richtext::Run;

namespace {

// Splits 0xRRGGBB into its bytes: 0x68402a gives 0x68, 0x40 and 0x2a.
Rgb rgb(unsigned v) { return Rgb{std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)}; }

// Every character is as wide as its size; a line is 1.25 times the size.
Metrics fixedMetrics() {
  return Metrics{[](std::string_view, float size) { return size; }, [](float size) { return size * 1.25f; }};
}

}  // namespace

TEST(RichTextMarkup, RunsCarryTheirAttributes) {
  auto p =
      parse("<div fontcolor=#68402a>收集进度:</div><div fontColor=#008785>7</div><div FONTCOLOR=#68402a>/11</div>");
  ASSERT_EQ(p.runs.size(), 3u);
  EXPECT_EQ(p.runs[0], (RRun{"收集进度:", rgb(0x68402a), std::nullopt}));
  EXPECT_EQ(p.runs[1], (RRun{"7", rgb(0x008785), std::nullopt}));
  EXPECT_EQ(p.runs[2].text, "/11");
  EXPECT_TRUE(p.errors.empty());

  auto both = parse("<div fontsize=50 fontcolor=#68402a>X</div>");
  ASSERT_EQ(both.runs.size(), 1u);
  EXPECT_EQ(both.runs[0], (RRun{"X", rgb(0x68402a), 50.0f}));
}

TEST(RichTextMarkup, TextOutsideADivTakesTheLabelsOwnStyle) {
  auto p = parse("plain <div fontcolor=#af3634>red</div> tail");
  ASSERT_EQ(p.runs.size(), 3u);
  // The space next to the tag belongs to the run and is kept. Both fields are empty, which leaves
  // colour and size to the label.
  EXPECT_EQ(p.runs[0], (RRun{"plain ", std::nullopt, std::nullopt}));
  EXPECT_EQ(p.runs[1].color, rgb(0xaf3634));
  EXPECT_EQ(p.runs[2], (RRun{" tail", std::nullopt, std::nullopt}));
  auto bare = parse("只有文字");
  ASSERT_EQ(bare.runs.size(), 1u);
  EXPECT_FALSE(bare.runs[0].color);
}

TEST(RichTextMarkup, BadMarkupIsLoggedAndShownNotDropped) {
  struct Case {
    std::string markup;
    std::vector<std::string> texts;
    std::size_t errors;
  };
  // An unknown tag counts once for its opening and once for its closing, hence 2, yet all its text
  // joins into one run. A stray closing div vanishes and the text on both sides becomes one run,
  // "ab". In the last case two bytes of a three-byte character become two replacement characters
  // but count as one error.
  const std::vector<Case> cases = {
      {"<span>x</span>", {"<span>x</span>"}, 2},           // unknown tags stay visible as text
      {"<div fontcolor=#zz0000>x</div>", {"x"}, 1},        // bad colour: label's colour
      {"<div fontsize=abc align=left>x</div>", {"x"}, 2},  // bad size, unknown attribute
      {"<div fontcolor=#ff0000>never closed", {"never closed"}, 1},
      {"a</div>b", {"ab"}, 1},
      {"<div fontcolor=#ff0000", {"<div fontcolor=#ff0000"}, 1},
      {"<div>\xE5\xA5</div>", {"\xEF\xBF\xBD\xEF\xBF\xBD"}, 1},  // broken UTF-8
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    auto p = parse(c.markup);
    testing::internal::GetCapturedStderr();
    std::vector<std::string> texts;
    for (auto& r : p.runs) texts.push_back(r.text);
    EXPECT_EQ(texts, c.texts) << c.markup;
    EXPECT_EQ(p.errors.size(), c.errors) << c.markup;
  }
}

TEST(RichTextLayout, WrapsByCharacterWithSpacingAndLineGap) {
  auto p = parse("<div fontcolor=#000000>一二三</div><div fontsize=40 fontcolor=#ff0000>四</div>五");
  // With a spacing of -2, a 20-wide character moves the next one on by 18, so the first three
  // start at 0, 18 and 36.
  LayoutParams params;
  params.fontSize = 20;
  params.wrapWidth = 60;
  params.lineSpacing = 5;
  params.charSpacing = -2;
  Layout out;
  layout(p.runs, params, fixedMetrics(), out);
  ASSERT_EQ(out.glyphs.size(), 5u);
  // 20 + 18 + 18 = 56 fits, the 40-wide fourth does not.
  EXPECT_FLOAT_EQ(out.glyphs[2].x, 36);
  EXPECT_EQ(out.glyphs[2].line, 0);
  // The fourth character would start at 54 and end at 94, past the wrap width of 60, so it opens a
  // new line at 0.
  EXPECT_EQ(out.glyphs[3].line, 1);
  EXPECT_FLOAT_EQ(out.glyphs[3].x, 0);
  EXPECT_EQ(out.glyphs[3].color, rgb(0xff0000));
  EXPECT_EQ(out.glyphs[4].line, 1);  // 38 + 20 = 58 fits
  EXPECT_EQ(out.glyphs[4].color, rgb(0));
  // Line 0 is 25 high, line 1 (holding a size-40 character) 50, 5 apart.
  EXPECT_FLOAT_EQ(out.glyphs[3].top, 30);
  EXPECT_FLOAT_EQ(out.height, 80);
  // The width is that of the widest line: the first ends at 56, the second at 58. The spacing
  // after a line's last character is not counted.
  EXPECT_FLOAT_EQ(out.width, 58);
}

TEST(RichTextLayout, WidthOfOneCharacterStandsOneCharacterPerLine) {
  Layout out;
  LayoutParams params;
  params.fontSize = 14;
  // A character exactly as wide as the line still fits; a second would end at 28, so the four
  // characters take four lines.
  params.wrapWidth = 14;
  layout(parse("正在刷新").runs, params, fixedMetrics(), out);
  ASSERT_EQ(out.lineHeights.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out.glyphs[static_cast<std::size_t>(i)].line, i);
  // A newline breaks, and an empty text is one empty line.
  layout(parse("a\nb").runs, params, fixedMetrics(), out);
  EXPECT_EQ(out.glyphs[1].line, 1);
  // The same Layout object is used again, so layout has to clear the glyphs left from the call
  // before.
  layout({}, params, fixedMetrics(), out);
  EXPECT_TRUE(out.glyphs.empty());
  EXPECT_FLOAT_EQ(out.width, 0);
}
