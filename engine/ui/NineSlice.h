#pragma once

#include <array>

#include "engine/Types.h"

// Nine-slice geometry: the cap rectangle (in image pixels, bottom-left origin
// of the image as the engine's cap insets count them from the top-left) marks
// the centre part that stretches; the corners keep their pixel size.
namespace engine::nineslice {

struct Piece {
  Rect src;  // in image pixels, origin top-left (as textures are addressed)
  Rect dst;  // in the node's space, origin bottom-left
};

// The default cap: the single centre pixel (w/2, h/2, 1, 1).
Rect defaultCap(Size image);
// The cap clamped inside the image; an empty or outside cap becomes the default.
Rect normalizeCap(Rect cap, Size image);
// The nine pieces for drawing the image at `target` (each dimension at least
// the corners' total; pieces of zero size are kept with zero size).
std::array<Piece, 9> layout(Size image, Rect cap, Size target);

}  // namespace engine::nineslice
