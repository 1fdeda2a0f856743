#include "app/views/controls/nineSliceAt.h"

#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"

namespace {
void fitTo(engine::Node* node, engine::Size size) {
  const engine::Size own = node->getContentSize();
  if (own.width > 0 && own.height > 0) node->setScale(size.width / own.width, size.height / own.height);
}
}  // namespace

engine::Node::Ptr nineSliceAt(const std::string& image, engine::Size size) {
  auto sprite = qv::ui::newScale9Sprite(image, size);
  fitTo(sprite.get(), size);
  // Children placed on the plate keep their own size: the plate is a holder
  // of the asked size with the scaled frame under its content.
  auto holder = qv::ui::newLayer(size);
  sprite->setName("frame");
  qv::ui::addToCenter(sprite, holder.get());
  return holder;
}

engine::Node::Ptr framedPanelAt(const std::string& frame, engine::Size size, const std::string& fill) {
  auto panel = uifunc::cliplayer9(frame, size, fill);
  if (auto* border = panel->getChildByName("frame")) fitTo(border, {size.width + 2, size.height + 2});
  return panel;
}
