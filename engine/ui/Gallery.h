#pragma once

#include "engine/Scene.h"

namespace engine::ui {

// A scene that shows the widgets, texts, clipping, drawing, effects and
// particles of the engine side by side, with art it makes itself (written
// once under the writable folder's "gallery/"). `palace --gallery` runs it.
ScenePtr createGalleryScene();

}  // namespace engine::ui
