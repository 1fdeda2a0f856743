#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Node.h"
#include "engine/Texture2D.h"
#include "engine/text/BitmapFont.h"

namespace engine::ui {

class RichText;

// A text drawn with a bitmap font from a ".fnt" file and its page image
// ("fonts/myFont.fnt"). When the file or its image cannot be used the text is
// drawn with the default TrueType font instead (reported once per label).
// Characters the font lacks are skipped with the advance of a space.
class BitmapLabel : public Node {
 public:
  BitmapLabel();
  static std::shared_ptr<BitmapLabel> create(const std::string& text, const std::string& fntFile);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  bool isFallback() const { return !font_ || !page_; }
  void draw(Renderer& renderer, const AffineTransform& transform) override;

 private:
  void relayout();

  std::string text_;
  std::optional<BitmapFontData> font_;
  TexturePtr page_;
  std::shared_ptr<RichText> fallback_;
  struct Quad {
    Rect src, dst;
  };
  std::vector<Quad> quads_;
};

}  // namespace engine::ui
