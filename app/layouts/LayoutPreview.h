#pragma once
// A scene that shows one layout alone, for developers (palace --layout NAME):
// the root centred on a plain paper-coloured screen, scaled down to fit when
// the layout is larger than the screen, its design box outlined.

#include <string>

#include "engine/Scene.h"

namespace layouts {

// Throws what loading throws (LayoutError, or qv::AssertionError
// "layout not found: NAME" when the package has no such layout).
engine::ScenePtr createPreviewScene(const std::string& name);

}  // namespace layouts
