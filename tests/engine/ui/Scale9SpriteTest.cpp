#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/fixtures/RenderFixture.h"
#include "engine/ui/Scale9Sprite.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A band like a title ribbon: red in its middle rows, clear above and below,
// so every column (the 1-px centre column too) holds transparent texels.
class Scale9SpriteTest : public RenderTest {
 protected:
  std::string writeBand(const std::string& name, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      const bool inside = y >= h / 4 && y < h - h / 4;
      for (int x = 0; x < w; ++x) row[x] = inside ? SDL_MapRGBA(s->format, 200, 0, 0, 255) : 0;
    }
    std::string path = tmp_.file(name);
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
  }
};

}  // namespace

TEST_F(Scale9SpriteTest, StretchedCentreKeepsTheImagesClearTexelsClear) {
  struct Case {
    const char* what;
    int w, h;
    Size size;
  };
  for (const Case& c : {Case{"own size", 40, 20, {40, 20}}, Case{"wider", 40, 20, {400, 20}},
                        Case{"wider and taller", 40, 20, {400, 80}}, Case{"a title band", 360, 70, {480, 76}},
                        Case{"an odd width", 333, 70, {480, 76}}}) {
    SCOPED_TRACE(c.what);
    scene_->removeAllChildren();
    auto s = Scale9Sprite::create(writeBand(std::to_string(c.w) + ".png", c.w, c.h));
    ASSERT_NE(s, nullptr);
    s->setPreferredSize(c.size);
    s->setPosition(360, 640);
    scene_->addChild(s);
    draw();
    const float top = 640 + c.size.height / 2;
    // The centre column, in the clear top rows and in the red middle.
    EXPECT_TRUE(near(at(360, top - 1), {0, 0, 0, 255})) << "clear row drawn";
    EXPECT_TRUE(near(at(360, 640), {200, 0, 0, 255}));
    // Beside the centre, in the stretched edge pieces too.
    EXPECT_TRUE(near(at(360 + c.size.width / 2 - 5, top - 2), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(360 - c.size.width / 4, 640), {200, 0, 0, 255}));
  }
}
