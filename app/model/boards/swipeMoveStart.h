#pragma once
// The start that every swipe model's move shares: reading the direction and
// the payload of the swipe's speed.
#include <optional>
#include <string_view>

#include "app/model/boards/TileEvent.h"

namespace swipe {

// 'u', 'd', 'l' or 'r' for the texts "u", "d", "l", "r"; anything else is
// logged under the model's name ("<model>::move - unknown direction") and
// gives nothing.
std::optional<char> direction(std::string_view text, const char* model);

// The payload of "swipespeed" for a swipe given with a speed above 0; null
// when the swipe has no speed (then no event is sent).
TileEventRef speedPayload(std::optional<double> speed);

}  // namespace swipe
