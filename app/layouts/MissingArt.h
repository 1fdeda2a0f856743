#pragma once
// Missing art on a layout's image views and buttons: the kit's labelled
// square (qv::ui, the one place that draws it) at the view's own size, the
// image's name on it, laid under the view's faces.

#include <string>

#include "engine/Node.h"

namespace layouts {

// Adds the square to the view, named qv::ui::kMissingFaceName; the name
// stands along the bottom edge where a button's caption takes the middle.
void coverMissingArt(engine::Node& view, const std::string& image, bool nameAtBottom);

}  // namespace layouts
