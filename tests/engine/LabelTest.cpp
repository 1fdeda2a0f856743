#include <gtest/gtest.h>

#include "engine/FontCache.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class LabelTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (FontCache::getInstance()->fallbackFontPath().empty()) GTEST_SKIP() << "no Chinese font installed";
  }
};
}  // namespace

TEST_F(LabelTest, MeasuresChineseTextWrapsAndAligns) {
  auto one = Label::createWithTTF("是", "fonts/missing.ttf", 30);
  EXPECT_TRUE(logMentions("font fonts/missing.ttf not found"));
  Size s1 = one->getContentSize();
  EXPECT_GT(s1.width, 20);
  EXPECT_GT(s1.height, 20);
  auto four = Label::createWithTTF("是是是是", "fonts/missing.ttf", 30);
  EXPECT_NEAR(four->getContentSize().width, 4 * s1.width, 4);
  EXPECT_EQ(four->getStringLength(), 4u);

  // A width of 1: one character per line.
  four->setMaxLineWidth(1);
  EXPECT_EQ(four->getStringNumLines(), 4);
  EXPECT_NEAR(four->getContentSize().width, s1.width, 2);
  EXPECT_GT(four->getContentSize().height, 3.5 * s1.height);

  // Latin text breaks at spaces.
  auto words = Label::createWithTTF("hello big world", "", 20);
  float full = words->getContentSize().width;
  words->setMaxLineWidth(full * 0.7f);
  EXPECT_EQ(words->getStringNumLines(), 2);

  // A dimensions box fixes the content size whatever the text.
  auto boxed = Label::createWithTTF("短", "", 20, Size(200, 80), TextHAlignment::Center, TextVAlignment::Center);
  EXPECT_EQ(boxed->getContentSize(), Size(200, 80));
  // Outline widens the measured size by twice its width.
  auto outlined = Label::createWithTTF("是", "", 30);
  outlined->enableOutline({0, 0, 0, 255}, 2);
  EXPECT_NEAR(outlined->getContentSize().width, s1.width + 4, 1);
  // Line spacing adds between lines.
  auto two = Label::createWithTTF("a\nb", "", 20);
  float h = two->getContentSize().height;
  two->setLineSpacing(10);
  EXPECT_NEAR(two->getContentSize().height, h + 10, 1);
}

TEST_F(LabelTest, DrawsTextInItsColour) {
  auto renderer = Renderer::createOffscreen(720, 1280);
  director().setRenderer(renderer.get());
  Scene* scene = runScene();
  auto label = Label::createWithTTF("■■■", "", 60);
  label->setTextColor({0, 255, 0, 255});
  label->setPosition(360, 640);
  scene->addChild(label);
  director().drawScene();
  int green = 0;
  for (int x = 260; x < 460; x += 2) {
    Color4B c = renderer->readPixel(x, 640);
    if (c.g > 200 && c.r < 50) ++green;
  }
  EXPECT_GT(green, 10);
}

// The outline stands its width out of the text on every side: to the left,
// the first outline pixel is that width before the first text pixel.
TEST_F(LabelTest, TheOutlineStandsItsWidthAroundTheText) {
  auto renderer = Renderer::createOffscreen(720, 1280);
  director().setRenderer(renderer.get());
  Scene* scene = runScene();
  for (int width : {2, 4}) {
    SCOPED_TRACE(width);
    scene->removeAllChildren();
    auto label = Label::createWithTTF("■■", "", 60, Size(400, 100), TextHAlignment::Center, TextVAlignment::Center);
    label->setTextColor({0, 255, 0, 255});
    label->enableOutline({255, 0, 0, 255}, width);
    label->setPosition(360, 640);
    scene->addChild(label);
    director().drawScene();
    int firstRed = -1, firstGreen = -1;
    for (int x = 160; x < 560; ++x) {
      const Color4B c = renderer->readPixel(x, 640);
      if (firstRed < 0 && c.r > 200 && c.g < 50) firstRed = x;
      if (firstGreen < 0 && c.g > 200 && c.r < 50) firstGreen = x;
    }
    ASSERT_GE(firstRed, 0);
    ASSERT_GE(firstGreen, 0);
    EXPECT_NEAR(firstGreen - firstRed, width, 1);
  }
}
