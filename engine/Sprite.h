#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace engine {

// An image on screen: a texture region drawn over the content size, tinted by
// the displayed colour and opacity. The create functions return nullptr when
// the image or frame does not exist (logged); the caller decides what to show
// instead.
class Sprite : public Node {
 public:
  Sprite();
  // An empty sprite (draws nothing until it gets a texture or frame).
  static std::shared_ptr<Sprite> create();
  static std::shared_ptr<Sprite> create(const std::string& file);
  static std::shared_ptr<Sprite> create(const std::string& file, const Rect& rect);
  static std::shared_ptr<Sprite> createWithTexture(TexturePtr texture);
  static std::shared_ptr<Sprite> createWithTexture(TexturePtr texture, const Rect& rect, bool rotated = false);
  static std::shared_ptr<Sprite> createWithSpriteFrame(SpriteFramePtr frame);
  static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);

  // The whole texture becomes the texture rect.
  void setTexture(TexturePtr texture);
  // False (sprite unchanged) when the file does not load.
  bool setTexture(const std::string& file);
  const TexturePtr& getTexture() const { return texture_; }

  // The region drawn (pixels, y down); the content size becomes its size.
  // With a repeating texture a rect larger than the image tiles it.
  void setTextureRect(const Rect& rect);
  void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  const Rect& getTextureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rotated_; }

  void setSpriteFrame(SpriteFramePtr frame);
  // False when the cache has no frame of that name.
  bool setSpriteFrame(const std::string& name);
  const SpriteFramePtr& getSpriteFrame() const { return frame_; }
  bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }

  void setFlippedX(bool flip);
  void setFlippedY(bool flip);
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }

  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc getBlendFunc() const { return blend_; }

  void draw(Renderer& renderer, const AffineTransform& transform) override;

 private:
  TexturePtr texture_;
  SpriteFramePtr frame_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offsetPosition_;  // where the trimmed rect sits in the content box
  bool flipX_ = false, flipY_ = false;
  BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
