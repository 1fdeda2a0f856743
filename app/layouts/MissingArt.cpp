#include "app/layouts/MissingArt.h"

#include <algorithm>

#include "app/configs/kvq.h"
#include "app/utilities/qvui.h"
#include "engine/Sprite.h"

namespace layouts {

void coverMissingArt(engine::Node& view, const std::string& image, bool nameAtBottom) {
  const engine::Size size = view.getContentSize();
  // The kit makes the square at no less than 100 x 100; here it takes the
  // view's size, with the name kept where it belongs.
  auto square = qv::ui::newSpriteFill(image, std::max(size.width, 1.f), std::max(size.height, 1.f));
  if (!square || dynamic_cast<engine::Sprite*>(square.get())) return;  // the art turned up after all
  square->setContentSize(size);
  square->setName(qv::ui::kMissingFaceName);
  if (auto* label = square->getChildByName("__missing_image")) {
    label->setAnchorPoint(nameAtBottom ? kvq::AP_BC : kvq::AP_CC);
    label->setPosition(size.width / 2, nameAtBottom ? 4.f : size.height / 2);
    // A mirrored view turns its square over; the name still reads forwards.
    label->setScale(view.getScaleX() < 0 ? -1.f : 1.f, view.getScaleY() < 0 ? -1.f : 1.f);
  }
  qv::ui::addToCenter(square, &view);
  square->setLocalZOrder(-3);  // under the faces and what rides on them
}

}  // namespace layouts
