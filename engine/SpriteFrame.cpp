/*
 * Builds frames through one full create; the short form passes an unrotated, untrimmed region with
 * no offset, and a null texture gives nullptr, so frames made here start with a texture.
 */
#include "engine/SpriteFrame.h"

namespace engine {

std::shared_ptr<SpriteFrame> SpriteFrame::create(TexturePtr texture, const Rect& rect) {
  return create(std::move(texture), rect, false, {}, rect.size);
}

std::shared_ptr<SpriteFrame> SpriteFrame::create(TexturePtr texture, const Rect& rect, bool rotated, Vec2 offset,
                                                 Size originalSize) {
  if (!texture) return nullptr;
  auto f = std::make_shared<SpriteFrame>();
  f->texture_ = std::move(texture);
  f->rect_ = rect;
  f->rotated_ = rotated;
  f->offset_ = offset;
  f->originalSize_ = originalSize;
  return f;
}

}  // namespace engine
