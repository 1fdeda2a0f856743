#pragma once
// A screen made only of the UI kit, for looking at its pieces without the
// rest of the game: themed and two-state buttons lined up by QVLayout, a
// clipped panel holding a QVGridLayout of images (labelled squares where the
// package has no art), labels, a vertical label and the gold row. The
// desktop program shows it with --sample-screen.

#include "engine/Scene.h"

namespace sUiKitSample {

engine::ScenePtr create();

}  // namespace sUiKitSample
