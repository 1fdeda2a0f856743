/*
 * Turns sprites grey and back by swapping their texture, so drawing needs no special step. Two
 * maps that live as long as the program carry the state: one keeps the grey copy made for a source
 * texture, the other remembers which state a sprite has and the texture it showed before. Setting
 * a state starts from that remembered texture, asks the state which one to draw, and swaps it in
 * under the same region.
 */
#include "engine/draw/ColorEffect.h"

#include <map>

#include <SDL.h>

#include "engine/Sprite.h"

namespace engine {
namespace {

struct GrayCache {
  // Keyed by the source texture; the weak pointer tells a reused address apart.
  std::map<const Texture2D*, std::pair<std::weak_ptr<Texture2D>, TexturePtr>> copies;
  std::size_t made = 0;
};

GrayCache& grayCache() {
  static GrayCache c;
  return c;
}

// When the pixels cannot be had or converted, the source itself comes back, so the caller still
// has a picture to draw.
TexturePtr makeGray(const TexturePtr& src) {
  SDL_Surface* s = src->getSurface();
  if (!s) return src;
  SDL_Surface* copy = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!copy) return src;
  SDL_LockSurface(copy);
  for (int y = 0; y < copy->h; ++y) {
    auto* row = static_cast<Uint8*>(copy->pixels) + y * copy->pitch;
    for (int x = 0; x < copy->w; ++x) {
      Uint8* p = row + x * 4;  // R G B A in memory
      // The weights add up to 1000, so the result fits a byte: pure red (255, 0, 0) gives 255 *
      // 299 / 1000 = 76, and white stays 255.
      Uint8 g = static_cast<Uint8>((p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000);
      p[0] = p[1] = p[2] = g;
    }
  }
  SDL_UnlockSurface(copy);
  auto t = Texture2D::createWithSurface(copy, src->getPath().empty() ? std::string() : src->getPath() + "#gray");
  if (!t) return src;
  t->setRepeat(src->isRepeat());
  t->setLinearFilter(src->isLinearFilter());
  return t;
}

// Sprites given a state, with their own texture to go back to.
struct SpriteStates {
  struct Entry {
    std::weak_ptr<Node> sprite;
    ProgramStatePtr state;
    TexturePtr original;
  };
  std::map<const Sprite*, Entry> entries;
};

SpriteStates& spriteStates() {
  static SpriteStates s;
  return s;
}

}  // namespace

const std::shared_ptr<ProgramState>& ProgramState::getGray() {
  static auto s = std::make_shared<ProgramState>(Kind::Gray);
  return s;
}

const std::shared_ptr<ProgramState>& ProgramState::getNormal() {
  static auto s = std::make_shared<ProgramState>(Kind::Normal);
  return s;
}

std::size_t ProgramState::grayCopiesMade() { return grayCache().made; }

TexturePtr ProgramState::textureFor(const TexturePtr& texture) const {
  if (kind_ == Kind::Normal || !texture) return texture;
  auto& c = grayCache();
  auto it = c.copies.find(texture.get());
  // An expired source means a different texture now sits at this address: the old copy is passed
  // over and overwritten below.
  if (it != c.copies.end() && !it->second.first.expired()) return it->second.second;
  TexturePtr g = makeGray(texture);
  c.copies[texture.get()] = {texture, g};
  ++c.made;
  return g;
}

namespace effects {

void setProgramState(Sprite& sprite, const ProgramStatePtr& state) {
  auto& entries = spriteStates().entries;
  // Drop entries of sprites that are gone.
  for (auto it = entries.begin(); it != entries.end();)
    it = it->second.sprite.expired() ? entries.erase(it) : std::next(it);

  auto it = entries.find(&sprite);
  // A sprite already grey shows the copy, so its own texture must come from the entry; taking the
  // current one would lose the way back.
  TexturePtr original = it != entries.end() ? it->second.original : sprite.getTexture();
  if (!original) return;
  TexturePtr drawn = state ? state->textureFor(original) : original;
  if (drawn != sprite.getTexture()) {
    // Swap the texture under the same region, keeping frame geometry.
    if (const auto& frame = sprite.getSpriteFrame()) {
      sprite.setSpriteFrame(SpriteFrame::create(drawn, frame->getRect(), frame->isRotated(), frame->getOffset(),
                                                frame->getOriginalSize()));
    } else {
      Rect rect = sprite.getTextureRect();
      bool rotated = sprite.isTextureRectRotated();
      Size size = sprite.getContentSize();
      sprite.setTexture(drawn);
      sprite.setTextureRect(rect, rotated, size);
    }
  }
  if (!state || state->kind() == ProgramState::Kind::Normal) {
    if (it != entries.end()) entries.erase(it);
  } else {
    entries[&sprite] = {sprite.weak_from_this(), state, original};
  }
}

ProgramStatePtr getProgramState(const Sprite& sprite) {
  auto& entries = spriteStates().entries;
  auto it = entries.find(&sprite);
  // Dead entries are dropped only in setProgramState, so one may still be found here under a
  // reused address.
  if (it == entries.end() || it->second.sprite.expired()) return ProgramState::getNormal();
  return it->second.state;
}

}  // namespace effects
}  // namespace engine
