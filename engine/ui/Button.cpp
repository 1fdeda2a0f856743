/*
 * Stacks three face sprites and an optional title inside a widget and shows one face at a time.
 * The press-state handlers switch visibility and scale, while loading an image or changing the
 * size runs layoutFaces, which fits all faces to the button and refreshes the look. The title is a
 * separate child, rebuilt from stored values whenever one of them changes.
 */
#include "engine/ui/Button.h"

#include "engine/ui/RichText.h"

namespace engine::ui {

Button::Button() {
  normal_ = Scale9Sprite::create();
  pressed_ = Scale9Sprite::create();
  disabled_ = Scale9Sprite::create();
  for (auto* f : {normal_.get(), pressed_.get(), disabled_.get()}) f->setScale9Enabled(false);
  // The faces sit at z-order -2, below the title at 1 and below children added at the default
  // order.
  Node::addChild(normal_, -2);
  Node::addChild(pressed_, -2);
  Node::addChild(disabled_, -2);
  setTouchEnabled(true);
  updateLook();
}

std::shared_ptr<Button> Button::create() { return std::make_shared<Button>(); }

std::shared_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled, TextureResType type) {
  auto b = create();
  b->loadTextures(normal, pressed, disabled, type);
  return b;
}

bool Button::load(Scale9Sprite& face, const std::string& name, TextureResType type) {
  bool ok = !name.empty() && (type == TextureResType::PLIST ? face.setSpriteFrameName(name) : face.setTexture(name));
  // An empty name or a failed load drops the earlier image. hasImage then reports false, and the
  // state handlers fall back to the normal face.
  if (!ok) face.clearImage();
  return ok;
}

void Button::loadTextures(const std::string& n, const std::string& p, const std::string& d, TextureResType type) {
  loadTextureNormal(n, type);
  loadTexturePressed(p, type);
  loadTextureDisabled(d, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
  load(*normal_, name, type);
  // Calls the base class on purpose: the override in this class would set sizeSet_, and later
  // normal images could no longer resize the button. Once a caller has set a size, this step is
  // skipped.
  if (!sizeSet_ && normal_->hasImage()) Widget::setContentSize(normal_->getOriginalSize());
  layoutFaces();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
  load(*pressed_, name, type);
  layoutFaces();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
  load(*disabled_, name, type);
  layoutFaces();
}

void Button::setScale9Enabled(bool on) {
  scale9_ = on;
  for (auto* f : {normal_.get(), pressed_.get(), disabled_.get()}) f->setScale9Enabled(on);
  layoutFaces();
}

void Button::setCapInsets(const Rect& insets) {
  for (auto* f : {normal_.get(), pressed_.get(), disabled_.get()}) f->setCapInsets(insets);
}

void Button::setContentSize(const Size& size) {
  sizeSet_ = true;
  Widget::setContentSize(size);
  layoutFaces();
}

void Button::setFlippedY(bool f) {
  for (auto* face : {normal_.get(), pressed_.get(), disabled_.get()}) face->setFlippedY(f);
}

void Button::layoutFaces() {
  // Layout needs the faces, so a call made before they exist does nothing.
  if (!normal_) return;
  const Size& s = getContentSize();
  for (auto* f : {normal_.get(), pressed_.get(), disabled_.get()}) {
    // Stretched to the button's size (nine-slice or whole), centred.
    f->setContentSize(s);
    f->setPosition(s.width / 2, s.height / 2);
  }
  if (title_) title_->setPosition(s.width / 2, s.height / 2);
  updateLook();
}

// Looks at the visibility flags set by the state handlers and falls back to the normal face if
// none is visible, so the result is not null once the button is built.
Scale9Sprite* Button::getVisibleRenderer() const {
  for (auto* f : {normal_.get(), pressed_.get(), disabled_.get()})
    if (f->isVisible()) return f;
  return normal_.get();
}

void Button::onPressStateChangedToNormal() {
  // Scales go back to 1 here because the pressed state may have enlarged either face and the
  // title.
  normal_->setVisible(true);
  pressed_->setVisible(false);
  disabled_->setVisible(false);
  normal_->setScale(1.f);
  pressed_->setScale(1.f);
  if (title_) title_->setScale(1.f);
}

void Button::onPressStateChangedToPressed() {
  bool hasPressed = pressed_->hasImage();
  normal_->setVisible(!hasPressed);
  pressed_->setVisible(hasPressed);
  disabled_->setVisible(false);
  // With the zoom on, the face shown and the title grow to 1 + 0.1 = 1.1 times their size. Without
  // a pressed image it is the normal face that grows.
  float zoom = zoomOnPress_ ? 1.f + kZoomScale : 1.f;
  (hasPressed ? pressed_ : normal_)->setScale(zoom);
  if (title_) title_->setScale(zoom);
}

void Button::onPressStateChangedToDisabled() {
  bool hasDisabled = disabled_->hasImage();
  normal_->setVisible(!hasDisabled);
  pressed_->setVisible(false);
  disabled_->setVisible(hasDisabled);
  normal_->setScale(1.f);
}

void Button::setTitleText(const std::string& text) {
  titleText_ = text;
  rebuildTitle();
}
void Button::setTitleFontName(const std::string& font) {
  titleFont_ = font;
  rebuildTitle();
}
void Button::setTitleFontSize(float size) {
  titleSize_ = size;
  rebuildTitle();
}
void Button::setTitleColor(const Color3B& color) {
  titleColor_ = color;
  rebuildTitle();
}

void Button::rebuildTitle() {
  // The old label is detached before the pointer is released, otherwise the parent would go on
  // showing it. Empty text ends here with no title at all. As text, font, size and colour are all
  // stored, their setters can be called in any order.
  if (title_) {
    title_->removeFromParent();
    title_.reset();
  }
  if (titleText_.empty()) return;
  title_ = RichText::createPlain(titleText_, titleFont_, titleSize_, titleColor_);
  const Size& s = getContentSize();
  title_->setPosition(s.width / 2, s.height / 2);
  Node::addChild(title_, 1);
}

}  // namespace engine::ui
