#pragma once

#include <memory>
#include <string>

#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class TextureResType { LOCAL, PLIST };

// An image widget: a file or a sprite frame, optionally nine-slice with cap
// insets (the centre pixel by default). Until a size is set it takes the
// image's size; once set it keeps that size whatever image it shows.
class ImageView : public Widget {
 public:
  ImageView();
  static std::shared_ptr<ImageView> create();
  // nullptr-free: a missing image leaves the view empty (logged).
  static std::shared_ptr<ImageView> create(const std::string& image, TextureResType type = TextureResType::LOCAL);

  bool loadTexture(const std::string& image, TextureResType type = TextureResType::LOCAL);
  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return scale9_; }
  void setCapInsets(const Rect& insets);
  // With ignore on (the default), the view's size follows its image.
  void ignoreContentAdaptWithSize(bool ignore);
  void setContentSize(const Size& size) override;
  void setFlippedX(bool f) { renderer_->setFlippedX(f); }
  void setFlippedY(bool f) { renderer_->setFlippedY(f); }
  Scale9Sprite* getVirtualRenderer() const { return renderer_.get(); }

 private:
  void layoutRenderer();
  Scale9SpritePtr renderer_;
  bool scale9_ = false;
  bool ignoreSize_ = true;
};

}  // namespace engine::ui
