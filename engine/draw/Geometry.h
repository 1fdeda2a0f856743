#pragma once

#include <vector>

#include "engine/Types.h"

// Curves and shapes as point lists, for the draw node and the clipping stencils.
namespace engine::geometry {

// Quadratic and cubic Bezier curves from origin to destination, `segments`
// steps (the end point included).
std::vector<Vec2> quadBezier(Vec2 origin, Vec2 control, Vec2 destination, int segments);
std::vector<Vec2> cubicBezier(Vec2 origin, Vec2 control1, Vec2 control2, Vec2 destination, int segments);
// A cardinal spline through the points with the tension (0 gives Catmull-Rom),
// `segments` steps over the whole curve.
std::vector<Vec2> cardinalSpline(const std::vector<Vec2>& points, float tension, int segments);
std::vector<Vec2> catmullRom(const std::vector<Vec2>& points, int segments);
// The outline of a segment from a to b with round ends of the radius.
std::vector<Vec2> capsule(Vec2 a, Vec2 b, float radius, int segmentsPerCap = 8);
// A circle (or ellipse with scaleY) as a polygon, centre excluded.
std::vector<Vec2> circle(Vec2 centre, float radius, int segments, float scaleY = 1.f);
// Triangles of a convex polygon (a fan): indices into the polygon's points.
std::vector<int> fanIndices(int pointCount);

}  // namespace engine::geometry
