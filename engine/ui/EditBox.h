#pragma once

#include <memory>
#include <string>

#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/TextField.h"

namespace engine::ui {

// A text field over a nine-slice background of a given size.
class EditBox : public TextField {
 public:
  static std::shared_ptr<EditBox> create(const Size& size, const std::string& background, const std::string& font = "",
                                         float fontSize = 24);
  Scale9Sprite* getBackground() const { return background_.get(); }

 private:
  Scale9SpritePtr background_;
};

}  // namespace engine::ui
