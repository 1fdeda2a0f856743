#pragma once

#include <memory>

#include "engine/Texture2D.h"
#include "engine/Types.h"

namespace engine {

// A region of a texture: rect (pixels, y down), whether the region holds the
// image turned a quarter clockwise, the offset of the trimmed region's centre
// from the original image's centre (y up), and the original image size.
class SpriteFrame {
 public:
  static std::shared_ptr<SpriteFrame> create(TexturePtr texture, const Rect& rect);
  static std::shared_ptr<SpriteFrame> create(TexturePtr texture, const Rect& rect, bool rotated, Vec2 offset,
                                             Size originalSize);

  const TexturePtr& getTexture() const { return texture_; }
  const Rect& getRect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  Vec2 getOffset() const { return offset_; }
  Size getOriginalSize() const { return originalSize_; }

 private:
  TexturePtr texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
};

using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

}  // namespace engine
