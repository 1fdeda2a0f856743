/*
 * Builds a layout and returns its root, falling back to a placeholder when that fails, so callers
 * get a node either way.
 */
#include "app/views/scenes/meta/sMainMap.h"

#include <exception>

#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"

namespace sMainMap {

engine::Node::Ptr rootOrSquare(const std::string& layout, engine::Size designSize) {
  try {
    // A null result and a result without a root both fall through to the same log line and
    // placeholder as an exception would reach.
    if (auto built = qv::ui::createLayout(layout); built && built->root) return built->root;
    qv::log::error("layout missing, its square shown", layout);
  } catch (const std::exception& e) {
    qv::log::error("layout cannot be built, its square shown", layout, e.what());
  }
  auto square = qv::ui::newScale9Sprite(layout, designSize);
  square->setName("Layer");
  return square;
}

}  // namespace sMainMap
