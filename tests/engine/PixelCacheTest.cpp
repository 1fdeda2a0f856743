/*
 * Checks the disk cache of decoded pictures and the ways a picture travels from a PNG to the
 * renderer. A first read decodes the PNG and stores its pixels, and later reads take the stored
 * copy as long as it still matches. The tests compare pixels with a direct decode and watch the
 * counters in imageload to learn which road was taken. The cache folders, the texture cache and
 * the director's renderer are shared state, so tests set them up and put them back, and the order
 * of loading, spoiling and loading again matters.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/ImageLoad.h"
#include "engine/PixelCache.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PixelCacheTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // This names the folder without creating it; one test below relies on the folder still being
    // absent when nothing was stored.
    pixelcache::setFolder(tmp_.file("pixels"));
  }
  void TearDown() override {
    // Both folders are global settings that outlive the fixture, so they are cleared to keep a
    // later test from using this one's files.
    pixelcache::setFolder("");
    pixelcache::setPackageFolder("");
    EngineTest::TearDown();
  }

  // A picture whose every pixel differs from its neighbours, with some
  // half-transparent ones.
  std::string writePattern(const std::string& name, int w, int h, int seed) {
    const std::string path = tmp_.file(name);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Rows are addressed by pitch, since a surface may pad its rows beyond w * 4 bytes.
        auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
        // The casts let the sums wrap at 256. The seed shifts the colours, so two seeds give
        // pictures of the same size with different content.
        p[0] = static_cast<Uint8>(x * 7 + seed);
        p[1] = static_cast<Uint8>(y * 13 + seed);
        p[2] = static_cast<Uint8>((x ^ y) + seed);
        // Alpha 128 falls on the diagonals where x + y is a multiple of 3, so a pattern picture is
        // not wholly opaque.
        p[3] = static_cast<Uint8>((x + y) % 3 == 0 ? 128 : 255);
      }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
  }

  // The PNG decoded without the cache, in the engine's format.
  static std::vector<Uint8> decoded(const std::string& path) {
    SDL_Surface* s = imageload::toEngineFormat(IMG_Load(path.c_str()));
    std::vector<Uint8> out = pixels(s);
    SDL_FreeSurface(s);
    return out;
  }
  // Copies the visible part of each row and drops any padding, so surfaces with different pitches
  // compare equal. A null surface gives an empty vector, which is why a test checks the size of
  // its reference.
  static std::vector<Uint8> pixels(const SDL_Surface* s) {
    std::vector<Uint8> out;
    if (!s) return out;
    for (int y = 0; y < s->h; ++y) {
      const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
      out.insert(out.end(), row, row + s->w * 4);
    }
    return out;
  }
  // fromFile's pixels, and whether they came from the cache.
  static std::pair<std::vector<Uint8>, bool> load(const std::string& path) {
    // The counter only tells the roads apart by its change, so it is read just before and after
    // the call.
    const long before = imageload::counts().cacheReads;
    imageload::FromFile f = imageload::fromFile(path);
    std::vector<Uint8> out = pixels(f.surface);
    SDL_FreeSurface(f.surface);
    return {out, imageload::counts().cacheReads > before};
  }

  // Reads the whole file, lets the caller edit the bytes and writes them back. The inner block
  // closes the input before the file is truncated, and the temporary output stream is closed at
  // the end of its statement, so the change is on disk on return.
  static void rewrite(const std::string& file, const std::function<void(std::string&)>& edit) {
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    edit(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
};

}  // namespace

TEST_F(PixelCacheTest, FirstReadDecodesAndStoresTheSecondReadsTheSamePixels) {
  const std::string png = writePattern("sheet.png", 37, 21, 0);
  const std::vector<Uint8> truth = decoded(png);
  // The exact size, 37 * 21 * 4 = 3108 bytes, rules out an empty reference that would match
  // another failed load.
  ASSERT_EQ(truth.size(), 37u * 21u * 4u);
  // Asking for the cache file's path does not create the file.
  EXPECT_FALSE(fs::exists(pixelcache::fileFor(png)));

  const long decodes = imageload::counts().decodes;
  auto [first, fromCache1] = load(png);
  EXPECT_FALSE(fromCache1);
  EXPECT_EQ(imageload::counts().decodes, decodes + 1);
  EXPECT_EQ(first, truth);
  EXPECT_TRUE(fs::exists(pixelcache::fileFor(png)));

  auto [second, fromCache2] = load(png);
  EXPECT_TRUE(fromCache2);
  // The count has not moved since the first read, so the second one did no decoding.
  EXPECT_EQ(imageload::counts().decodes, decodes + 1);
  EXPECT_EQ(second, truth);
  // Nothing but the cache file is left in the folder.
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(pixelcache::folder())) ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(PixelCacheTest, AStaleOrDamagedFileFallsBackToThePng) {
  struct Case {
    const char* what;
    std::function<void(const std::string& png, const std::string& cacheFile)> spoil;
  };
  // Each case makes a valid cache file unusable in one way, from missing bytes to a single flipped
  // bit that leaves the length alone. The edits at bytes 0, 8 and 12 depend on the layout of the
  // file's header and must follow it if it changes.
  const Case cases[] = {
      {"the picture redrawn",
       [this](const std::string& png, const std::string&) {
         // The same name and size with another seed: the cache file itself stays intact and just
         // no longer belongs to the picture.
         writePattern(fs::path(png).filename().string(), 37, 21, 90);
       }},
      {"cut short", [](const std::string&, const std::string& f) { fs::resize_file(f, fs::file_size(f) - 9); }},
      {"a longer file", [](const std::string&, const std::string& f) { std::ofstream(f, std::ios::app) << "x"; }},
      {"a pixel changed",
       [](const std::string&, const std::string& f) { rewrite(f, [](std::string& b) { b.back() ^= 1; }); }},
      {"another magic",
       [](const std::string&, const std::string& f) { rewrite(f, [](std::string& b) { b[0] = 'X'; }); }},
      {"another version",
       [](const std::string&, const std::string& f) { rewrite(f, [](std::string& b) { b[8] += 1; }); }},
      {"another width",
       [](const std::string&, const std::string& f) { rewrite(f, [](std::string& b) { b[12] += 1; }); }},
      {"empty", [](const std::string&, const std::string& f) { std::ofstream(f, std::ios::trunc); }},
      {"removed", [](const std::string&, const std::string& f) { fs::remove(f); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new name for each case keeps one case from finding the cache file of another.
    const std::string png = writePattern("p" + std::to_string(n++) + ".png", 37, 21, 0);
    const std::string file = pixelcache::fileFor(png);
    load(png);
    // Proves that the copy was in use before it is spoiled; otherwise the fallback below would
    // show nothing.
    ASSERT_TRUE(load(png).second);
    c.spoil(png, file);
    auto [pixels, fromCache] = load(png);
    EXPECT_FALSE(fromCache);
    // The reference is decoded again here because the first case has changed the PNG itself.
    EXPECT_EQ(pixels, decoded(png));
    // The file is made again and serves the next read.
    auto [again, fromCache2] = load(png);
    EXPECT_TRUE(fromCache2);
    EXPECT_EQ(again, decoded(png));
  }
}

TEST_F(PixelCacheTest, WithoutAFolderNothingIsStored) {
  pixelcache::setFolder("");
  const std::string png = writePattern("plain.png", 5, 4, 3);
  EXPECT_EQ(pixelcache::fileFor(png), "");
  EXPECT_EQ(load(png).first, decoded(png));
  // The line above has already loaded this picture once, so a stored copy would show up here as a
  // cache read.
  EXPECT_FALSE(load(png).second);
  EXPECT_FALSE(fs::exists(tmp_.file("pixels")));
}

TEST_F(PixelCacheTest, ADrawnPictureIsHeldOnlyByTheRendererAndReadAgainWhenWanted) {
  const std::string png = writePattern("held.png", 16, 9, 11);
  TexturePtr t = TextureCache::getInstance()->addImage(png);
  ASSERT_NE(t, nullptr);
  // The director has no renderer in this test, so the loaded pixels wait in the texture's own
  // surface.
  EXPECT_TRUE(t->holdsSurface());
  auto renderer = Renderer::createOffscreen(32, 32);
  ASSERT_NE(renderer, nullptr);
  // Making the renderer's texture hands the pixels over, after which the copy in main memory is
  // released.
  ASSERT_NE(t->getSDLTexture(renderer->getSDLRenderer(), Renderer::liveGeneration()), nullptr);
  EXPECT_FALSE(t->holdsSurface());
  // A grey copy or another renderer reads the pixels again, unchanged.
  EXPECT_EQ(pixels(t->getSurface()), decoded(png));
  // Reading the surface brought the pixels back into memory, and asking for the renderer's texture
  // lets them go again.
  t->getSDLTexture(renderer->getSDLRenderer(), Renderer::liveGeneration());
  EXPECT_FALSE(t->holdsSurface());
}

TEST_F(PixelCacheTest, DecodesAreCountedByThread) {
  const std::string png = writePattern("counted.png", 4, 4, 1);
  // With the cache off, both loads below have to decode the PNG.
  pixelcache::setFolder("");
  const imageload::Counts before = imageload::counts();
  load(png);
  TextureCache::getInstance()->addImageAsync(png, {});
  TextureCache::getInstance()->waitForPendingLoads();
  tick(0);
  const imageload::Counts after = imageload::counts();
  // One decode from the direct load and one from the loader make two, of which just the direct one
  // ran on the main thread.
  EXPECT_EQ(after.decodes - before.decodes, 2);
  EXPECT_EQ(after.mainThreadDecodes - before.mainThreadDecodes, 1);
}

TEST_F(PixelCacheTest, ACachedPictureGoesStraightOntoTheRenderer) {
  const std::string png = writePattern("direct.png", 23, 17, 5);
  load(png);  // the cache file is made
  auto renderer = Renderer::createOffscreen(32, 32);
  ASSERT_NE(renderer, nullptr);
  // With a renderer known to the director, a cached picture can be streamed onto it during
  // loading. The director is given a plain pointer, so it has to be cleared before the renderer is
  // destroyed.
  director().setRenderer(renderer.get());
  auto* cache = TextureCache::getInstance();
  struct Case {
    const char* what;
    bool async;
    bool spoil;
  };
  for (const Case& c : {Case{"at once", false, false}, Case{"on the loader", true, false},
                        Case{"a damaged copy", false, true}, Case{"a damaged copy on the loader", true, true}}) {
    SCOPED_TRACE(c.what);
    // A texture still held under this key would be returned as it is, and neither the cache file
    // nor the PNG would be read.
    cache->removeAllTextures();
    // Flipping a bit twice would restore the file. The second damaged case works because the
    // decode in the first one has stored a good copy again.
    if (c.spoil) rewrite(pixelcache::fileFor(png), [](std::string& b) { b[b.size() / 2] ^= 4; });
    const long decodes = imageload::counts().decodes;
    TexturePtr t;
    if (c.async) {
      cache->addImageAsync(png, {});
      cache->waitForPendingLoads();
      // The finished load is collected by a tick on the main thread before the texture is looked
      // up.
      tick(0);
      t = cache->getTextureForKey(png);
    } else {
      t = cache->addImage(png);
    }
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 23);
    EXPECT_EQ(t->getPixelsHigh(), 17);
    // A good copy costs no decode, while a damaged one costs exactly one for the fallback to the
    // PNG.
    EXPECT_EQ(imageload::counts().decodes - decodes, c.spoil ? 1 : 0);
    if (!c.spoil) {
      EXPECT_FALSE(t->holdsSurface());
    }
    EXPECT_EQ(pixels(t->getSurface()), decoded(png));
  }
  // The textures belong to the local renderer, so they are dropped while it still exists.
  cache->removeAllTextures();
  director().setRenderer(nullptr);
}

// Whether a picture is wholly opaque is known on both roads onto the
// renderer: decoded from the file, and streamed from the cache.
TEST_F(PixelCacheTest, APicturesOpacityIsKnownOnBothRoadsOntoTheRenderer) {
  auto renderer = Renderer::createOffscreen(32, 32);
  ASSERT_NE(renderer, nullptr);
  director().setRenderer(renderer.get());
  auto* cache = TextureCache::getInstance();
  const std::string solid = writePng("solid.png", 9, 7, {10, 20, 30, 255});
  const std::string seeThrough = writePattern("see-through.png", 9, 7, 3);
  struct Case {
    const char* what;
    // A reference is enough here, as both strings live longer than the loop.
    const std::string& png;
    bool opaque;
  };
  for (const Case& c : {Case{"opaque", solid, true}, Case{"half-transparent pixels", seeThrough, false}}) {
    // The order matters: the first round decodes and stores the picture, which gives the second
    // round a cache file to read.
    for (bool cached : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (cached ? ", from the cache" : ", decoded"));
      cache->removeAllTextures();
      const long reads = imageload::counts().cacheReads;
      TexturePtr t = cache->addImage(c.png);
      ASSERT_NE(t, nullptr);
      ASSERT_NE(t->getSDLTexture(renderer->getSDLRenderer(), renderer->getGeneration()), nullptr);
      EXPECT_EQ(imageload::counts().cacheReads - reads, cached ? 1 : 0);
      EXPECT_EQ(t->isOpaque(), c.opaque);
    }
  }
  cache->removeAllTextures();
  director().setRenderer(nullptr);
}

// The package's folder of decoded pictures is read after the data folder's
// and never written: its copy spares the decode, a stale one is passed over
// for the PNG, whose pixels then go to the data folder as usual.
TEST_F(PixelCacheTest, ThePackagesDecodedPicturesAreReadAndNeverWritten) {
  const std::string png = writePattern("shipped.png", 19, 11, 9);
  const std::string package = tmp_.file("package-pixels");
  // The package folder first plays the ordinary cache folder, because a package folder is not
  // written to.
  pixelcache::setFolder(package);
  load(png);  // the package's copy, made as the build makes it
  pixelcache::setFolder(tmp_.file("data-pixels"));
  pixelcache::setPackageFolder(package);
  struct Case {
    const char* what;
    bool stale;
  };
  // The stale case must come last: the package's copy is not repaired, so no good copy would be
  // left after it.
  for (const Case& c : {Case{"a good copy", false}, Case{"a stale copy", true}}) {
    SCOPED_TRACE(c.what);
    // An empty data folder makes sure that a hit can come from the package alone.
    fs::remove_all(tmp_.file("data-pixels"));
    if (c.stale)
      rewrite(fs::path(package) / fs::path(pixelcache::fileFor(png)).filename(),
              [](std::string& b) { b[b.size() - 3] ^= 1; });
    const long decodes = imageload::counts().decodes;
    const auto [pixels, cached] = load(png);
    EXPECT_EQ(pixels, decoded(png));
    EXPECT_EQ(cached, !c.stale);
    EXPECT_EQ(imageload::counts().decodes - decodes, c.stale ? 1 : 0);
    EXPECT_EQ(fs::exists(pixelcache::fileFor(png)), c.stale) << "only a decode writes to the data folder";
  }
}
