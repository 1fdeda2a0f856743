#include "app/views/scenes/sMainMap.h"

#include <exception>

#include "app/utilities/qvLog.h"
#include "app/utilities/qvui.h"
#include "engine/LayerColor.h"
#include "engine/ui/LayoutComponent.h"

namespace sMainMap {

namespace {
// A sprite whose frame is missing stands as the kit's 100 x 100 square; on a
// map it takes the size the layout records for it, so the map reads as drawn.
void fitMissingSprites(engine::Node& node) {
  for (const auto& child : node.getChildren()) fitMissingSprites(*child);
  auto* label = node.getChildByName("__missing_image");
  auto* record = engine::ui::LayoutComponent::getLayoutComponent(node);
  if (!label || !record || !dynamic_cast<engine::LayerColor*>(&node)) return;
  if (record->size.width <= 0 || record->size.height <= 0) return;
  node.setContentSize(record->size);
  label->setPosition(record->size.width / 2, record->size.height / 2);
}
}  // namespace

engine::Node::Ptr rootOrSquare(const std::string& layout, engine::Size designSize) {
  try {
    if (auto built = qv::ui::createLayout(layout); built && built->root) {
      fitMissingSprites(*built->root);
      return built->root;
    }
    qv::log::error("layout missing, its square shown", layout);
  } catch (const std::exception& e) {
    qv::log::error("layout cannot be built, its square shown", layout, e.what());
  }
  auto square = qv::ui::newScale9Sprite(layout, designSize);
  square->setName("Layer");
  return square;
}

}  // namespace sMainMap
