/*
 * Caches font measurements and white glyph textures in process-wide tables, filled on first
 * request. glyph takes its figures from advance and lineHeight, so a cached glyph agrees with what
 * they return. Failures are cached like results and stay until clear, which also raises the
 * generation so that holders of glyph references know to look them up again.
 */
#include "engine/text/GlyphCache.h"

#include <map>
#include <tuple>
#include <unordered_map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/FontCache.h"

namespace engine {
namespace {

struct Key {
  std::string font;
  int size;
  std::string ch;
  bool operator==(const Key&) const = default;
};

struct KeyHash {
  std::size_t operator()(const Key& k) const {
    return std::hash<std::string>()(k.font) ^ (std::hash<std::string>()(k.ch) * 31u) ^
           (static_cast<std::size_t>(k.size) * 1000003u);
  }
};

struct Tables {
  std::unordered_map<Key, float, KeyHash> advances;
  std::unordered_map<Key, GlyphCache::Glyph, KeyHash> glyphs;
  std::map<std::pair<std::string, int>, float> lines;
  // Keeps its string capacity between calls, so repeated lookups in advance need not allocate.
  Key probe;  // reused for lookups
};

Tables& tables() {
  static Tables t;
  return t;
}

}  // namespace

GlyphCache* GlyphCache::getInstance() {
  static GlyphCache c;
  return &c;
}

void GlyphCache::clear() {
  auto& t = tables();
  t.advances.clear();
  t.glyphs.clear();
  t.lines.clear();
  ++generation_;
}

float GlyphCache::lineHeight(const std::string& font, int size) {
  auto& t = tables();
  auto key = std::make_pair(font, size);
  if (auto it = t.lines.find(key); it != t.lines.end()) return it->second;
  TTF_Font* f = FontCache::getInstance()->getFont(font, size);
  // Without a font the height is 1.2 times the size: 24 at size 20.
  float h = f ? static_cast<float>(TTF_FontHeight(f)) : static_cast<float>(size) * 1.2f;
  t.lines[key] = h;
  return h;
}

float GlyphCache::advance(const std::string& font, int size, std::string_view ch) {
  auto& t = tables();
  t.probe.font.assign(font);
  t.probe.size = size;
  t.probe.ch.assign(ch);
  if (auto it = t.advances.find(t.probe); it != t.advances.end()) return it->second;
  TTF_Font* f = FontCache::getInstance()->getFont(font, size);
  int w = 0, h = 0;
  float adv = static_cast<float>(size) * 0.6f;  // without a font, a plain box per character
  // SDL_ttf wants a terminated string, which a string_view does not promise, hence the copy in
  // probe.
  if (f && TTF_SizeUTF8(f, t.probe.ch.c_str(), &w, &h) == 0) adv = static_cast<float>(w);
  t.advances.emplace(t.probe, adv);
  return adv;
}

const GlyphCache::Glyph& GlyphCache::glyph(const std::string& font, int size, std::string_view ch) {
  auto& t = tables();
  // A key of its own, because advance below overwrites probe.
  Key key{font, size, std::string(ch)};
  if (auto it = t.glyphs.find(key); it != t.glyphs.end()) return it->second;
  Glyph g;
  g.width = advance(font, size, ch);
  g.height = lineHeight(font, size);
  if (key.ch != " " && key.ch != "\t") {
    // Held by the renderer alone once drawn; drawn again when wanted.
    auto draw = [font = key.font, size, ch = key.ch]() -> SDL_Surface* {
      // The font is looked up at each drawing; the lambda holds only copies of the name, size and
      // character, so it can outlive this call.
      TTF_Font* f = FontCache::getInstance()->getFont(font, size);
      return f ? TTF_RenderUTF8_Blended(f, ch.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    };
    if (SDL_Surface* s = draw()) g.texture = Texture2D::createWithRedraw(s, draw);
  }
  // References to elements of an unordered_map survive rehashing, so the result stays valid until
  // clear.
  return t.glyphs.emplace(std::move(key), std::move(g)).first->second;
}

}  // namespace engine
