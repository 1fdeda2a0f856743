/*
 * Places characters from left to right in one pass over the runs and closes a line at a newline,
 * at the wrap width and once at the end. The height of a line is known only when it is closed, so
 * a second pass fills in each glyph's top and lineHeight.
 */
#include "engine/text/RichTextLayout.h"

#include <algorithm>

#include "engine/text/Utf8.h"

namespace engine::richtext {

void layout(const std::vector<Run>& runs, const LayoutParams& p, const Metrics& m, Layout& out) {
  out.glyphs.clear();
  out.lineHeights.clear();
  out.width = 0;
  out.height = 0;

  float x = 0;
  float lineMax = 0;  // tallest character of the current line
  int line = 0;
  std::size_t lineFirst = 0;
  float defaultLine = m.lineHeight(p.fontSize);

  auto endLine = [&] {
    float h = lineMax > 0 ? lineMax : defaultLine;
    out.lineHeights.push_back(h);
    // The spacing after the last character does not count: two of width 10 at spacing -2 leave x
    // at 16 and give a width of 18.
    out.width = std::max(out.width, x - (x > 0 ? p.charSpacing : 0));
    ++line;
    x = 0;
    lineMax = 0;
    lineFirst = out.glyphs.size();
  };

  for (const Run& run : runs) {
    float size = run.size.value_or(p.fontSize);
    Rgb color = run.color.value_or(p.color);
    float lh = m.lineHeight(size);
    const std::string_view text = run.text;
    for (std::size_t i = 0; i < text.size();) {
      std::size_t n = utf8::sequenceLength(text, i);
      std::string_view ch = n ? text.substr(i, n) : utf8::kReplacement;
      i += n ? n : 1;
      if (ch == "\n") {
        endLine();
        continue;
      }
      float adv = m.advance(ch, size);
      // A line takes at least one glyph, so one wider than wrapWidth is placed anyway instead of
      // leaving an empty line before it.
      if (p.wrapWidth > 0 && out.glyphs.size() > lineFirst && x + adv > p.wrapWidth) endLine();
      out.glyphs.push_back(Glyph{std::string(ch), x, 0, adv, 0, size, color, line});
      x += adv + p.charSpacing;
      lineMax = std::max(lineMax, lh);
    }
  }
  // Closes the last line; empty text thus still yields one line.
  endLine();

  // Tops of the lines, then each glyph's line data.
  std::vector<float> tops(out.lineHeights.size());
  float y = 0;
  for (std::size_t l = 0; l < out.lineHeights.size(); ++l) {
    tops[l] = y;
    y += out.lineHeights[l] + (l + 1 < out.lineHeights.size() ? p.lineSpacing : 0);
  }
  out.height = y;
  for (Glyph& g : out.glyphs) {
    g.top = tops[static_cast<std::size_t>(g.line)];
    g.lineHeight = out.lineHeights[static_cast<std::size_t>(g.line)];
  }
}

}  // namespace engine::richtext
