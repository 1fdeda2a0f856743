#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/draw/ColorEffect.h"

namespace engine::ui {

// An image drawn in nine slices: the corners keep their pixel size, the edges
// stretch along one axis and the centre (the cap rectangle, in image pixels;
// by default the centre pixel) along both. With nine-slice off the whole
// image stretches over the content size.
class Scale9Sprite : public Node {
 public:
  Scale9Sprite();
  // nullptr when the file or frame does not exist (logged).
  static std::shared_ptr<Scale9Sprite> create(const std::string& file, const Rect& capInsets = Rect());
  static std::shared_ptr<Scale9Sprite> createWithSpriteFrameName(const std::string& name,
                                                                 const Rect& capInsets = Rect());
  static std::shared_ptr<Scale9Sprite> createWithSpriteFrame(SpriteFramePtr frame, const Rect& capInsets = Rect());
  static std::shared_ptr<Scale9Sprite> create();

  // Replace the image; the content size stays unless it was empty.
  bool setTexture(const std::string& file);
  bool setSpriteFrameName(const std::string& name);
  void setSpriteFrame(SpriteFramePtr frame);
  void setTexture(TexturePtr texture);
  void clearImage();
  bool hasImage() const { return texture_ != nullptr; }

  // The size the sprite is drawn at; never below the image's own size.
  void setPreferredSize(const Size& size);
  Size getPreferredSize() const { return getContentSize(); }
  Size getOriginalSize() const { return rect_.size; }

  void setCapInsets(const Rect& insets);
  const Rect& getCapInsets() const { return capInsets_; }
  void setScale9Enabled(bool on) { scale9_ = on; }
  bool isScale9Enabled() const { return scale9_; }
  void setFlippedX(bool f) { flipX_ = f; }
  void setFlippedY(bool f) { flipY_ = f; }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }
  void setBlendFunc(BlendFunc b) { blend_ = b; }

  // Grey or normal look (shared program states).
  void setProgramState(const ProgramStatePtr& state) { state_ = state; }
  const ProgramStatePtr& getProgramState() const { return state_; }

  const TexturePtr& getTexture() const { return texture_; }
  const Rect& getTextureRect() const { return rect_; }

  void draw(Renderer& renderer, const AffineTransform& transform) override;

 private:
  TexturePtr texture_;
  Rect rect_;  // region of the texture (pixels, y down)
  bool rotated_ = false;
  Rect capInsets_;
  bool scale9_ = true;
  bool flipX_ = false, flipY_ = false;
  BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  ProgramStatePtr state_;
};

using Scale9SpritePtr = std::shared_ptr<Scale9Sprite>;

}  // namespace engine::ui
