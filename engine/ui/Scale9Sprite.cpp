/*
 * Draws a texture, or a sprite frame's part of one, over the node's content box, either whole or
 * as nine pieces. The setters record the texture, the image's rectangle in it, whether it is
 * stored rotated, and the cap insets. draw works out the pieces afresh each time, so image and
 * insets can be set in either order. An image also gives the node its size if it has none yet.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/ui/NineSlice.h"

namespace engine::ui {

Scale9Sprite::Scale9Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

std::shared_ptr<Scale9Sprite> Scale9Sprite::create() { return std::make_shared<Scale9Sprite>(); }

std::shared_ptr<Scale9Sprite> Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
  auto s = create();
  if (!s->setTexture(file)) return nullptr;
  s->setCapInsets(capInsets);
  return s;
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
  auto s = create();
  if (!s->setSpriteFrameName(name)) return nullptr;
  s->setCapInsets(capInsets);
  return s;
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(SpriteFramePtr frame, const Rect& capInsets) {
  if (!frame) return nullptr;
  auto s = create();
  s->setSpriteFrame(std::move(frame));
  s->setCapInsets(capInsets);
  return s;
}

bool Scale9Sprite::setTexture(const std::string& file) {
  TexturePtr t = TextureCache::getInstance()->addImage(file);
  if (!t) {
    log::warn("Scale9Sprite: image not found: " + file);
    return false;
  }
  setTexture(std::move(t));
  return true;
}

void Scale9Sprite::setTexture(TexturePtr texture) {
  texture_ = std::move(texture);
  rotated_ = false;
  rect_ = texture_ ? Rect(Vec2(), texture_->getContentSize()) : Rect();
  // A size already set is kept, so a later image is stretched into the same box.
  if (getContentSize() == Size()) setContentSize(rect_.size);
}

bool Scale9Sprite::setSpriteFrameName(const std::string& name) {
  SpriteFramePtr f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!f) {
    log::warn("Scale9Sprite: sprite frame not found: " + name);
    return false;
  }
  setSpriteFrame(std::move(f));
  return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFramePtr frame) {
  if (!frame) return;
  texture_ = frame->getTexture();
  rect_ = frame->getRect();
  rotated_ = frame->isRotated();
  // A region packed as 20 x 60 is kept as 60 x 20; draw swaps it back to address the texture.
  if (rotated_) rect_.size = Size(rect_.size.height, rect_.size.width);  // the image's own size
  if (getContentSize() == Size()) setContentSize(rect_.size);
}

void Scale9Sprite::clearImage() {
  // The content size stays as it was; draw shows nothing while there is no texture.
  texture_.reset();
  rect_ = Rect();
}

void Scale9Sprite::setPreferredSize(const Size& size) {
  // The current image's size is the lower bound, so the image has to be set first. With a 50 x 50
  // image, asking for 200 x 20 gives 200 x 50.
  setContentSize(Size(std::max(size.width, rect_.size.width), std::max(size.height, rect_.size.height)));
}

void Scale9Sprite::setCapInsets(const Rect& insets) { capInsets_ = insets; }

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
  if (!texture_) return;
  const Size& size = getContentSize();
  if (size.width <= 0 || size.height <= 0) return;
  // The source rectangles still come from rect_, so a texture supplied by the state must be laid
  // out like texture_.
  TexturePtr tex = state_ ? state_->textureFor(texture_) : texture_;
  Color4B color(getDisplayedColor(), getDisplayedOpacity());
  if (color.a == 0) return;
  AffineTransform t = transform;
  if (flipX_ || flipY_) {
    // Mirror inside the content box.
    AffineTransform m{flipX_ ? -1.f : 1.f,       0, 0, flipY_ ? -1.f : 1.f, flipX_ ? size.width : 0.f,
                      flipY_ ? size.height : 0.f};
    // m maps x to width - x: in a box 100 wide, 10 becomes 90. Without the shift by the full size
    // the mirrored image would land beside the box.
    t = transform * m;
  }
  // A rotated frame is drawn whole even with scale9_ on, since the nine pieces are computed for an
  // upright image.
  if (!scale9_ || rotated_) {
    renderer.drawTexture(*tex, rotated_ ? Rect(rect_.origin, Size(rect_.size.height, rect_.size.width)) : rect_,
                         rotated_, t, Rect(Vec2(), size), color, blend_);
    return;
  }
  // Insets without an area select the centre pixel.
  Rect cap = capInsets_.size.width > 0 && capInsets_.size.height > 0 ? capInsets_ : nineslice::defaultCap(rect_.size);
  auto pieces = nineslice::layout(rect_.size, cap, size);
  for (const auto& p : pieces) {
    if (p.dst.size.width <= 0 || p.dst.size.height <= 0 || p.src.size.width <= 0 || p.src.size.height <= 0) continue;
    // Pieces are relative to the image, so the frame's origin is added to find them in the
    // texture: with the frame at (200, 40), a piece at (10, 0) is read from (210, 40).
    Rect src(rect_.origin.x + p.src.origin.x, rect_.origin.y + p.src.origin.y, p.src.size.width, p.src.size.height);
    renderer.drawTexture(*tex, src, false, t, p.dst, color, blend_);
  }
}

}  // namespace engine::ui
