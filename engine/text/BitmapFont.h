#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// A bitmap font described by a text ".fnt" file (the AngelCode format): one
// page image and, per character, its rectangle on the page, offsets and advance.
namespace engine {

struct BitmapGlyph {
  int x = 0, y = 0, width = 0, height = 0;
  int xoffset = 0, yoffset = 0, xadvance = 0;
};

struct BitmapFontData {
  std::string face;
  int size = 0;
  int lineHeight = 0;
  int base = 0;
  std::string pageFile;  // relative to the .fnt file's folder
  std::map<char32_t, BitmapGlyph> glyphs;
  std::map<std::pair<char32_t, char32_t>, int> kerning;
};

class BitmapFont {
 public:
  // Parses the text of a .fnt file; no value (and a logged error) when the
  // text lacks the common line, a page or any character, or a number is bad.
  static std::optional<BitmapFontData> parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace engine
