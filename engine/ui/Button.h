#pragma once

#include <memory>
#include <string>

#include "engine/ui/ImageView.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class RichText;

// A button with a normal, a pressed and a disabled face, each an image file
// or a sprite frame; an empty name shows nothing for that face. The pressed
// face shows while a touch is on the button (the normal one, zoomed, when it
// has no pressed image and the pressed zoom is on); the disabled face shows
// when the button is not bright. With nine-slice on the faces stretch to the
// content size; otherwise the button takes the normal image's size.
class Button : public Widget {
 public:
  static constexpr float kZoomScale = 0.1f;

  Button();
  static std::shared_ptr<Button> create();
  static std::shared_ptr<Button> create(const std::string& normal, const std::string& pressed = "",
                                        const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);

  void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                    TextureResType type = TextureResType::LOCAL);
  void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return scale9_; }
  void setCapInsets(const Rect& insets);
  void setContentSize(const Size& size) override;

  void setPressedActionEnabled(bool on) { zoomOnPress_ = on; }
  bool isPressedActionEnabled() const { return zoomOnPress_; }
  void setFlippedY(bool f);

  // Title text centred on the button.
  void setTitleText(const std::string& text);
  std::string getTitleText() const { return titleText_; }
  void setTitleFontName(const std::string& font);
  void setTitleFontSize(float size);
  void setTitleColor(const Color3B& color);

  // The faces; content can be moved between them (a label riding the face).
  Scale9Sprite* getRendererNormal() const { return normal_.get(); }
  Scale9Sprite* getRendererClicked() const { return pressed_.get(); }
  Scale9Sprite* getRendererDisabled() const { return disabled_.get(); }
  // Which face is showing.
  Scale9Sprite* getVisibleRenderer() const;

 protected:
  void onPressStateChangedToNormal() override;
  void onPressStateChangedToPressed() override;
  void onPressStateChangedToDisabled() override;

 private:
  bool load(Scale9Sprite& face, const std::string& name, TextureResType type);
  void layoutFaces();
  void rebuildTitle();

  Scale9SpritePtr normal_, pressed_, disabled_;
  std::shared_ptr<RichText> title_;
  std::string titleText_, titleFont_;
  float titleSize_ = 14;
  Color3B titleColor_ = Color3B::WHITE;
  bool scale9_ = false;
  bool zoomOnPress_ = false;
  bool sizeSet_ = false;
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace engine::ui
