/*
 * Computes the points of curves, capsules and circles, and the indices that cut a convex outline
 * into triangles. The functions keep no state and return new vectors. Segment counts that are too
 * small are raised to a usable minimum, so callers may pass zero or less. Curves include both end
 * points, whereas closed outlines do not repeat their first point.
 */
#include "engine/draw/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::geometry {
namespace {
constexpr float kPi = 3.14159265358979f;
}

std::vector<Vec2> quadBezier(Vec2 o, Vec2 c, Vec2 d, int segments) {
  segments = std::max(1, segments);
  std::vector<Vec2> out;
  out.reserve(static_cast<std::size_t>(segments) + 1);
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / segments, u = 1 - t;
    // The weights add up to 1 for any t: halfway they are 0.25, 0.5 and 0.25.
    out.push_back(o * (u * u) + c * (2 * u * t) + d * (t * t));
  }
  return out;
}

std::vector<Vec2> cubicBezier(Vec2 o, Vec2 c1, Vec2 c2, Vec2 d, int segments) {
  segments = std::max(1, segments);
  std::vector<Vec2> out;
  out.reserve(static_cast<std::size_t>(segments) + 1);
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / segments, u = 1 - t;
    out.push_back(o * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + d * (t * t * t));
  }
  return out;
}

std::vector<Vec2> cardinalSpline(const std::vector<Vec2>& pts, float tension, int segments) {
  std::vector<Vec2> out;
  if (pts.empty()) return out;
  if (pts.size() == 1) return pts;
  segments = std::max(1, segments);
  const int n = static_cast<int>(pts.size());
  // Indices past either end give the end point itself, standing in for the neighbour that the
  // first and last spans lack.
  auto at = [&](int i) { return pts[static_cast<std::size_t>(std::clamp(i, 0, n - 1))]; };
  // Scales the tangents: tension 0 gives 0.5, and tension 1 gives 0, which leaves straight lines
  // between the points.
  const float s = (1 - tension) / 2;
  out.reserve(static_cast<std::size_t>(segments) + 1);
  for (int i = 0; i <= segments; ++i) {
    float global = static_cast<float>(i) / segments * static_cast<float>(n - 1);
    // The segments are shared out over the whole path. With 4 points and 6 segments, i = 3 gives
    // global 1.5, so span 1 at t = 0.5. At the end global is 3, and the cap picks span 2 with t =
    // 1, landing on the last point.
    int p = std::min(static_cast<int>(global), n - 2);
    float t = global - static_cast<float>(p);
    Vec2 p0 = at(p - 1), p1 = at(p), p2 = at(p + 1), p3 = at(p + 2);
    float t2 = t * t, t3 = t2 * t;
    float b1 = s * (-t3 + 2 * t2 - t);
    float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    float b4 = s * (t3 - t2);
    out.push_back(p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4);
  }
  return out;
}

std::vector<Vec2> catmullRom(const std::vector<Vec2>& points, int segments) {
  return cardinalSpline(points, 0, segments);
}

std::vector<Vec2> capsule(Vec2 a, Vec2 b, float radius, int perCap) {
  perCap = std::max(2, perCap);
  float ang = std::atan2(b.y - a.y, b.x - a.x);
  std::vector<Vec2> out;
  out.reserve(static_cast<std::size_t>(perCap) * 2 + 2);
  // Round end at b from -90° to +90° around the direction, then at a.
  for (int i = 0; i <= perCap; ++i) {
    float t = ang - kPi / 2 + kPi * static_cast<float>(i) / perCap;
    out.emplace_back(b.x + std::cos(t) * radius, b.y + std::sin(t) * radius);
  }
  // Starts at the angle where the first cap stopped, so the outline runs round in one direction
  // and stays convex for a fan.
  for (int i = 0; i <= perCap; ++i) {
    float t = ang + kPi / 2 + kPi * static_cast<float>(i) / perCap;
    out.emplace_back(a.x + std::cos(t) * radius, a.y + std::sin(t) * radius);
  }
  return out;
}

std::vector<Vec2> circle(Vec2 c, float radius, int segments, float scaleY) {
  segments = std::max(3, segments);
  std::vector<Vec2> out;
  out.reserve(static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    float t = 2 * kPi * static_cast<float>(i) / segments;
    out.emplace_back(c.x + std::cos(t) * radius, c.y + std::sin(t) * radius * scaleY);
  }
  return out;
}

std::vector<int> fanIndices(int n) {
  std::vector<int> out;
  // Five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4); below three the loop never runs and the
  // result is empty.
  for (int i = 1; i + 1 < n; ++i) {
    out.push_back(0);
    out.push_back(i);
    out.push_back(i + 1);
  }
  return out;
}

}  // namespace engine::geometry
