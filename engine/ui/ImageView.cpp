/*
 * Shows one image through a Scale9Sprite child that is kept as large as the view and centred in
 * it. ignoreSize_ decides which way size flows: from the image to the view while it is on, from
 * the caller's size to the image once it is off. Changes of image, size or mode end in
 * layoutRenderer, which brings the child back in line.
 */
#include "engine/ui/ImageView.h"

namespace engine::ui {

ImageView::ImageView() {
  renderer_ = Scale9Sprite::create();
  renderer_->setScale9Enabled(false);
  Node::addChild(renderer_, -1);
}

std::shared_ptr<ImageView> ImageView::create() { return std::make_shared<ImageView>(); }

std::shared_ptr<ImageView> ImageView::create(const std::string& image, TextureResType type) {
  auto v = create();
  v->loadTexture(image, type);
  return v;
}

bool ImageView::loadTexture(const std::string& image, TextureResType type) {
  bool ok = !image.empty() &&
            (type == TextureResType::PLIST ? renderer_->setSpriteFrameName(image) : renderer_->setTexture(image));
  if (!ok) renderer_->clearImage();
  // Goes through the base class because this class's own setContentSize would turn ignoreSize_
  // off. A failed load leaves the view's size as it was.
  if (ignoreSize_ && ok) Widget::setContentSize(renderer_->getOriginalSize());
  layoutRenderer();
  return ok;
}

void ImageView::setScale9Enabled(bool on) {
  scale9_ = on;
  renderer_->setScale9Enabled(on);
  if (on) ignoreSize_ = false;
  layoutRenderer();
}

void ImageView::setCapInsets(const Rect& insets) { renderer_->setCapInsets(insets); }

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
  ignoreSize_ = ignore;
  if (ignore && renderer_->hasImage()) Widget::setContentSize(renderer_->getOriginalSize());
  layoutRenderer();
}

void ImageView::setContentSize(const Size& size) {
  ignoreSize_ = false;
  Widget::setContentSize(size);
  layoutRenderer();
}

void ImageView::layoutRenderer() {
  if (!renderer_) return;
  const Size& s = getContentSize();
  renderer_->setContentSize(s);
  renderer_->setPosition(s.width / 2, s.height / 2);
}

}  // namespace engine::ui
