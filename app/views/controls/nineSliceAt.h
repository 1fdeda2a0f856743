#pragma once
// Nine-slice frames of an exact size. The kit's nine-slice never draws
// smaller than its image, so a plate lower or narrower than its art is
// scaled down to the size asked for (its box then is that size).

#include <string>

#include "engine/Node.h"
#include "engine/Types.h"

// A nine-slice of the image at exactly `size`.
engine::Node::Ptr nineSliceAt(const std::string& image, engine::Size size);
// A framed panel (uifunc::cliplayer9) whose frame is brought to the panel's
// size + 2 when the frame's art is larger than the panel.
engine::Node::Ptr framedPanelAt(const std::string& frame, engine::Size size, const std::string& fill);
