/*
 * Holds a sprite's texture, region and placement, and draws them. The create functions that take
 * an image or a frame return nullptr when there is none. Texture, frame and region changes all end
 * in the three-argument setTextureRect, which sets the region and content size and marks the graph
 * changed. draw turns this state into one quad, or into a grid of quads when a repeating texture
 * has to cover more than its own image.
 */
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<Sprite> Sprite::create() { return std::make_shared<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
  TexturePtr t = TextureCache::getInstance()->addImage(file);
  if (!t) return nullptr;
  return createWithTexture(std::move(t));
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
  TexturePtr t = TextureCache::getInstance()->addImage(file);
  if (!t) return nullptr;
  return createWithTexture(std::move(t), rect);
}

std::shared_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture) {
  if (!texture) return nullptr;
  auto s = create();
  s->setTexture(std::move(texture));
  return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture, const Rect& rect, bool rotated) {
  if (!texture) return nullptr;
  auto s = create();
  // Sets the member directly, because setTexture would first select the whole image.
  s->texture_ = std::move(texture);
  s->setTextureRect(rect, rotated, rect.size);
  return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(SpriteFramePtr frame) {
  if (!frame) return nullptr;
  auto s = create();
  s->setSpriteFrame(std::move(frame));
  return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
  SpriteFramePtr f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!f) {
    log::warn("sprite frame not found: " + name);
    return nullptr;
  }
  return createWithSpriteFrame(std::move(f));
}

void Sprite::setTexture(TexturePtr texture) {
  texture_ = std::move(texture);
  // A sprite given a plain texture no longer reports a frame. A null texture leaves an empty rect,
  // which draw skips.
  frame_.reset();
  Size s = texture_ ? texture_->getContentSize() : Size();
  setTextureRect({0, 0, s.width, s.height}, false, s);
}

bool Sprite::setTexture(const std::string& file) {
  TexturePtr t = TextureCache::getInstance()->addImage(file);
  if (!t) return false;
  setTexture(std::move(t));
  return true;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  rect_ = rect;
  rotated_ = rotated;
  // Clears the offset of an earlier trimmed frame. A caller that needs an offset must therefore
  // set it after this call, as setSpriteFrame does.
  offsetPosition_ = {0, 0};
  setContentSize(untrimmedSize);
  markGraphChanged();
}

void Sprite::setSpriteFrame(SpriteFramePtr frame) {
  // A null frame leaves the current picture in place, unlike setTexture with a null texture, which
  // empties the sprite.
  if (!frame) return;
  texture_ = frame->getTexture();
  frame_ = frame;
  setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
  const Size orig = frame->getOriginalSize();
  const Rect& r = frame->getRect();
  // Turns the centre-to-centre offset into the region's bottom-left corner. An original of 100x80
  // trimmed to 60x40 with offset (5, -10) gives x = 20 + 5 = 25 and y = 20 - 10 = 10.
  offsetPosition_ = {(orig.width - r.size.width) / 2 + frame->getOffset().x,
                     (orig.height - r.size.height) / 2 + frame->getOffset().y};
}

bool Sprite::setSpriteFrame(const std::string& name) {
  SpriteFramePtr f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!f) {
    log::warn("sprite frame not found: " + name);
    return false;
  }
  setSpriteFrame(std::move(f));
  return true;
}

void Sprite::setFlippedX(bool flip) {
  if (flip == flipX_) return;
  flipX_ = flip;
  markGraphChanged();
}

void Sprite::setFlippedY(bool flip) {
  if (flip == flipY_) return;
  flipY_ = flip;
  markGraphChanged();
}

void Sprite::draw(Renderer& renderer, const AffineTransform& t) {
  if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
  const Color3B& c = getDisplayedColor();
  const Color4B color{c, getDisplayedOpacity()};
  const float tw = static_cast<float>(texture_->getPixelsWide());
  const float th = static_cast<float>(texture_->getPixelsHigh());
  const bool tiles = texture_->isRepeat() && !rotated_ &&
                     (rect_.size.width > tw || rect_.size.height > th || rect_.origin.x < 0 || rect_.origin.y < 0);
  if (!tiles) {
    Rect quad{offsetPosition_, rect_.size};
    renderer.drawTexture(*texture_, rect_, rotated_, t, quad, color, blend_, flipX_, flipY_);
    return;
  }
  // Repeat: cover the rect with whole or cut copies of the image. Texture y
  // runs down while node y runs up.
  const float w = rect_.size.width, h = rect_.size.height;
  // fmod keeps the sign of its first argument, so a negative origin needs one image height added:
  // -10 in a 64-pixel image starts at row 54.
  float ty = std::fmod(rect_.origin.y, th);
  if (ty < 0) ty += th;
  for (float yDown = 0; yDown < h;) {
    // Each row ends at the image's edge or the rect's, whichever comes first. Starting at row 54
    // of 64 with h = 100, the rows are 10, 64 and 26 high.
    float rowH = std::min(th - ty, h - yDown);
    float tx = std::fmod(rect_.origin.x, tw);
    if (tx < 0) tx += tw;
    for (float x = 0; x < w;) {
      float colW = std::min(tw - tx, w - x);
      // Flipping mirrors the place of each piece as well as its pixels. With w = 100, a first
      // piece 10 wide moves from x = 0 to x = 90.
      float qx = flipX_ ? w - x - colW : x;
      float qy = flipY_ ? yDown : h - yDown - rowH;
      renderer.drawTexture(*texture_, {tx, ty, colW, rowH}, false, t, {qx, qy, colW, rowH}, color, blend_, flipX_,
                           flipY_);
      x += colW;
      // Only the first piece of a row starts inside the image; later ones start at its left edge.
      tx = 0;
    }
    yDown += rowH;
    ty = 0;
  }
}

}  // namespace engine
