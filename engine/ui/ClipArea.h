#pragma once

#include "engine/Types.h"

namespace engine {

// A node that clips what it holds. Touches outside its area do not reach the
// widgets inside it (a button scrolled out of a list's view is not tappable).
class ClipArea {
 public:
  virtual ~ClipArea() = default;
  // True when clipping is on and the world point lies outside the clip area.
  virtual bool clipsOut(Vec2 worldPoint) const = 0;
};

}  // namespace engine
