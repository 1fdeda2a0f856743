/*
 * Turns a string into a list of textured quads taken from a font page, or hands it to a child
 * RichText when the font or page is unusable. create loads the font and page first, then sets the
 * text. Each text change rebuilds the layout, and draw just replays the stored quads.
 */
#include "engine/ui/BitmapLabel.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "engine/text/Utf8.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

BitmapLabel::BitmapLabel() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

std::shared_ptr<BitmapLabel> BitmapLabel::create(const std::string& text, const std::string& fntFile) {
  auto l = std::make_shared<BitmapLabel>();
  auto* files = FileUtils::getInstance();
  if (auto data = files->getStringFromFile(fntFile)) {
    std::string err;
    l->font_ = BitmapFont::parse(*data, &err);
    if (l->font_) {
      std::string full = files->fullPathForFilename(fntFile);
      auto slash = full.find_last_of('/');
      // The page name in the font file is relative to that file, so the folder part of its full
      // path is put in front.
      std::string page = (slash == std::string::npos ? std::string() : full.substr(0, slash + 1)) + l->font_->pageFile;
      l->page_ = TextureCache::getInstance()->addImage(page);
      if (!l->page_) log::error("BitmapLabel: page image not found: " + page);
    }
  } else {
    log::error("BitmapLabel: font file not found: " + fntFile);
  }
  l->setString(text);
  return l;
}

void BitmapLabel::setString(const std::string& text) {
  text_ = utf8::sanitize(text);
  relayout();
}

void BitmapLabel::relayout() {
  quads_.clear();
  if (isFallback()) {
    if (!fallback_) {
      // The child is made on the first layout and reused later. Its anchor at the lower left makes
      // its box coincide with this label's content size.
      fallback_ = RichText::createPlain(text_, "", 30, Color3B::WHITE);
      fallback_->setAnchorPoint(Vec2(0, 0));
      addChild(fallback_);
    } else {
      fallback_->setPlainText(text_);
    }
    setContentSize(fallback_->getContentSize());
    return;
  }
  const BitmapFontData& f = *font_;
  float pen = 0;
  char32_t prev = 0;
  const float spaceAdvance = f.glyphs.count(U' ') ? static_cast<float>(f.glyphs.at(U' ').xadvance) : f.size / 2.f;
  for (char32_t cp : utf8::decode(text_)) {
    auto it = f.glyphs.find(cp);
    if (it == f.glyphs.end()) {
      pen += spaceAdvance;
      prev = 0;
      continue;
    }
    // Kerning applies between two neighbouring glyphs the font has; prev is 0 at the start and
    // after a missing character, which switches it off.
    if (prev) {
      auto k = f.kerning.find({prev, cp});
      if (k != f.kerning.end()) pen += static_cast<float>(k->second);
    }
    const BitmapGlyph& g = it->second;
    if (g.width > 0 && g.height > 0) {
      // yoffset counts down from the top of the line while y here counts up from the bottom: line
      // height 40, offset 5 and glyph height 30 give y = 5.
      float y = static_cast<float>(f.lineHeight - g.yoffset - g.height);
      quads_.push_back({Rect(g.x, g.y, g.width, g.height), Rect(pen + g.xoffset, y, g.width, g.height)});
    }
    pen += static_cast<float>(g.xadvance);
    prev = cp;
  }
  setContentSize(Size(pen, static_cast<float>(f.lineHeight)));
}

void BitmapLabel::draw(Renderer& renderer, const AffineTransform& transform) {
  // The fallback text is a child node with its own drawing. This test also keeps page_ from being
  // dereferenced when it is null.
  if (isFallback() || quads_.empty()) return;
  Color4B c(getDisplayedColor(), getDisplayedOpacity());
  for (const auto& q : quads_)
    renderer.drawTexture(*page_, q.src, false, transform, q.dst, c, BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

}  // namespace engine::ui
