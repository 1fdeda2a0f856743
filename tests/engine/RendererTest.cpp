/*
 * Draws small scenes into an offscreen renderer and reads single pixels back to check placement, z
 * order, texture repeat, screenshots, scene fades, clipping and blending. The fixture gives the
 * director a 720 x 1280 renderer and a running scene; tests add nodes, call draw and sample the
 * frame in design coordinates with y up. Several tests draw the same picture by a cheap road and
 * by plain blending, and demand equal pixels from both.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <string>
#include <vector>

#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/draw/ClippingNode.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class RendererTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    renderer_ = Renderer::createOffscreen(720, 1280);
    ASSERT_NE(renderer_, nullptr);
    // The renderer is in place before the scene starts, so nodes that enter can already rely on
    // it.
    director().setRenderer(renderer_.get());
    scene_ = runScene();
  }
  void TearDown() override {
    renderer_.reset();
    EngineTest::TearDown();
  }
  // Pixel of a design point (y up).
  Color4B at(float x, float y) { return renderer_->readPixel(static_cast<int>(x), static_cast<int>(1280 - y)); }
  void draw() { director().drawScene(); }
  std::unique_ptr<Renderer> renderer_;
  // Set by runScene; the fixture does not own the scene.
  Scene* scene_ = nullptr;
};

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
}  // namespace

TEST_F(RendererTest, SpritesAndLayersLandWhereTheGeometrySays) {
  scene_->addChild(LayerColor::create(kRed));
  auto sprite = Sprite::create(writePng("blue.png", 10, 10, kBlue));
  ASSERT_NE(sprite, nullptr);
  sprite->setPosition(100, 100);
  sprite->setScale(2.f);  // 20 x 20 centred on (100, 100)
  scene_->addChild(sprite);
  draw();
  EXPECT_EQ(at(100, 100), kBlue);
  // The sprite covers 90 to 110 on both axes, so this point is just inside its top left corner,
  // while x = 115 below is just outside.
  EXPECT_EQ(at(91, 109), kBlue);
  EXPECT_EQ(at(115, 100), kRed);
  EXPECT_EQ(at(500, 900), kRed);
  // Opacity tints the sprite; hidden draws nothing.
  sprite->setOpacity(0);
  draw();
  EXPECT_EQ(at(100, 100), kRed);
  sprite->setOpacity(255);
  sprite->setVisible(false);
  draw();
  EXPECT_EQ(at(100, 100), kRed);
}

TEST_F(RendererTest, GlobalZLiftsANodeAboveLaterSiblings) {
  auto first = LayerColor::create(kGreen, 100, 100);
  auto second = LayerColor::create(kBlue, 100, 100);
  scene_->addChild(first);
  // At equal global z the later sibling is drawn on top.
  scene_->addChild(second);
  draw();
  EXPECT_EQ(at(50, 50), kBlue);
  first->setGlobalZOrder(100);
  draw();
  EXPECT_EQ(at(50, 50), kGreen);
  // 1001 beats the 100 of the first layer, so the order flips back.
  second->setGlobalZOrder(1001);
  draw();
  EXPECT_EQ(at(50, 50), kBlue);
  // Negative z under everything.
  second->setGlobalZOrder(-1);
  first->setGlobalZOrder(0);
  draw();
  // The layers now stand at 0 and -1, so the first one covers the second although it was added
  // earlier.
  EXPECT_EQ(at(50, 50), kGreen);
}

TEST_F(RendererTest, RepeatedTextureFillsALargerRect) {
  auto tex = TextureCache::getInstance()->addImage(writePng("tile.png", 4, 4, kGreen));
  ASSERT_NE(tex, nullptr);
  tex->setRepeat(true);
  // The rectangle is larger than the 4 x 4 texture and is filled by 10 x 5 copies. The sprite
  // takes its size from the rectangle and not from the texture.
  auto sprite = Sprite::createWithTexture(tex, Rect(0, 0, 40, 20));
  sprite->setAnchorPoint({0, 0});
  scene_->addChild(sprite);
  EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
  draw();
  // Near the far corner, where a single copy of the tile would not reach.
  EXPECT_EQ(at(38, 18), kGreen);
  EXPECT_EQ(at(1, 1), kGreen);
  // Beyond the 40 wide sprite the frame shows its opaque black clear colour.
  EXPECT_EQ(at(45, 10), (Color4B{0, 0, 0, 255}));
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheFrame) {
  scene_->addChild(LayerColor::create(kRed));
  draw();
  std::string path = tmp_.file("shot.png");
  ASSERT_TRUE(renderer_->saveScreenshot(path));
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 720);
  EXPECT_EQ(s->h, 1280);
  SDL_FreeSurface(s);
  // Saving does not create missing folders and reports the failure by returning false.
  EXPECT_FALSE(renderer_->saveScreenshot(tmp_.file("no/such/dir/shot.png")));
}

TEST_F(RendererTest, FadeTransitionShowsOldThenNewScene) {
  scene_->addChild(LayerColor::create(kRed));
  auto next = Scene::create();
  next->addChild(LayerColor::create(kBlue));
  director().replaceScene(next, "fade", 1.f);
  // A tick of no length lets the scene change begin without moving the fade forward, so the old
  // scene still shows in full.
  tick(0.f);
  draw();
  EXPECT_EQ(at(10, 10), kRed);
  tick(0.75f);
  draw();
  // Three quarters of the way through, the old scene has gone, so there is no red, and the new one
  // is partly faded in. Wide limits on the blue leave room for rounding.
  Color4B mid = at(10, 10);
  EXPECT_EQ(mid.r, 0);
  EXPECT_GT(mid.b, 100);
  EXPECT_LT(mid.b, 255);
  tick(0.25f);
  draw();
  EXPECT_EQ(at(10, 10), kBlue);
}

// An upright rectangle fill of a grey multiplied in leaves, over any ground,
// the pixels that the quad of black at the complementary alpha leaves.
TEST_F(RendererTest, AMultipliedGreyFillLeavesThePixelsOfBlackAtTheComplementaryAlpha) {
  // Draws eight opaque bands and then one of two veils over them. The multiplied grey is 102 = 255
  // - 153, so both veils should leave 102 / 255 = 0.4 of the ground.
  struct Veiled : Node {
    bool multiply = false;
    void draw(Renderer& r, const AffineTransform& t) override {
      for (int i = 0; i < 8; ++i) {
        const Color4B band{static_cast<std::uint8_t>(i * 31), static_cast<std::uint8_t>(255 - i * 29),
                           static_cast<std::uint8_t>(i * 17 + 5), 255};
        // Blending is off, so the bands replace what was there and both frames start from the same
        // ground.
        r.drawSolidRect(t, {0, i * 40.f, 400, 40}, band, BlendFunc::DISABLE);
      }
      if (multiply)
        r.fillRect(t, {0, 0, 400, 320}, {102, 102, 102, 255}, BlendFunc::MULTIPLY);
      else
        r.drawSolidRect(t, {0, 0, 400, 320}, {0, 0, 0, 153});
    }
  };
  auto veiled = std::make_shared<Veiled>();
  veiled->setPosition(100, 200);
  scene_->addChild(veiled);
  auto frame = [&](bool multiply) {
    veiled->multiply = multiply;
    draw();
    std::vector<Color4B> px;
    // The samples lie one unit inside the left and right edges and in the middle, at half the
    // height of each band, so a veil that is too narrow would show.
    for (float x : {101.f, 300.f, 499.f})
      for (int i = 0; i < 8; ++i) px.push_back(at(x, 200.f + i * 40.f + 20.f));
    return px;
  };
  const std::vector<Color4B> black = frame(false), grey = frame(true);
  for (std::size_t i = 0; i < black.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(grey[i].r, black[i].r);
    EXPECT_EQ(grey[i].g, black[i].g);
    EXPECT_EQ(grey[i].b, black[i].b);
  }
  // Two veils that drew nothing would also agree with each other. Sample 3 is band 3, whose green
  // is 255 - 87 = 168 before it is darkened.
  EXPECT_NE(black[3].g, 255 - 3 * 29) << "the veil darkened the ground";
}

namespace {
// Eight bands of different colours over the design rectangle x 100..500,
// y 200..520, as the ground under what a test draws.
struct Ground : Node {
  void draw(Renderer& r, const AffineTransform& t) override {
    for (int i = 0; i < 8; ++i) {
      const Color4B band{static_cast<std::uint8_t>(i * 31), static_cast<std::uint8_t>(255 - i * 29),
                         static_cast<std::uint8_t>(i * 17 + 5), 255};
      r.drawSolidRect(t, {100, 200 + i * 40.f, 400, 40}, band, BlendFunc::DISABLE);
    }
  }
};
// The same rectangle as the renderer's blended quad.
struct BlendedQuad : Node {
  Color4B color;
  void draw(Renderer& r, const AffineTransform& t) override {
    // The size comes from the node, so the quad can be given the same box and position as the
    // layer it is compared with.
    r.drawSolidRect(t, {0, 0, getContentSize().width, getContentSize().height}, color);
  }
};
}  // namespace

// A black colour layer (a dialog's dimmed backdrop) takes a cheaper road onto
// the frame, with the pixels of black blended at its opacity.
TEST_F(RendererTest, ABlackLayerLeavesThePixelsOfBlackBlendedAtItsOpacity) {
  scene_->addChild(std::make_shared<Ground>());
  auto sample = [&] {
    draw();
    std::vector<Color4B> px;
    for (float x : {101.f, 300.f, 499.f})
      for (int i = 0; i < 8; ++i) px.push_back(at(x, 200.f + i * 40.f + 20.f));
    return px;
  };
  // The two ends and their neighbours catch shortcuts and rounding at the limits, and the values
  // between them cover ordinary dimming.
  for (std::uint8_t alpha : {0, 1, 102, 153, 254, 255}) {
    SCOPED_TRACE(static_cast<int>(alpha));
    auto layer = LayerColor::create({0, 0, 0, alpha}, 400, 320);
    layer->setPosition(100, 200);
    scene_->addChild(layer);
    const std::vector<Color4B> fast = sample();
    // The layer has to go before the quad is added, or the second frame would be darkened twice.
    layer->removeFromParent();
    auto quad = std::make_shared<BlendedQuad>();
    quad->color = {0, 0, 0, alpha};
    quad->setContentSize({400, 320});
    quad->setPosition(100, 200);
    scene_->addChild(quad);
    const std::vector<Color4B> blended = sample();
    // Removing the quad leaves the bare ground for the next opacity.
    quad->removeFromParent();
    for (std::size_t i = 0; i < fast.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(fast[i].r, blended[i].r);
      EXPECT_EQ(fast[i].g, blended[i].g);
      EXPECT_EQ(fast[i].b, blended[i].b);
    }
  }
  // Inside a masked clip the layer is drawn into a clear texture first, where
  // only the blend leaves the darkness that the frame then takes.
  auto stencil = Node::create();
  stencil->setContentSize({100, 100});
  auto shape = LayerColor::create({255, 255, 255, 255}, 50, 100);
  shape->setPosition(50, 0);
  stencil->addChild(shape);  // the right half of the box: a masked clip
  auto clip = ClippingNode::create(stencil);
  clip->setAlphaThreshold(0);
  // The clip box covers 300 to 400 on both axes, and the shape inside it begins at x = 350.
  clip->setPosition(300, 300);
  clip->addChild(LayerColor::create({0, 0, 0, 153}, 100, 100));
  scene_->addChild(clip);
  draw();
  // At y = 350 the ground is band (350 - 200) / 40 = 3. The first point is in the clip box but
  // beside the shape, the second is within the shape.
  const Color4B ground = at(325, 350), dimmed = at(375, 350);  // band 3
  EXPECT_EQ(ground.g, 255 - 3 * 29) << "beside the stencil's shape the ground stays";
  // 168 * 102 / 255 is 67.2. Going through the extra texture may round once more, hence the
  // tolerance of 1.
  EXPECT_NEAR(dimmed.g, (255 - 3 * 29) * 102 / 255, 1) << "through the shape the ground is darkened";
}

// A picture without a see-through pixel, drawn at full opacity, is copied
// onto the frame: the same pixels as blending it, at any scale, turn or tint.
TEST_F(RendererTest, AnOpaquePictureLeavesThePixelsOfItsBlend) {
  // Two pictures of the same pattern; the second's far corner pixel (never
  // drawn) is clear, so it keeps the blend.
  auto write = [&](const std::string& name, bool clearCorner) {
    const std::string path = tmp_.file(name);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 48, 48, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
        p[0] = static_cast<Uint8>(x * 5);
        p[1] = static_cast<Uint8>(y * 5);
        p[2] = static_cast<Uint8>((x ^ y) * 3);
        // One clear pixel is enough to make the whole picture count as not opaque. The sprites
        // below use just the first 40 columns and rows, so the pixel at (47, 47) does not affect
        // what is drawn.
        p[3] = clearCorner && x == 47 && y == 47 ? 0 : 255;
      }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
  };
  const std::string solid = write("solid.png", false), cornered = write("cornered.png", true);
  scene_->addChild(std::make_shared<Ground>());
  struct Case {
    const char* what;
    float scale, rotation;
    Color3B tint;
    std::uint8_t opacity;
  };
  // Scale and rotation bring in resampling and slanted edges, and the tint changes the colour. At
  // opacity 128 even the solid picture has to be blended, so a copy there would show as a
  // difference.
  const Case cases[] = {{"as it is", 1.f, 0.f, Color3B::WHITE, 255}, {"smaller", 0.95f, 0.f, Color3B::WHITE, 255},
                        {"larger", 1.7f, 0.f, Color3B::WHITE, 255},  {"turned", 1.f, 30.f, Color3B::WHITE, 255},
                        {"tinted", 1.f, 0.f, {200, 150, 100}, 255},  {"half opaque", 1.f, 0.f, Color3B::WHITE, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto frame = [&](const std::string& png) {
      auto sprite = Sprite::create(png, Rect(0, 0, 40, 40));
      sprite->setPosition(300, 360);
      sprite->setScale(c.scale);
      sprite->setRotation(c.rotation);
      sprite->setColor(c.tint);
      sprite->setOpacity(c.opacity);
      scene_->addChild(sprite);
      draw();
      std::vector<Color4B> px;
      // A grid of 40 x 40 points around the sprite's centre at (300, 360). Even at 1.7 the sprite
      // is 68 wide and reaches from 266 to 334, so its edges and the ground around it are compared
      // as well.
      for (int y = 300; y < 420; y += 3)
        for (int x = 240; x < 360; x += 3) px.push_back(at(static_cast<float>(x), static_cast<float>(y)));
      sprite->removeFromParent();
      return px;
    };
    const std::vector<Color4B> copied = frame(solid), blended = frame(cornered);
    // Makes sure the two pictures really differ in opacity; with both opaque or both not, the
    // comparison would prove nothing.
    EXPECT_TRUE(TextureCache::getInstance()->addImage(solid)->isOpaque());
    EXPECT_FALSE(TextureCache::getInstance()->addImage(cornered)->isOpaque());
    ASSERT_EQ(copied.size(), blended.size());
    // Counting the differences gives one failure for a case instead of up to 1600.
    int differing = 0;
    for (std::size_t i = 0; i < copied.size(); ++i) differing += !(copied[i] == blended[i]);
    EXPECT_EQ(differing, 0);
  }
}
