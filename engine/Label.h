#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture2D.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// A TrueType text label (UTF-8, Chinese included). Its content size is the
// measured text (plus the outline), or the dimensions box when one is set.
// Text wraps at the dimensions' width or the maximum line width; a line
// always holds at least one character, so a width of 1 stacks the characters.
// The text is drawn in the text colour, tinted by the node's displayed colour
// and opacity. A font file that is not in the package falls back to the
// system's Chinese font (FontCache).
class Label : public Node {
 public:
  Label();
  static std::shared_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                              const Size& dimensions = Size(),
                                              TextHAlignment hAlign = TextHAlignment::Left,
                                              TextVAlignment vAlign = TextVAlignment::Top);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  // Characters (not bytes) of the text.
  std::size_t getStringLength() const;
  int getStringNumLines();

  void setFontFile(const std::string& fontFile);
  const std::string& getFontFile() const { return fontFile_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }

  void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return textColor_; }
  void enableOutline(const Color4B& color, int width);
  void disableOutline();
  int getOutlineSize() const { return outline_; }

  void setAlignment(TextHAlignment h);
  void setAlignment(TextHAlignment h, TextVAlignment v);
  void setHorizontalAlignment(TextHAlignment h);
  void setVerticalAlignment(TextVAlignment v);
  TextHAlignment getHorizontalAlignment() const { return hAlign_; }
  TextVAlignment getVerticalAlignment() const { return vAlign_; }

  // A box of (width, height); a height of 0 lets the text decide it.
  void setDimensions(float width, float height);
  Size getDimensions() const { return dimensions_; }
  void setWidth(float width) { setDimensions(width, dimensions_.height); }
  void setMaxLineWidth(float width);
  float getMaxLineWidth() const { return maxLineWidth_; }
  // Extra points between lines.
  void setLineSpacing(float spacing);
  float getLineSpacing() const { return lineSpacing_; }

  // The image of the text (no outline) and its bottom-left corner in the
  // content box, as draw() lays them; empty until the label is first drawn.
  const TexturePtr& getTextTexture() const { return fill_; }
  Vec2 getTextOrigin() const { return textOrigin_; }

  // Lays the text out (every setter does; the content size is always
  // the measured one).
  void updateContent();
  void draw(Renderer& renderer, const AffineTransform& transform) override;

 private:
  void markDirty();
  std::vector<std::string> wrapLines(TTF_Font* font, float width) const;

  std::string text_;
  std::string fontFile_;
  float fontSize_ = 12.f;
  Color4B textColor_{255, 255, 255, 255};
  Color4B outlineColor_{0, 0, 0, 255};
  int outline_ = 0;
  TextHAlignment hAlign_ = TextHAlignment::Left;
  TextVAlignment vAlign_ = TextVAlignment::Top;
  Size dimensions_;
  float maxLineWidth_ = 0.f;
  float lineSpacing_ = 0.f;
  bool dirty_ = true;
  int lines_ = 0;
  TexturePtr fill_;
  TexturePtr outlineTex_;
  Vec2 textOrigin_;  // bottom-left of the text image in the content box
};

}  // namespace engine
