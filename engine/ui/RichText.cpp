/*
 * Turns text into runs, lays the runs out as positioned glyphs and draws each glyph as a texture
 * from the shared glyph cache. Changes of text or style go through relayout, which rebuilds
 * layout_, drops the stored glyph pointers and sets the node's size; draw fetches the pointers
 * again when they are missing or the cache has a new generation. A reveal leaves the layout alone:
 * update advances revealTime_, and draw asks glyphAlpha how far each glyph has faded in.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"
#include "engine/text/GlyphCache.h"
#include "engine/text/Utf8.h"

namespace engine::ui {
namespace {

// The functions hold font by reference, so the result must not outlive the string passed in. Sizes
// are rounded just as in draw, so that the measured advances belong to the images drawn.
richtext::Metrics metricsFor(const std::string& font) {
  auto* cache = GlyphCache::getInstance();
  return richtext::Metrics{
      [cache, &font](std::string_view ch, float size) {
        return cache->advance(font, static_cast<int>(std::lround(size)), ch);
      },
      [cache, &font](float size) { return cache->lineHeight(font, static_cast<int>(std::lround(size))); }};
}

}  // namespace

RichText::RichText() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

std::shared_ptr<RichText> RichText::create(const std::string& markup, const Style& style) {
  auto r = std::make_shared<RichText>();
  r->style_ = style;
  r->setMarkup(markup);
  return r;
}

std::shared_ptr<RichText> RichText::createPlain(const std::string& text, const std::string& font, float size,
                                                const Color3B& color) {
  auto r = std::make_shared<RichText>();
  r->style_.font = font;
  r->style_.fontSize = size;
  r->style_.color = color;
  r->setPlainText(text);
  return r;
}

std::shared_ptr<RichText> RichText::createVertical(const std::string& text, const std::string& font, float size,
                                                   const Color3B& color) {
  auto r = std::make_shared<RichText>();
  r->style_.font = font;
  r->style_.fontSize = size;
  r->style_.color = color;
  auto chars = utf8::chars(text);
  // At least 1, because a wrap width of 0 would turn wrapping off.
  r->style_.wrapWidth =
      chars.empty()
          ? 1.f
          : std::max(1.f, GlyphCache::getInstance()->advance(font, static_cast<int>(std::lround(size)), chars[0]));
  r->setPlainText(text);
  return r;
}

void RichText::setMarkup(const std::string& markup) {
  runs_ = richtext::parse(markup).runs;
  relayout();
}

void RichText::setPlainText(const std::string& text) {
  runs_.clear();
  if (!text.empty()) runs_.push_back(richtext::Run{utf8::sanitize(text), std::nullopt, std::nullopt});
  relayout();
}

void RichText::setStyle(const Style& style) {
  style_ = style;
  relayout();
}

std::string RichText::getString() const {
  std::string s;
  // Joined from the laid-out glyphs, so it holds no markup.
  for (const auto& g : layout_.glyphs) s += g.ch;
  return s;
}

void RichText::relayout() {
  richtext::LayoutParams p;
  p.fontSize = style_.fontSize;
  p.color = richtext::Rgb{style_.color.r, style_.color.g, style_.color.b};
  p.wrapWidth = style_.wrapWidth;
  p.lineSpacing = style_.lineSpacing;
  p.charSpacing = style_.charSpacing;
  richtext::layout(runs_, p, metricsFor(style_.font), layout_);
  // draw compares only the glyph count and the cache generation, so without this a new text of the
  // same length would show the old glyphs.
  images_.clear();
  setContentSize(Size(layout_.width, layout_.height));
}

void RichText::startReveal(float charsPerSecond, float fade) {
  // Keeps the divisions by cps_ finite when the rate is zero or negative.
  cps_ = std::max(0.001f, charsPerSecond);
  fade_ = std::max(0.f, fade);
  revealTime_ = 0;
  // A restart during a reveal only resets the time; update is already scheduled then.
  if (!revealing_) scheduleUpdate();
  revealing_ = true;
}

void RichText::stopReveal() {
  if (revealing_) unscheduleUpdate();
  revealing_ = false;
}

float RichText::glyphAlpha(std::size_t i) const {
  if (!revealing_) return 1.f;
  // At 10 characters per second and a fade of 0.2, glyph 5 starts at 0.5 s and is half visible at
  // 0.6 s.
  float start = static_cast<float>(i) / cps_;
  if (revealTime_ < start) return 0.f;
  if (fade_ <= 0) return 1.f;
  return std::min(1.f, (revealTime_ - start) / fade_);
}

void RichText::update(float dt) {
  if (!revealing_) return;
  revealTime_ += dt;
  markGraphChanged();
  // At 10 per second and a fade of 0.2, 20 glyphs end at 2.2 s. The last one starts at 1.9 s and
  // is full at 2.1 s, so stopping makes no visible jump.
  float end = static_cast<float>(layout_.glyphs.size()) / cps_ + fade_;
  if (revealTime_ >= end) stopReveal();
}

void RichText::draw(Renderer& renderer, const AffineTransform& transform) {
  if (layout_.glyphs.empty()) return;
  const Color3B& tint = getDisplayedColor();
  float opacity = getDisplayedOpacity() / 255.f;
  auto* cache = GlyphCache::getInstance();
  if (images_.size() != layout_.glyphs.size() || imagesGeneration_ != cache->generation()) {
    imagesGeneration_ = cache->generation();
    // The cache keeps its entries in place, so the pointers stay good.
    images_.resize(layout_.glyphs.size());
    for (std::size_t i = 0; i < layout_.glyphs.size(); ++i) {
      const auto& g = layout_.glyphs[i];
      images_[i] = &cache->glyph(style_.font, static_cast<int>(std::lround(g.size)), g.ch);
    }
  }
  // The layout measures top downwards, node space runs upwards: in a text 60 high, a line with top
  // 0 and height 30 gets y = 30.
  const float h = layout_.height;
  for (std::size_t i = 0; i < layout_.glyphs.size(); ++i) {
    const auto& g = layout_.glyphs[i];
    float a = opacity * glyphAlpha(i);
    if (a <= 0) continue;
    const auto& img = *images_[i];
    if (!img.texture) continue;
    Size s = img.texture->getContentSize();
    // Glyph boxes stand on the bottom of their line.
    float y = h - (g.top + g.lineHeight);
    // The tint multiplies: 255 leaves a channel as it is, 128 turns 200 into 100.
    Color4B c(static_cast<std::uint8_t>(g.color.r * tint.r / 255), static_cast<std::uint8_t>(g.color.g * tint.g / 255),
              static_cast<std::uint8_t>(g.color.b * tint.b / 255), static_cast<std::uint8_t>(std::lround(a * 255)));
    // The colour is not multiplied by its alpha, hence the non-premultiplied blend.
    renderer.drawTexture(*img.texture, Rect(Vec2(), s), false, transform, Rect(g.x, y, s.width, s.height), c,
                         BlendFunc::ALPHA_NON_PREMULTIPLIED);
  }
}

}  // namespace engine::ui
