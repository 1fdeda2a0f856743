#pragma once
// The root of a screen's layout (the palace maps, the loading backdrop), or,
// when the package lacks the layout or it cannot be built, the labelled
// square of the layout's design size, with an error in the log: the screen
// then still shows what is missing instead of a blank or a stop.

#include <string>

#include "engine/Node.h"
#include "engine/Types.h"

namespace sMainMap {

engine::Node::Ptr rootOrSquare(const std::string& layout, engine::Size designSize);

}  // namespace sMainMap
