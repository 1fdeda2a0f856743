/*
 * Defines the shared colour and blend constants and the geometry too long for the header.
 */
#include "engine/Types.h"

#include <algorithm>
#include <cmath>

namespace engine {

// These constants are initialised at compile time, so static initialisers in other files can read
// them.
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};

const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{1, 771};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{770, 771};
const BlendFunc BlendFunc::ADDITIVE{770, 1};
const BlendFunc BlendFunc::DISABLE{1, 0};
const BlendFunc BlendFunc::MULTIPLY{774, 0};

float Vec2::length() const { return std::sqrt(x * x + y * y); }

// An empty rectangle still counts as a point: a default Rect joined with (10, 10, 5, 5) gives (0,
// 0, 15, 15).
Rect Rect::unionWithRect(const Rect& r) const {
  float minX = std::min(getMinX(), r.getMinX());
  float minY = std::min(getMinY(), r.getMinY());
  float maxX = std::max(getMaxX(), r.getMaxX());
  float maxY = std::max(getMaxY(), r.getMaxY());
  return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverse() const {
  float det = a * d - b * c;
  // A transform that flattens the plane has no inverse; the identity is returned instead.
  if (det == 0.f) return {};
  float id = 1.f / det;
  // For scale 2 and tx 10, det is 4, giving scale 0.5 and tx -5: 5 maps to 20, and 20 back to 5.
  return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

Rect AffineTransform::applyRect(const Rect& r) const {
  // All four corners are needed, since a rotation can make any of them the extreme. A quarter turn
  // (a 0, b 1, c -1, d 0) takes a 4 by 2 rectangle at the origin to (-2, 0, 2, 4).
  Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}), apply({r.getMinX(), r.getMaxY()}),
               apply({r.getMaxX(), r.getMaxY()})};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
