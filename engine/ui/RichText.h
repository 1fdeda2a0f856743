#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/text/GlyphCache.h"
#include "engine/text/RichTextLayout.h"
#include "engine/text/RichTextMarkup.h"

namespace engine::ui {

// A text in the game's markup (<div fontcolor=#rrggbb fontsize=N>...</div>),
// laid out in one flow with wrapping at a width, a gap between lines and a
// spacing between characters. Text outside a div takes the label's own font,
// size and colour. A reveal shows the characters one after another at N per
// second, each fading in over a fifth of a second; it can be stopped (all
// shown) and started again. The anchor point is the centre.
class RichText : public Node {
 public:
  struct Style {
    std::string font;
    float fontSize = 24;
    Color3B color = Color3B::BLACK;
    float wrapWidth = 0;  // 0: one line per line break
    float lineSpacing = 0;
    float charSpacing = 0;
  };

  RichText();
  static std::shared_ptr<RichText> create(const std::string& markup, const Style& style);
  // Text without markup.
  static std::shared_ptr<RichText> createPlain(const std::string& text, const std::string& font, float size,
                                               const Color3B& color);
  // One character per line: wrapped at the width of the first character.
  static std::shared_ptr<RichText> createVertical(const std::string& text, const std::string& font, float size,
                                                  const Color3B& color);

  void setMarkup(const std::string& markup);
  void setPlainText(const std::string& text);
  void setStyle(const Style& style);
  const Style& getStyle() const { return style_; }
  const std::vector<richtext::Run>& getRuns() const { return runs_; }
  const richtext::Layout& getLayout() const { return layout_; }
  // The characters, in reading order.
  std::string getString() const;

  // Reveal at `charsPerSecond`, each character fading in over `fade` seconds.
  void startReveal(float charsPerSecond, float fade = 0.2f);
  void stopReveal();
  bool isRevealing() const { return revealing_; }
  // Opacity factor 0..1 of character i at the current reveal time.
  float glyphAlpha(std::size_t i) const;

  void update(float dt) override;
  void draw(Renderer& renderer, const AffineTransform& transform) override;

 private:
  void relayout();

  Style style_;
  std::vector<richtext::Run> runs_;
  richtext::Layout layout_;
  // The glyph image of each laid-out character, found on the first draw.
  std::vector<const GlyphCache::Glyph*> images_;
  std::uint64_t imagesGeneration_ = 0;
  bool revealing_ = false;
  float revealTime_ = 0, cps_ = 0, fade_ = 0.2f;
};

using RichTextPtr = std::shared_ptr<RichText>;

}  // namespace engine::ui
