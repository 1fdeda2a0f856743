#include "app/layouts/MissingArt.h"

#include <algorithm>

#include "app/configs/kvq.h"
#include "app/views/kit/qvui.h"
#include "engine/Sprite.h"

namespace layouts {

void fitMissingArt(engine::Node& square, engine::Size size, bool nameAtBottom) {
  square.setContentSize(size);
  if (auto* label = square.getChildByName("__missing_image")) {
    label->setAnchorPoint(nameAtBottom ? kvq::AP_BC : kvq::AP_CC);
    label->setPosition(size.width / 2, nameAtBottom ? 4.f : size.height / 2);
  }
}

void coverMissingArt(engine::Node& view, const std::string& image, bool nameAtBottom) {
  const engine::Size size = view.getContentSize();
  auto square = qv::ui::newSpriteFill(image, std::max(size.width, 1.f), std::max(size.height, 1.f));
  if (!square || dynamic_cast<engine::Sprite*>(square.get())) return;  // the art turned up after all
  fitMissingArt(*square, size, nameAtBottom);
  square->setName(qv::ui::kMissingFaceName);
  // A mirrored view turns its square over; the name still reads forwards,
  // and stands at the bottom as the view is seen.
  if (auto* label = square->getChildByName("__missing_image")) {
    const bool turnedY = view.getScaleY() < 0;
    label->setScale(view.getScaleX() < 0 ? -1.f : 1.f, turnedY ? -1.f : 1.f);
    if (turnedY && nameAtBottom) label->setPositionY(size.height - 4.f);
  }
  qv::ui::addToCenter(square, &view);
  square->setLocalZOrder(-3);  // under the faces and what rides on them
}

}  // namespace layouts
