#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Texture2D.h"

namespace engine {

// White glyph images and advances of TrueType fonts, per font file, size and
// character, made once and kept; text nodes tint them when drawing.
class GlyphCache {
 public:
  struct Glyph {
    TexturePtr texture;  // nullptr for a blank (space) or an unrenderable character
    float width = 0;     // advance
    float height = 0;    // line height of the font at this size
  };

  static GlyphCache* getInstance();
  // Measures without making the image.
  float advance(const std::string& font, int size, std::string_view ch);
  float lineHeight(const std::string& font, int size);
  const Glyph& glyph(const std::string& font, int size, std::string_view ch);
  // Empties the cache; entries handed out before are no longer valid.
  void clear();
  // Changes at every clear, so holders of entries know to look them up again.
  std::uint64_t generation() const { return generation_; }

 private:
  GlyphCache() = default;
  std::uint64_t generation_ = 1;
};

}  // namespace engine
