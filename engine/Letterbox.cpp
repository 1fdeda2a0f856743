/*
 * Fits one rectangle into another and maps points both ways with a single scale and offset.
 */
#include "engine/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::fit(Size frame, Size output) {
  Letterbox box;
  if (frame.width <= 0 || frame.height <= 0) return box;
  box.frame = frame;
  if (output.width <= 0 || output.height <= 0) return box;
  // The smaller ratio wins: 960x640 in 1920x1080 takes 1.6875, not 2, so the frame is 1620 wide
  // with bars of 150 at the sides.
  box.scale = std::min(output.width / frame.width, output.height / frame.height);
  // Whole-pixel bars, so the frame's edges stay sharp.
  box.offset = {std::floor((output.width - frame.width * box.scale) / 2),
                std::floor((output.height - frame.height * box.scale) / 2)};
  return box;
}

Vec2 Letterbox::toOutput(Vec2 p) const { return {offset.x + p.x * scale, offset.y + p.y * scale}; }

std::optional<Vec2> Letterbox::toFrame(Vec2 p) const {
  Vec2 f{(p.x - offset.x) / scale, (p.y - offset.y) / scale};
  // The far edges count as inside, so a point at exactly frame.width is still returned.
  if (f.x < 0 || f.y < 0 || f.x > frame.width || f.y > frame.height) return std::nullopt;
  return f;
}

Vec2 Letterbox::toFrameClamped(Vec2 p) const {
  return {std::clamp((p.x - offset.x) / scale, 0.f, frame.width),
          std::clamp((p.y - offset.y) / scale, 0.f, frame.height)};
}

}  // namespace engine
