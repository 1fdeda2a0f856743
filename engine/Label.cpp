/*
 * Lays out UTF-8 text, renders it to textures and draws them as a node. Setters that change the
 * layout store their value, mark the label dirty and call updateContent, which wraps, measures,
 * sizes the node and then builds the images. Glyphs are rendered white and coloured only in draw,
 * so a new text colour needs no new layout. The fill and the outline are separate images of equal
 * size, both placed at textOrigin_.
 */
#include "engine/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/FontCache.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

// Takes the byte count from the first byte alone: 0xE4 gives 3. Continuation bytes and values
// above 0xF7 count as 1, so a scan over malformed text still moves forward.
std::size_t charLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

int textWidth(TTF_Font* font, const std::string& s) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  TTF_SizeUTF8(font, s.c_str(), &w, &h);
  return w;
}

}  // namespace

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

// Fills the fields directly instead of through the setters. dirty_ starts out true, so the one
// updateContent at the end does the whole layout once.
std::shared_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
  auto l = std::make_shared<Label>();
  l->text_ = text;
  l->fontFile_ = fontFile;
  l->fontSize_ = fontSize;
  l->dimensions_ = dimensions;
  l->hAlign_ = hAlign;
  l->vAlign_ = vAlign;
  l->updateContent();
  return l;
}

// Only flags the change; the setters call updateContent right after it so that the content size is
// current when they return.
void Label::markDirty() {
  dirty_ = true;
  markGraphChanged();
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  markDirty();
  updateContent();
}

// Steps from lead byte to lead byte. Line breaks count as characters, and a character cut off at
// the end counts as one because the step past the end stops the loop.
std::size_t Label::getStringLength() const {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text_.size(); i += charLength(static_cast<unsigned char>(text_[i]))) ++n;
  return n;
}

int Label::getStringNumLines() {
  updateContent();
  return lines_;
}

void Label::setFontFile(const std::string& f) {
  fontFile_ = f;
  markDirty();
  updateContent();
}
void Label::setFontSize(float s) {
  fontSize_ = s;
  markDirty();
  updateContent();
}
void Label::setTextColor(const Color4B& c) {
  textColor_ = c;
  markGraphChanged();
}
void Label::enableOutline(const Color4B& c, int width) {
  outlineColor_ = c;
  // A negative width becomes 0, which also means no outline image is built.
  outline_ = std::max(0, width);
  markDirty();
  updateContent();
}
void Label::disableOutline() { enableOutline(outlineColor_, 0); }
void Label::setAlignment(TextHAlignment h) {
  hAlign_ = h;
  markDirty();
  updateContent();
}
void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
  hAlign_ = h;
  vAlign_ = v;
  markDirty();
  updateContent();
}
void Label::setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
void Label::setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
void Label::setDimensions(float w, float h) {
  dimensions_ = Size(w, h);
  markDirty();
  updateContent();
}
void Label::setMaxLineWidth(float w) {
  maxLineWidth_ = w;
  markDirty();
  updateContent();
}
void Label::setLineSpacing(float s) {
  lineSpacing_ = s;
  markDirty();
  updateContent();
}

// Splits at line breaks first, then fits each paragraph character by character. A width of 0 or
// less turns wrapping off. Empty text gives one empty line, and "a\n" gives "a" and an empty line.
std::vector<std::string> Label::wrapLines(TTF_Font* font, float width) const {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text_.size()) {
    std::size_t nl = text_.find('\n', start);
    std::string para = text_.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (width <= 0) {
      out.push_back(para);
    } else {
      std::string line;
      std::size_t lastSpace = std::string::npos;  // in line
      for (std::size_t i = 0; i < para.size();) {
        // The first byte can promise more bytes than the paragraph has left, so the step is cut to
        // what remains.
        std::size_t len = std::min(charLength(static_cast<unsigned char>(para[i])), para.size() - i);
        std::string ch = para.substr(i, len);
        std::string candidate = line + ch;
        // An empty line accepts its first character whatever its width; otherwise a glyph wider
        // than the limit would put a blank line before itself.
        if (!line.empty() && textWidth(font, candidate) > width) {
          // With room for five equal characters, "ab cde" overflows at "e": "ab" is stored and
          // "cd" starts the next line. A space at index 0 is no break point, since it would leave
          // an empty line.
          if (ch != " " && lastSpace != std::string::npos && lastSpace > 0) {
            // Break after the last space, carry the word over.
            out.push_back(line.substr(0, lastSpace));
            line = line.substr(lastSpace + 1);
          } else {
            out.push_back(line);
            line.clear();
          }
          lastSpace = std::string::npos;
          // A space that does not fit is dropped, so the next line does not begin with it.
          if (ch == " ") {
            i += len;
            continue;
          }
          candidate = line + ch;
        }
        // Taken before the append, when the line's size is the index the space is about to have.
        if (ch == " ") lastSpace = line.size();
        line = candidate;
        i += len;
      }
      out.push_back(line);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

void Label::updateContent() {
  if (!dirty_) return;
  // Cleared before the font is looked up, so a failed lookup is not repeated on each draw but
  // waits for the next setter.
  dirty_ = false;
  fill_.reset();
  outlineTex_.reset();
  const int px = std::max(1, static_cast<int>(std::lround(fontSize_)));
  TTF_Font* font = FontCache::getInstance()->getFont(fontFile_, px, 0);
  if (!font) {
    lines_ = 0;
    Node::setContentSize(dimensions_.width > 0 && dimensions_.height > 0 ? dimensions_ : Size());
    return;
  }
  float wrapWidth = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
  // The outline takes room on both sides: a width of 100 with an outline of 2 leaves 96. The floor
  // of 1 matters because 0 would switch wrapping off.
  if (wrapWidth > 0) wrapWidth = std::max(1.f, wrapWidth - 2.f * outline_);
  std::vector<std::string> lines = wrapLines(font, wrapWidth);
  lines_ = static_cast<int>(lines.size());
  const int lineSkip = TTF_FontLineSkip(font) + static_cast<int>(std::lround(lineSpacing_));
  const int lineHeight = TTF_FontHeight(font);
  // Measured before the outline's turn: the font cache's one copy of the
  // file is then set to the outline.
  std::vector<int> widths;
  widths.reserve(lines.size());
  int textW = 0;
  for (const auto& l : lines) {
    widths.push_back(textWidth(font, l));
    textW = std::max(textW, widths.back());
  }
  // The last line adds its full height rather than a skip: three lines with a skip of 20 and a
  // height of 24 make 64.
  const int textH = lines.empty() ? 0 : lineSkip * (static_cast<int>(lines.size()) - 1) + lineHeight;
  const int o = outline_;
  const int imgW = textW + 2 * o, imgH = textH + 2 * o;

  Size box(static_cast<float>(imgW), static_cast<float>(imgH));
  if (dimensions_.width > 0) box.width = dimensions_.width;
  if (dimensions_.height > 0) box.height = dimensions_.height;
  Node::setContentSize(box);

  // Where the image sits in the box (y up).
  float ox = 0, oy = 0;
  // Left and Bottom keep 0. An image 64 high in a box of 100 gets 36 for Top; one taller than the
  // box gets a negative origin and runs out below.
  if (hAlign_ == TextHAlignment::Center) ox = (box.width - imgW) / 2;
  if (hAlign_ == TextHAlignment::Right) ox = box.width - imgW;
  if (vAlign_ == TextVAlignment::Top) oy = box.height - imgH;
  if (vAlign_ == TextVAlignment::Center) oy = (box.height - imgH) / 2;
  textOrigin_ = {std::round(ox), std::round(oy)};
  // Empty text without an outline stops here with no texture, yet the node has already been given
  // the height of one line.
  if (imgW <= 0 || imgH <= 0) return;

  // Both images share one size and line layout. Glyphs from the outlined font already carry the
  // border around them, so they take inset 0, while plain glyphs are moved in by o to sit in the
  // middle of it.
  auto compose = [&](TTF_Font* f, int inset) -> TexturePtr {
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, imgW, imgH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!img) return nullptr;
    SDL_FillRect(img, nullptr, 0);
    SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_NONE);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // SDL_ttf renders no surface for an empty string. The blank line still takes its place,
      // because the vertical position comes from i.
      if (lines[i].empty()) continue;
      SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
      if (!s) continue;
      int lw = widths[i] + 2 * o;
      int x = 0;
      if (hAlign_ == TextHAlignment::Center) x = (imgW - lw) / 2;
      if (hAlign_ == TextHAlignment::Right) x = imgW - lw;
      SDL_Rect dst{x + inset, static_cast<int>(i) * lineSkip + inset, s->w, s->h};
      // Lines can overlap when the skip is smaller than the glyph surface; blending keeps the
      // transparent part of one from erasing the other.
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(s, nullptr, img, &dst);
      SDL_FreeSurface(s);
    }
    return Texture2D::createWithSurface(img);
  };
  fill_ = compose(font, o);
  if (o > 0) {
    if (TTF_Font* of = FontCache::getInstance()->getFont(fontFile_, px, o)) outlineTex_ = compose(of, 0);
  }
}

void Label::draw(Renderer& renderer, const AffineTransform& t) {
  updateContent();
  const Color3B& c = getDisplayedColor();
  const std::uint8_t op = getDisplayedOpacity();
  // Channels multiply as fractions of 255, rounded down: 200 under a displayed 128 gives 100.
  auto tint = [&](const Color4B& base) {
    return Color4B{static_cast<std::uint8_t>(base.r * c.r / 255), static_cast<std::uint8_t>(base.g * c.g / 255),
                   static_cast<std::uint8_t>(base.b * c.b / 255), static_cast<std::uint8_t>(base.a * op / 255)};
  };
  auto drawLayer = [&](const TexturePtr& tex, const Color4B& color) {
    if (!tex) return;
    const Size s = tex->getContentSize();
    renderer.drawTexture(*tex, {0, 0, s.width, s.height}, false, t, {textOrigin_, s}, tint(color),
                         BlendFunc::ALPHA_NON_PREMULTIPLIED);
  };
  // The outline goes first so that the fill covers its inner part.
  drawLayer(outlineTex_, outlineColor_);
  drawLayer(fill_, textColor_);
}

}  // namespace engine
