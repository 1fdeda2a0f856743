#pragma once

#include <memory>
#include <vector>

#include "engine/Node.h"

namespace engine {

// Shapes drawn in the node's space: points, lines and segments with a radius,
// rectangles and polygons (outline or filled), circles, splines and Bezier
// curves. Everything is kept as coloured triangles and drawn in one call.
class DrawNode : public Node {
 public:
  static std::shared_ptr<DrawNode> create(float lineWidth = 1.f);
  explicit DrawNode(float lineWidth = 1.f) : lineWidth_(lineWidth) {}

  void setLineWidth(float w) { lineWidth_ = w; }
  float getLineWidth() const { return lineWidth_; }

  void drawPoint(Vec2 p, float size, Color4B color);
  void drawPoints(const std::vector<Vec2>& points, float size, Color4B color);
  void drawLine(Vec2 from, Vec2 to, Color4B color);
  void drawSegment(Vec2 from, Vec2 to, float radius, Color4B color);
  void drawRect(Vec2 origin, Vec2 destination, Color4B color);
  void drawSolidRect(Vec2 origin, Vec2 destination, Color4B color);
  void drawPoly(const std::vector<Vec2>& points, bool closed, Color4B color);
  // A convex polygon, filled, with an optional border.
  void drawPolygon(const std::vector<Vec2>& points, Color4B fill, float borderWidth, Color4B border);
  void drawSolidPoly(const std::vector<Vec2>& points, Color4B color);
  void drawCircle(Vec2 centre, float radius, int segments, Color4B color);
  void drawSolidCircle(Vec2 centre, float radius, int segments, Color4B color);
  void drawDot(Vec2 p, float radius, Color4B color);
  void drawTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color);
  void drawQuadBezier(Vec2 origin, Vec2 control, Vec2 destination, int segments, Color4B color);
  void drawCubicBezier(Vec2 origin, Vec2 c1, Vec2 c2, Vec2 destination, int segments, Color4B color);
  void drawCardinalSpline(const std::vector<Vec2>& points, float tension, int segments, Color4B color);
  void drawCatmullRom(const std::vector<Vec2>& points, int segments, Color4B color);
  void clear();

  std::size_t triangleCount() const { return points_.size() / 3; }
  void draw(Renderer& renderer, const AffineTransform& transform) override;

 private:
  void tri(Vec2 a, Vec2 b, Vec2 c, Color4B color);
  void quadLine(Vec2 a, Vec2 b, float width, Color4B color);
  void polyline(const std::vector<Vec2>& pts, bool closed, float width, Color4B color);

  float lineWidth_;
  std::vector<Vec2> points_;
  std::vector<Color4B> colors_;
};

}  // namespace engine
