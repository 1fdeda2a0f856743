/*
 * Writes small property-list sprite sheets and images to a temporary directory, loads them into
 * the shared sprite frame cache, and checks lookups, removal and logged errors. The image is
 * written before a sheet that needs it, since adding a sheet fails when its image does not load.
 * The cache is a singleton, so within a test each check sees what the earlier calls left in it.
 */
#include <gtest/gtest.h>

#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class SpriteFrameCacheTest : public testsupport::EngineTest {
 protected:
  SpriteFrameCache& cache() { return *SpriteFrameCache::getInstance(); }
  // Wraps frame entries in a full property list whose metadata names sheet.png. The entries must
  // already be spelled in the style of the given format number, because nothing here checks one
  // against the other.
  std::string sheet(const std::string& name, const std::string& frames, int format = 2) {
    return tmp_.write(name, R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>frames</key><dict>)" + frames +
                                R"(</dict>
<key>metadata</key><dict><key>format</key><integer>)" +
                                std::to_string(format) +
                                R"(</integer><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)");
  }
  // Makes one entry in the format 2 spelling, with geometry as brace strings such as
  // {{0,0},{20,10}}. The text is pasted in unescaped, so a name must not hold XML markup
  // characters.
  static std::string frame2(const std::string& name, const std::string& rect, bool rotated, const std::string& offset,
                            const std::string& source) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string><key>offset</key><string>" +
           offset + "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>sourceSize</key><string>" + source + "</string></dict>";
  }
};
}  // namespace

TEST_F(SpriteFrameCacheTest, SheetFramesLookupAndRemoval) {
  writePng("sheet.png", 64, 64, {200, 0, 0, 255});
  // Frame a is trimmed: its 20 x 10 rectangle stands for a 24 x 14 original, so mixing up the two
  // sizes would fail the checks below.
  std::string plist = sheet("ui.plist", frame2("1/a.png", "{{0,0},{20,10}}", false, "{1,-1}", "{24,14}") +
                                            frame2("1/b.png", "{{20,0},{30,16}}", true, "{0,0}", "{30,16}"));
  ASSERT_TRUE(cache().addSpriteFramesWithFile(plist));
  EXPECT_TRUE(cache().isSpriteFramesWithFileLoaded(plist));
  auto a = cache().getSpriteFrameByName("1/a.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getRect(), Rect(0, 0, 20, 10));
  EXPECT_EQ(a->getOffset(), Vec2(1, -1));
  EXPECT_EQ(a->getOriginalSize(), Size(24, 14));
  EXPECT_TRUE(cache().getSpriteFrameByName("1/b.png")->isRotated());
  EXPECT_EQ(cache().getSheetForFrame("1/b.png"), plist);

  auto sprite = Sprite::createWithSpriteFrameName("1/a.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(24, 14));  // untrimmed size
  EXPECT_EQ(Sprite::createWithSpriteFrameName("1/none.png"), nullptr);
  EXPECT_TRUE(logMentions("sprite frame not found: 1/none.png"));

  // In use by a sprite: kept; the other goes.
  a.reset();
  // The local handle has to be released before this call, or it would keep the frame in use by
  // itself and the sprite's hold would go untested. The lookup of 1/b.png above was a temporary
  // and holds nothing.
  cache().removeUnusedSpriteFrames();
  EXPECT_NE(cache().getSpriteFrameByName("1/a.png"), nullptr);
  EXPECT_EQ(cache().getSpriteFrameByName("1/b.png"), nullptr);
  // Removal by file drops a frame even while a sprite uses it; the sprite's own reference keeps
  // that frame alive.
  cache().removeSpriteFramesFromFile(plist);
  EXPECT_EQ(cache().getSpriteFrameByName("1/a.png"), nullptr);
  EXPECT_FALSE(cache().isSpriteFramesWithFileLoaded(plist));
  // The sprite keeps drawing its frame.
  EXPECT_NE(sprite->getSpriteFrame(), nullptr);
}

TEST_F(SpriteFrameCacheTest, FormatZeroAndThreeAndAliases) {
  writePng("sheet.png", 64, 64, {0, 0, 0, 255});
  // Format 0 gives each number its own key. The original height of -9 has to come out as 9, so the
  // sign is dropped.
  std::string f0 =
      sheet("zero.plist",
            "<key>z</key><dict><key>x</key><integer>2</integer><key>y</key><integer>3</integer>"
            "<key>width</key><integer>5</integer><key>height</key><integer>6</integer>"
            "<key>offsetX</key><real>0.5</real><key>offsetY</key><real>0</real>"
            "<key>originalWidth</key><integer>8</integer><key>originalHeight</key><integer>-9</integer></dict>",
            0);
  ASSERT_TRUE(cache().addSpriteFramesWithFile(f0));
  auto z = cache().getSpriteFrameByName("z");
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->getRect(), Rect(2, 3, 5, 6));
  EXPECT_EQ(z->getOriginalSize(), Size(8, 9));
  std::string f3 =
      sheet("three.plist",
            "<key>t</key><dict><key>aliases</key><array><string>t_alias</string></array>"
            "<key>spriteOffset</key><string>{0,0}</string><key>spriteSourceSize</key><string>{4,4}</string>"
            "<key>textureRect</key><string>{{1,1},{4,4}}</string><key>textureRotated</key><false/></dict>",
            3);
  ASSERT_TRUE(cache().addSpriteFramesWithFile(f3));
  // Compares pointers: an alias is a second name for the same frame object, not a copy.
  EXPECT_EQ(cache().getSpriteFrameByName("t_alias"), cache().getSpriteFrameByName("t"));
}

TEST_F(SpriteFrameCacheTest, BrokenSheetsGiveClearErrorsAndAddNothing) {
  struct Case {
    std::string name;
    std::string contents;
    std::string logged;
  };
  writePng("sheet.png", 8, 8, {0, 0, 0, 255});
  std::vector<Case> cases = {
      {"cut.plist", "<plist><dict><key>frames</key><dict>", "malformed"},
      {"noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>", "no \"frames\""},
      {"array.plist", "<plist><array/></plist>", "not a dictionary"},
      {"badint.plist", "<plist><dict><key>frames</key><integer>x</integer></dict></plist>", "bad integer"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(cache().addSpriteFramesWithFile(tmp_.write(c.name, c.contents))) << c.name;
    EXPECT_TRUE(logMentions(c.logged)) << c.name;
  }
  EXPECT_FALSE(cache().addSpriteFramesWithFile("spsheet/none.plist"));
  EXPECT_TRUE(logMentions("sprite sheet not found"));
  // A sheet whose image is missing.
  std::string lonely = tmp_.write("other/lonely.plist", "<plist><dict><key>frames</key><dict/></dict></plist>");
  // This sheet names no texture and no image was written under other/, so the load fails even
  // though its frame list is empty.
  EXPECT_FALSE(cache().addSpriteFramesWithFile(lonely));
  EXPECT_TRUE(logMentions("does not load"));
  // One count at the end covers all the failed loads above.
  EXPECT_EQ(cache().getSpriteFrameCount(), 0u);
}
