#pragma once
// Where the palace map stands in its scroll view: the position of the view's
// content container, kept under a style's memory key as the record {x, y}.
//
// restore() reads a kept record for a view of `view` size over content of
// `content` size. No record, or one that is not two finite numbers, gives no
// value (the map then shows its top end). A record outside the scroll range
// (kept by an older build, a larger screen, or a guide that moved the map past
// its end) is clamped into it: y between view.height - content.height and 0,
// x between view.width - content.width and 0 (0 when the content is no wider
// than the view).

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Types.h"

namespace sMainScroll {

std::optional<engine::Vec2> restore(const nlohmann::json& kept, engine::Size view, engine::Size content);

}  // namespace sMainScroll
