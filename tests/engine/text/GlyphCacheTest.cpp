/*
 * Follows one cached glyph through the hand-over of its pixels from a surface to a renderer
 * texture. Uploading lets the surface go, and asking for the surface later draws the glyph again.
 * The redrawn pixels must match the first ones whatever has happened to the font cache in between.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/FontCache.h"
#include "engine/Renderer.h"
#include "engine/text/GlyphCache.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class GlyphCacheTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Without a font for the glyph there is nothing to compare, so the test is skipped; TearDown
    // still runs after a skip.
    if (FontCache::getInstance()->fallbackFontPath().empty()) GTEST_SKIP() << "no Chinese font installed";
    GlyphCache::getInstance()->clear();
  }
  void TearDown() override {
    // The glyphs are dropped before the base class takes the engine down.
    GlyphCache::getInstance()->clear();
    EngineTest::TearDown();
  }
};

std::vector<std::uint8_t> pixels(SDL_Surface* s) {
  std::vector<std::uint8_t> out;
  if (!s) return out;
  for (int y = 0; y < s->h; ++y) {
    // Rows are copied one by one because the pitch may be larger than the width times 4 bytes, and
    // padding bytes must not enter the comparison.
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    out.insert(out.end(), row, row + s->w * 4);
  }
  return out;
}

}  // namespace

TEST_F(GlyphCacheTest, AGlyphIsHeldByTheRendererAloneAndDrawnAgainWhenWanted) {
  auto renderer = Renderer::createOffscreen(64, 64);
  ASSERT_NE(renderer, nullptr);
  const GlyphCache::Glyph& g = GlyphCache::getInstance()->glyph("", 35, "宫");
  ASSERT_NE(g.texture, nullptr);
  ASSERT_TRUE(g.texture->holdsSurface());
  // The pixels are copied out now because the upload below releases the surface they come from.
  const std::vector<std::uint8_t> drawn = pixels(g.texture->getSurface());
  ASSERT_FALSE(drawn.empty());
  ASSERT_NE(g.texture->getSDLTexture(renderer->getSDLRenderer(), Renderer::liveGeneration()), nullptr);
  EXPECT_FALSE(g.texture->holdsSurface());
  // Wanted again (a grey copy, another renderer) after the font was asked
  // for at other sizes and outlines, or closed: the same pixels.
  FontCache::getInstance()->getFont("", 20, 2);
  EXPECT_EQ(pixels(g.texture->getSurface()), drawn);
  // Uploading again releases the redrawn surface, so the next request has to draw from the font
  // once more.
  g.texture->getSDLTexture(renderer->getSDLRenderer(), Renderer::liveGeneration());
  EXPECT_FALSE(g.texture->holdsSurface());
  FontCache::getInstance()->clear();
  FontCache::getInstance()->getFont("", 50);
  EXPECT_EQ(pixels(g.texture->getSurface()), drawn);
}
