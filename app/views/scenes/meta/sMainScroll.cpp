/*
 * Turns a kept scroll record into a position that fits the current view and content, or into no
 * value if either coordinate is unusable.
 */
#include "app/views/scenes/meta/sMainScroll.h"

#include <algorithm>
#include <cmath>

namespace sMainScroll {

namespace {
std::optional<float> number(const nlohmann::json& record, const char* field) {
  auto it = record.find(field);
  if (it == record.end() || !it->is_number()) return std::nullopt;
  const double v = it->get<double>();
  // NaN would pass through the clamp unchanged, so it is refused here.
  if (!std::isfinite(v)) return std::nullopt;
  return static_cast<float>(v);
}
float clampAxis(float v, float viewLength, float contentLength) {
  // A view of 800 over content of 2000 allows -1200 to 0, so -1500 becomes -1200. The min keeps
  // the lower bound from exceeding 0 for short content, which std::clamp requires.
  const float lowest = std::min(0.f, viewLength - contentLength);
  return std::clamp(v, lowest, 0.f);
}
}  // namespace

std::optional<engine::Vec2> restore(const nlohmann::json& kept, engine::Size view, engine::Size content) {
  if (!kept.is_object()) return std::nullopt;
  const auto x = number(kept, "x");
  const auto y = number(kept, "y");
  if (!x || !y) return std::nullopt;
  return engine::Vec2(clampAxis(*x, view.width, content.width), clampAxis(*y, view.height, content.height));
}

}  // namespace sMainScroll
