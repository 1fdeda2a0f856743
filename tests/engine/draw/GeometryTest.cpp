#include <gtest/gtest.h>

#include <cmath>

#include "engine/draw/Geometry.h"
#include "engine/ui/NineSlice.h"

using namespace engine;

TEST(Geometry, CurvesStartAndEndOnTheirEndPoints) {
  auto q = geometry::quadBezier({0, 0}, {50, 100}, {100, 0}, 10);
  ASSERT_EQ(q.size(), 11u);
  EXPECT_EQ(q.front(), Vec2(0, 0));
  EXPECT_NEAR(q.back().x, 100, 1e-4);
  EXPECT_NEAR(q[5].y, 50, 1e-4);  // halfway up to the control's height
  auto c = geometry::cubicBezier({0, 0}, {0, 100}, {100, 100}, {100, 0}, 4);
  EXPECT_NEAR(c[2].x, 50, 1e-4);
  EXPECT_NEAR(c[2].y, 75, 1e-4);
  // A Catmull-Rom spline passes through its points.
  std::vector<Vec2> pts = {{0, 0}, {100, 50}, {200, 0}};
  auto s = geometry::catmullRom(pts, 20);
  EXPECT_NEAR(s[10].x, 100, 1e-3);
  EXPECT_NEAR(s[10].y, 50, 1e-3);
  EXPECT_NEAR(s.back().x, 200, 1e-3);
  EXPECT_TRUE(geometry::cardinalSpline({}, 0, 10).empty());
}

TEST(Geometry, CapsuleKeepsItsRadiusAroundTheSegment) {
  auto pts = geometry::capsule({0, 0}, {100, 0}, 10, 8);
  for (const Vec2& p : pts) {
    float cx = std::clamp(p.x, 0.f, 100.f);
    EXPECT_NEAR(std::hypot(p.x - cx, p.y), 10, 1e-3);
  }
  EXPECT_EQ(geometry::fanIndices(5).size(), 9u);
}

TEST(NineSlice, CornersKeepTheirSizeAndTheCentreStretches) {
  // A 40 x 30 image with the default cap: the centre pixel (20, 15, 1, 1).
  Rect cap = nineslice::defaultCap({40, 30});
  EXPECT_EQ(cap, Rect(20, 15, 1, 1));
  auto pieces = nineslice::layout({40, 30}, cap, {200, 30});
  // Top-left corner: 20 x 15 pixels, at the node's top-left.
  EXPECT_EQ(pieces[0].src, Rect(0, 0, 20, 15));
  EXPECT_EQ(pieces[0].dst, Rect(0, 15, 20, 15));
  // Centre: the 1-pixel cap stretched over 200 - 20 - 19 = 161 points.
  EXPECT_EQ(pieces[4].src, Rect(20, 15, 1, 1));
  EXPECT_FLOAT_EQ(pieces[4].dst.size.width, 161);
  // Bottom-right corner at the node's bottom-right.
  EXPECT_EQ(pieces[8].dst, Rect(181, 0, 19, 14));
  // A cap outside the image falls back to the centre pixel.
  EXPECT_EQ(nineslice::normalizeCap(Rect(100, 100, 5, 5), {40, 30}), Rect(20, 15, 1, 1));
  // Insets 0, H/2, 1, 1 (a frame stretched along its left column).
  auto tall = nineslice::layout({10, 40}, Rect(0, 20, 1, 1), {268, 220});
  EXPECT_FLOAT_EQ(tall[4].dst.size.width, 268 - 9);
  EXPECT_FLOAT_EQ(tall[4].dst.size.height, 220 - 39);
}
