/*
 * Builds a text field with an optional nine-slice image centred behind it. A missing image leaves
 * the field usable without one, and the font and size are stored before refresh so that it sees
 * them.
 */
#include "engine/ui/EditBox.h"

namespace engine::ui {

std::shared_ptr<EditBox> EditBox::create(const Size& size, const std::string& background, const std::string& font,
                                         float fontSize) {
  auto e = std::make_shared<EditBox>();
  e->setContentSize(size);
  if (!background.empty()) {
    e->background_ = Scale9Sprite::create(background);
    if (e->background_) {
      e->background_->setContentSize(size);
      e->background_->setPosition(size.width / 2, size.height / 2);
      e->addChild(e->background_, -1);
    }
  }
  e->font_ = font;
  e->size_ = fontSize;
  e->refresh();
  return e;
}

}  // namespace engine::ui
