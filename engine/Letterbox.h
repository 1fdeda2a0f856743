#pragma once

#include <optional>

#include "engine/Types.h"

namespace engine {

// How the design frame (the director's frame, in frame pixels) sits in a
// window's drawable area (output pixels): scaled as large as it fits with its
// shape kept, centred, the rest left as bars. Output and window points differ
// on a high-density display, where one window point covers several pixels.
struct Letterbox {
  float scale = 1.f;  // output pixels per frame pixel
  Vec2 offset;        // output pixel of the frame's top-left corner
  Size frame{1.f, 1.f};

  // The fit of frame into output; an empty output gives scale 1.
  static Letterbox fit(Size frame, Size output);

  // Frame pixel (y down) to output pixel, and back. toFrame gives nothing for
  // a point on a bar.
  Vec2 toOutput(Vec2 framePixel) const;
  std::optional<Vec2> toFrame(Vec2 outputPixel) const;
  // The frame pixel nearest to an output pixel (a drag that left the frame).
  Vec2 toFrameClamped(Vec2 outputPixel) const;
  // The frame's rectangle in output pixels (origin top-left).
  Rect frameRect() const { return {offset, frame * scale}; }
  // True when the frame fills the output exactly (no bars, no scaling).
  bool isIdentity() const { return scale == 1.f && offset == Vec2(); }
};

}  // namespace engine
