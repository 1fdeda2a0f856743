/*
 * Checks that the font cache keeps one open font per file and sets it to the size and outline of
 * each request. Every shared font is compared, by metrics and pixels, with one opened just for
 * that request. As the font is shared, a request changes what earlier pointers to it draw, so each
 * result is drawn before the next request.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FontCache.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class FontCacheTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Skipping in SetUp keeps the test body from running, as the sample text needs a font with
    // Chinese characters.
    if (FontCache::getInstance()->fallbackFontPath().empty()) GTEST_SKIP() << "no Chinese font installed";
  }
};

// What a font gives at its size and outline: its metrics, a text's size and
// that text drawn.
struct Drawn {
  int height = 0, ascent = 0, lineSkip = 0, w = 0, h = 0;
  std::vector<std::uint8_t> pixels;
  bool operator==(const Drawn&) const = default;
};

Drawn drawWith(TTF_Font* font) {
  Drawn d;
  const char* text = "小主初入宫闱, ab";
  d.height = TTF_FontHeight(font);
  d.ascent = TTF_FontAscent(font);
  d.lineSkip = TTF_FontLineSkip(font);
  TTF_SizeUTF8(font, text, &d.w, &d.h);
  if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255})) {
    for (int y = 0; y < s->h; ++y) {
      // Rows are copied one by one because the pitch may be wider than the pixels, and padding
      // bytes would upset the comparison. A pixel takes 4 bytes.
      const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
      d.pixels.insert(d.pixels.end(), row, row + s->w * 4);
    }
    SDL_FreeSurface(s);
  }
  return d;
}

// The same, from a font opened for that size and outline alone.
Drawn drawAlone(const std::string& path, int size, int outline) {
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (!font) return {};
  TTF_SetFontOutline(font, outline);
  Drawn d = drawWith(font);
  TTF_CloseFont(font);
  return d;
}

}  // namespace

TEST_F(FontCacheTest, OneCopyOfAFileServesEverySizeAndOutlineAsAFontOpenedForIt) {
  std::vector<std::string> files = {FontCache::getInstance()->fallbackFontPath()};
  // The package's brush font, where it is installed: the one the main
  // screen asks for at three sizes and outlines.
  if (std::filesystem::exists("/usr/share/fonts/truetype/arphic/ukai.ttc"))
    files.push_back("/usr/share/fonts/truetype/arphic/ukai.ttc");
  struct Ask {
    int size, outline;
  };
  // Earlier pairs come back after others, so a setting left over from the previous request would
  // show.
  const Ask asks[] = {{24, 0}, {24, 2}, {35, 0}, {24, 0}, {20, 1}, {24, 2}, {35, 0}};
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    TTF_Font* first = nullptr;
    for (const Ask& ask : asks) {
      SCOPED_TRACE(testing::Message() << "size " << ask.size << ", outline " << ask.outline);
      TTF_Font* font = FontCache::getInstance()->getFont(file, ask.size, ask.outline);
      ASSERT_NE(font, nullptr);
      if (!first) first = font;
      // The same pointer for every size and outline: the file is opened once.
      EXPECT_EQ(font, first);
      const Drawn shared = drawWith(font);
      // Without this, two failed drawings could compare as equal.
      EXPECT_FALSE(shared.pixels.empty());
      EXPECT_TRUE(shared == drawAlone(file, ask.size, ask.outline));
    }
  }
}

TEST_F(FontCacheTest, AFileThatDoesNotOpenSharesTheFallbacksCopy) {
  const std::string bad = tmp_.file("broken.ttf");
  std::ofstream(bad) << "not a font";
  const std::string& fallback = FontCache::getInstance()->fallbackFontPath();
  TTF_Font* viaBad = FontCache::getInstance()->getFont(bad, 30);
  ASSERT_NE(viaBad, nullptr);
  EXPECT_TRUE(logMentions("does not open"));
  EXPECT_TRUE(drawWith(viaBad) == drawAlone(fallback, 30, 0));
  TTF_Font* direct = FontCache::getInstance()->getFont(fallback, 22, 1);
  // The broken file was answered with the fallback's own font, so asking for the fallback by name
  // gives the same pointer.
  EXPECT_EQ(direct, viaBad);
  EXPECT_TRUE(drawWith(direct) == drawAlone(fallback, 22, 1));
  // The request in between left the font at size 22 with an outline; asking again must set it back
  // to 30 without one.
  EXPECT_EQ(FontCache::getInstance()->getFont(bad, 30), viaBad);
  EXPECT_TRUE(drawWith(viaBad) == drawAlone(fallback, 30, 0));
}
