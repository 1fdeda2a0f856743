/*
 * Checks a swipe's raw direction and speed, giving an empty result when there is nothing to act
 * on.
 */
#include "app/model/boards/swipeMoveStart.h"

#include <string>

#include "app/utilities/qvLog.h"

namespace swipe {

std::optional<char> direction(std::string_view text, const char* model) {
  // The size test must come first, as an empty text has no text[0].
  if (text.size() != 1 || std::string_view("udlr").find(text[0]) == std::string_view::npos) {
    qv::log::warn(std::string(model) + "::move - unknown direction", std::string(text));
    return std::nullopt;
  }
  return text[0];
}

TileEventRef speedPayload(std::optional<double> speed) {
  if (!speed || *speed <= 0) return TileEventRef();
  auto p = TileEventRef::make();
  p->speed = *speed;
  return p;
}

}  // namespace swipe
