#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/RichTextMarkup.h"

// Places the characters of rich-text runs on lines: wrapping by character at a
// maximum width, line spacing between lines, a character spacing (the game uses
// -2). Measuring is handed in, so layout runs without a font or a display.
namespace engine::richtext {

struct Metrics {
  // Advance width of one character at a size.
  std::function<float(std::string_view ch, float size)> advance;
  // Height of a line of text at a size.
  std::function<float(float size)> lineHeight;
};

struct LayoutParams {
  float fontSize = 24;
  Rgb color{0, 0, 0};
  float wrapWidth = 0;    // 0: no wrapping
  float lineSpacing = 0;  // extra gap between lines
  float charSpacing = 0;  // added after every character
};

struct Glyph {
  std::string ch;
  float x = 0;      // left edge, from the label's left
  float top = 0;    // top of its line, from the label's top (downwards)
  float width = 0;  // advance
  float lineHeight = 0;
  float size = 0;
  Rgb color;
  int line = 0;
};

struct Layout {
  std::vector<Glyph> glyphs;
  std::vector<float> lineHeights;
  float width = 0;
  float height = 0;
};

// Lays out into `out`, reusing its storage.
void layout(const std::vector<Run>& runs, const LayoutParams& params, const Metrics& metrics, Layout& out);

}  // namespace engine::richtext
