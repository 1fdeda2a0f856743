/*
 * Loads good, missing, cut-off and non-image files through the shared texture cache, first
 * directly and then asynchronously. Asynchronous loading has two stages: waiting lets the loads
 * finish, and the next tick delivers the callbacks, so a test has to do both before it looks at
 * the results.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class TextureCacheTest : public testsupport::EngineTest {
 protected:
  TextureCache& cache() { return *TextureCache::getInstance(); }
  // The first bytes of a real PNG, cut off.
  std::string truncatedPng() {
    std::string good = writePng("good_for_cut.png", 64, 64, {1, 2, 3, 255});
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Half of the file still gets far enough into decoding to be logged as truncated, unlike the
    // plain text file used below.
    return tmp_.write("cut.png", bytes.substr(0, bytes.size() / 2));
  }
};
}  // namespace

TEST_F(TextureCacheTest, SyncLoadsShareTexturesAndReportBadFiles) {
  std::string path = writePng("a.png", 8, 6, {9, 9, 9, 255});
  auto t = cache().addImage(path);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getPixelsWide(), 8);
  EXPECT_EQ(t->getPixelsHigh(), 6);
  EXPECT_EQ(cache().addImage(path), t);
  EXPECT_EQ(cache().getTextureForKey(path), t);

  EXPECT_EQ(cache().addImage("img/missing.png"), nullptr);
  EXPECT_TRUE(logMentions("image not found: img/missing.png"));
  EXPECT_EQ(cache().addImage(truncatedPng()), nullptr);
  EXPECT_TRUE(logMentions("truncated"));
  EXPECT_EQ(cache().addImage(tmp_.write("text.png", "not an image")), nullptr);
  EXPECT_EQ(Sprite::create("img/missing.png"), nullptr);

  // Only the cache holds it: dropped as unused.
  t.reset();
  // The test's own pointer must be released first, as it would count as a use. The zero afterwards
  // also shows that the failed loads left no entries.
  cache().removeUnusedTextures();
  EXPECT_EQ(cache().getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, EveryAsyncRequestReportsOnTheMainThreadAtTick) {
  std::string good = writePng("b.png", 4, 4, {0, 0, 0, 255});
  std::string cut = truncatedPng();
  std::map<std::string, bool> reports;  // name -> loaded
  int calls = 0;
  // The good file is asked for twice: four requests give four calls but just three keys in the
  // map, hence the separate counter.
  for (const std::string& name : {good, std::string("nowhere.png"), cut, good}) {
    // The name is captured by value because the callback runs in a later tick, after the loop
    // variable is gone.
    cache().addImageAsync(name, [&, name](TexturePtr t) {
      ++calls;
      reports[name] = t != nullptr;
    });
  }
  cache().waitForPendingLoads();
  EXPECT_EQ(calls, 0);  // nothing before the frame
  tick(0.f);
  EXPECT_EQ(calls, 4);
  EXPECT_TRUE(reports[good]);
  EXPECT_FALSE(reports["nowhere.png"]);
  EXPECT_FALSE(reports[cut]);
  EXPECT_EQ(cache().pendingAsyncCount(), 0u);
  // The async load filled the cache.
  EXPECT_NE(cache().getTextureForKey(good), nullptr);

  // A cancelled request stays silent.
  int h = cache().addImageAsync(writePng("c.png", 2, 2, {0, 0, 0, 255}), [&](TexturePtr) { ++calls; });
  // Cancelling comes before the tick that would deliver the callback, so the count stays at 4.
  cache().cancelAsync(h);
  cache().waitForPendingLoads();
  tick(0.f);
  EXPECT_EQ(calls, 4);
}
