/*
 * Turns each shape into coloured triangles that pile up in two parallel arrays until clear()
 * empties them. Outlines become a run of thin quads, one per segment, while filled shapes are cut
 * into a fan around their first point; curved shapes first get their points from the geometry
 * helpers. Everything ends in tri(), and draw() hands the whole pile to the renderer, faded by the
 * node's opacity. The line width is applied when a shape is added, so changing it later leaves
 * earlier shapes as they are.
 */
#include "engine/draw/DrawNode.h"

#include <cmath>

#include "engine/Renderer.h"
#include "engine/draw/Geometry.h"

namespace engine {

std::shared_ptr<DrawNode> DrawNode::create(float lineWidth) { return std::make_shared<DrawNode>(lineWidth); }

void DrawNode::clear() {
  points_.clear();
  colors_.clear();
  markGraphChangedExternally();
}

// The only place that adds vertices: three points and three colours together, which keeps both
// arrays the same length, as draw() relies on.
void DrawNode::tri(Vec2 a, Vec2 b, Vec2 c, Color4B color) {
  points_.push_back(a);
  points_.push_back(b);
  points_.push_back(c);
  colors_.insert(colors_.end(), 3, color);
  markGraphChangedExternally();
}

void DrawNode::quadLine(Vec2 a, Vec2 b, float width, Color4B color) {
  Vec2 d = b - a;
  float len = d.length();
  // A segment without length has no direction, and dividing by len below would fail.
  if (len <= 0) return;
  // Half the width, at right angles to the segment. From (0, 0) to (10, 0) with width 2, n is (0,
  // 1) and the quad spans y from -1 to 1.
  Vec2 n(-d.y / len * width / 2, d.x / len * width / 2);
  tri(a + n, b + n, b - n, color);
  tri(a + n, b - n, a - n, color);
}

void DrawNode::polyline(const std::vector<Vec2>& pts, bool closed, float width, Color4B color) {
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) quadLine(pts[i], pts[i + 1], width, color);
  // With two points the closing segment would only cover the first one again.
  if (closed && pts.size() > 2) quadLine(pts.back(), pts.front(), width, color);
}

void DrawNode::drawPoint(Vec2 p, float size, Color4B color) {
  float h = size / 2;
  tri(p + Vec2(-h, -h), p + Vec2(h, -h), p + Vec2(h, h), color);
  tri(p + Vec2(-h, -h), p + Vec2(h, h), p + Vec2(-h, h), color);
}

void DrawNode::drawPoints(const std::vector<Vec2>& points, float size, Color4B color) {
  for (const Vec2& p : points) drawPoint(p, size, color);
}

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4B color) { quadLine(from, to, lineWidth_, color); }

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4B color) {
  drawSolidPoly(geometry::capsule(from, to, radius), color);
}

void DrawNode::drawRect(Vec2 o, Vec2 d, Color4B color) {
  polyline({o, Vec2(d.x, o.y), d, Vec2(o.x, d.y)}, true, lineWidth_, color);
}

void DrawNode::drawSolidRect(Vec2 o, Vec2 d, Color4B color) {
  tri(o, Vec2(d.x, o.y), d, color);
  tri(o, d, Vec2(o.x, d.y), color);
}

void DrawNode::drawPoly(const std::vector<Vec2>& points, bool closed, Color4B color) {
  polyline(points, closed, lineWidth_, color);
}

// The fan fills convex outlines correctly; fewer than three points give no indices and add
// nothing.
void DrawNode::drawSolidPoly(const std::vector<Vec2>& points, Color4B color) {
  auto idx = geometry::fanIndices(static_cast<int>(points.size()));
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
    tri(points[static_cast<std::size_t>(idx[i])], points[static_cast<std::size_t>(idx[i + 1])],
        points[static_cast<std::size_t>(idx[i + 2])], color);
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color4B fill, float borderWidth, Color4B border) {
  if (fill.a) drawSolidPoly(points, fill);
  // Added after the fill, so the border lies over it; it is centred on the outline, half its width
  // inside.
  if (borderWidth > 0 && border.a) polyline(points, true, borderWidth, border);
}

void DrawNode::drawCircle(Vec2 c, float r, int segments, Color4B color) {
  polyline(geometry::circle(c, r, segments), true, lineWidth_, color);
}

void DrawNode::drawSolidCircle(Vec2 c, float r, int segments, Color4B color) {
  drawSolidPoly(geometry::circle(c, r, segments), color);
}

void DrawNode::drawDot(Vec2 p, float radius, Color4B color) { drawSolidCircle(p, radius, 24, color); }

void DrawNode::drawTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color) { tri(a, b, c, color); }

void DrawNode::drawQuadBezier(Vec2 o, Vec2 c, Vec2 d, int segments, Color4B color) {
  polyline(geometry::quadBezier(o, c, d, segments), false, lineWidth_, color);
}

void DrawNode::drawCubicBezier(Vec2 o, Vec2 c1, Vec2 c2, Vec2 d, int segments, Color4B color) {
  polyline(geometry::cubicBezier(o, c1, c2, d, segments), false, lineWidth_, color);
}

void DrawNode::drawCardinalSpline(const std::vector<Vec2>& points, float tension, int segments, Color4B color) {
  polyline(geometry::cardinalSpline(points, tension, segments), false, lineWidth_, color);
}

void DrawNode::drawCatmullRom(const std::vector<Vec2>& points, int segments, Color4B color) {
  polyline(geometry::catmullRom(points, segments), false, lineWidth_, color);
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform) {
  if (points_.empty()) return;
  std::uint8_t op = getDisplayedOpacity();
  if (op == 255) {
    renderer.drawTriangles(transform, points_.data(), colors_.data(), static_cast<int>(points_.size()));
    return;
  }
  // Fading works on a copy, so the stored colours survive later opacity changes. Alpha 200 at
  // opacity 128 becomes 200 * 128 / 255 = 100.
  std::vector<Color4B> faded(colors_);
  for (auto& c : faded) c.a = static_cast<std::uint8_t>(c.a * op / 255);
  renderer.drawTriangles(transform, points_.data(), faded.data(), static_cast<int>(points_.size()));
}

}  // namespace engine
