#pragma once
// Missing art in a layout: the kit's labelled square (qv::ui, the one place
// that draws it) at the size the layout gives the node, the image's name on it.

#include <string>

#include "engine/Node.h"

namespace layouts {

// Gives the kit's square (as newSprite makes it) the size, its name kept in
// the middle, or along the bottom edge where a button's caption takes the middle.
void fitMissingArt(engine::Node& square, engine::Size size, bool nameAtBottom);

// Adds the square at the view's own size to an image view or button whose
// image is missing, named qv::ui::kMissingFaceName, under the view's faces.
void coverMissingArt(engine::Node& view, const std::string& image, bool nameAtBottom);

}  // namespace layouts
