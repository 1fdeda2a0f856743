#include <gtest/gtest.h>

#include <SDL_image.h>

#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class RendererTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    renderer_ = Renderer::createOffscreen(720, 1280);
    ASSERT_NE(renderer_, nullptr);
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
  scene_->addChild(second);
  draw();
  EXPECT_EQ(at(50, 50), kBlue);
  first->setGlobalZOrder(100);
  draw();
  EXPECT_EQ(at(50, 50), kGreen);
  second->setGlobalZOrder(1001);
  draw();
  EXPECT_EQ(at(50, 50), kBlue);
  // Negative z under everything.
  second->setGlobalZOrder(-1);
  first->setGlobalZOrder(0);
  draw();
  EXPECT_EQ(at(50, 50), kGreen);
}

TEST_F(RendererTest, RepeatedTextureFillsALargerRect) {
  auto tex = TextureCache::getInstance()->addImage(writePng("tile.png", 4, 4, kGreen));
  ASSERT_NE(tex, nullptr);
  tex->setRepeat(true);
  auto sprite = Sprite::createWithTexture(tex, Rect(0, 0, 40, 20));
  sprite->setAnchorPoint({0, 0});
  scene_->addChild(sprite);
  EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
  draw();
  EXPECT_EQ(at(38, 18), kGreen);
  EXPECT_EQ(at(1, 1), kGreen);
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
  EXPECT_FALSE(renderer_->saveScreenshot(tmp_.file("no/such/dir/shot.png")));
}

TEST_F(RendererTest, FadeTransitionShowsOldThenNewScene) {
  scene_->addChild(LayerColor::create(kRed));
  auto next = Scene::create();
  next->addChild(LayerColor::create(kBlue));
  director().replaceScene(next, "fade", 1.f);
  tick(0.f);
  draw();
  EXPECT_EQ(at(10, 10), kRed);
  tick(0.75f);
  draw();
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
  struct Veiled : Node {
    bool multiply = false;
    void draw(Renderer& r, const AffineTransform& t) override {
      for (int i = 0; i < 8; ++i) {
        const Color4B band{static_cast<std::uint8_t>(i * 31), static_cast<std::uint8_t>(255 - i * 29),
                           static_cast<std::uint8_t>(i * 17 + 5), 255};
        r.drawSolidRect(t, {0, i * 40.f, 400, 40}, band, BlendFunc::DISABLE);
      }
      if (multiply)
        r.fillRect(t, {0, 0, 400, 320}, {102, 102, 102, 255}, BlendFunc{774, 0});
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
  EXPECT_NE(black[3].g, 255 - 3 * 29) << "the veil darkened the ground";
}
