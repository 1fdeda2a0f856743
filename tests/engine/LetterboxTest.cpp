#include <gtest/gtest.h>

#include "engine/Letterbox.h"
#include "engine/Renderer.h"

using engine::Letterbox;
using engine::Size;
using engine::Vec2;

TEST(LetterboxTest, TheFrameFitsWholeCentredWithItsShapeKept) {
  struct Case {
    Size output;
    float scale;
    Vec2 offset;
  };
  const Size frame{720, 1280};
  for (const Case& c : {
           Case{{720, 1280}, 1.f, {0, 0}},       // the frame itself
           Case{{450, 800}, 0.625f, {0, 0}},     // the same shape, smaller
           Case{{900, 1600}, 1.25f, {0, 0}},     // a high-density drawable
           Case{{1280, 800}, 0.625f, {415, 0}},  // wide: bars left and right
           Case{{450, 1000}, 0.625f, {0, 100}},  // tall: bars above and below
           Case{{451, 800}, 0.625f, {0, 0}},     // half a pixel of bar rounds down
       }) {
    SCOPED_TRACE(std::to_string(c.output.width) + "x" + std::to_string(c.output.height));
    const Letterbox box = Letterbox::fit(frame, c.output);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_EQ(box.offset, c.offset);
    EXPECT_EQ(box.isIdentity(), c.output == frame);
  }
  EXPECT_TRUE(Letterbox::fit(frame, {0, 0}).isIdentity());  // a window not yet drawn
}

TEST(LetterboxTest, PointsMapBothWaysAndTheBarsHaveNoFramePoint) {
  const Letterbox box = Letterbox::fit({720, 1280}, {1280, 800});  // frame at x 415..865
  EXPECT_EQ(box.toOutput({0, 0}), Vec2(415, 0));
  EXPECT_EQ(box.toOutput({720, 1280}), Vec2(865, 800));
  EXPECT_EQ(box.toFrame({640, 400}), Vec2(360, 640));
  EXPECT_EQ(box.toFrame({415, 0}), Vec2(0, 0));
  EXPECT_FALSE(box.toFrame({414, 400}));  // left bar
  EXPECT_FALSE(box.toFrame({866, 400}));  // right bar
  EXPECT_FALSE(box.toFrame({10, 10}));
  // A drag that leaves the frame stays on its edge.
  EXPECT_EQ(box.toFrameClamped({100, 400}), Vec2(0, 640));
  EXPECT_EQ(box.toFrameClamped({1200, -50}), Vec2(720, 0));
  const Letterbox tall = Letterbox::fit({720, 1280}, {450, 1000});
  EXPECT_FALSE(tall.toFrame({225, 50}));
  EXPECT_EQ(tall.toFrame({225, 500}), Vec2(360, 640));
}

TEST(LetterboxTest, TheDefaultWindowKeepsItsShapeWithinTheDisplay) {
  struct Case {
    Size usable;
    Size window;
  };
  for (const Case& c : {
           Case{{1280, 1024}, {450, 800}},                                 // room enough: the full default
           Case{{1920, 1050}, {450, 800}}, Case{{1366, 738}, {373, 664}},  // a small laptop: 90 % of its height
           Case{{1024, 600}, {303, 540}}, Case{{300, 1000}, {270, 480}},   // a narrow display: 90 % of its width
           Case{{0, 0}, {450, 800}},                                       // no display to ask
       }) {
    SCOPED_TRACE(std::to_string(c.usable.width) + "x" + std::to_string(c.usable.height));
    const Size got = engine::Renderer::fitWindowSize({450, 800}, c.usable);
    EXPECT_EQ(got, c.window);
    if (c.usable.height > 0) {
      EXPECT_LE(got.height, c.usable.height * 0.9f);
    }
  }
}
