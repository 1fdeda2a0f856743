/*
 * Tests buttons, stretched sprites and image views through touches sent to the event system and
 * pixels read back from the drawn scene. A button picks its visible face from its pressed and
 * bright state, and falls back to the normal face when an image is missing. Stretching and the
 * grey state are checked both by size or counter and by colour. The images are plain red, green
 * and blue, so one pixel tells which face was drawn.
 */
#include <gtest/gtest.h>

#include "engine/Sprite.h"
#include "engine/draw/ColorEffect.h"
#include "engine/fixtures/RenderFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Scale9Sprite.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ButtonTest : public RenderTest {
 protected:
  // The base set-up must come first, since the images are written with its helpers.
  void SetUp() override {
    RenderTest::SetUp();
    normal = writePng("n.png", 40, 30, {255, 0, 0, 255});
    pressed = writePng("p.png", 40, 30, {0, 255, 0, 255});
    disabled = writePng("d.png", 40, 30, {0, 0, 255, 255});
  }
  std::string normal, pressed, disabled;
};

}  // namespace

TEST_F(ButtonTest, FacesFollowPressAndBrightAndCallbacksFireOncePerTouch) {
  auto b = Button::create(normal, pressed, disabled);
  b->setPosition(100, 100);
  scene_->addChild(b);
  EXPECT_EQ(b->getContentSize(), Size(40, 30));
  int ended = 0, began = 0;
  b->addTouchEventListener([&](Widget*, Widget::TouchEventType t) {
    if (t == Widget::TouchEventType::ENDED) ++ended;
    if (t == Widget::TouchEventType::BEGAN) ++began;
  });
  EXPECT_EQ(b->getVisibleRenderer(), b->getRendererNormal());
  // The position is the button's centre, so this point hits it, and the pressed face must show
  // before the touch ends.
  events().handleTouchBegan(0, {100, 100});
  EXPECT_EQ(b->getVisibleRenderer(), b->getRendererClicked());
  draw();
  EXPECT_TRUE(near(at(100, 100), {0, 255, 0, 255}));
  events().handleTouchEnded(0, {100, 100});
  EXPECT_EQ(b->getVisibleRenderer(), b->getRendererNormal());
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(began, 1);

  // Two separate switches: bright chooses the face, enabled decides whether touches count. The tap
  // below therefore leaves the counter at 1.
  b->setBright(false);
  b->setEnabled(false);
  EXPECT_EQ(b->getVisibleRenderer(), b->getRendererDisabled());
  tap({100, 100});
  EXPECT_EQ(ended, 1);
}

TEST_F(ButtonTest, EmptyNamesShowNothingAndZoomStandsInForAMissingPressedFace) {
  auto b = Button::create(normal, "", "");
  // With this on, a press scales the normal face to 1.1 and the release brings it back to 1.
  b->setPressedActionEnabled(true);
  b->setPosition(100, 100);
  scene_->addChild(b);
  events().handleTouchBegan(0, {100, 100});
  EXPECT_EQ(b->getVisibleRenderer(), b->getRendererNormal());
  EXPECT_FLOAT_EQ(b->getRendererNormal()->getScale(), 1.1f);
  events().handleTouchEnded(0, {100, 100});
  EXPECT_FLOAT_EQ(b->getRendererNormal()->getScale(), 1.f);
  b->setBright(false);  // no disabled image: the normal face stays
  EXPECT_EQ(b->getVisibleRenderer(), b->getRendererNormal());

  // An invisible button of a size: no images at all, still touchable.
  auto invisible = Button::create();
  // Centred on (400, 400), this size covers x from 352 to 448 and y from 338.4 to 461.6, so the
  // tap at (440, 455) lands inside near a corner.
  invisible->setContentSize({96, 123.2f});
  invisible->setPosition(400, 400);
  int hits = 0;
  invisible->addTouchEventListener(
      [&](Widget*, Widget::TouchEventType t) { hits += t == Widget::TouchEventType::ENDED; });
  scene_->addChild(invisible);
  draw();
  // The background colour shows through, so the button has drawn nothing.
  EXPECT_TRUE(near(at(400, 400), {0, 0, 0, 255}));
  tap({440, 455});
  EXPECT_EQ(hits, 1);
}

TEST_F(ButtonTest, NineSliceButtonStretchesToItsSize) {
  auto b = Button::create(normal, pressed);
  b->setScale9Enabled(true);
  // Around (300, 300) this covers x from 205 to 395 and y from 270 to 330. The first two points
  // read below lie 5 inside opposite corners, the third 5 beyond the right edge.
  b->setContentSize({190, 60});
  b->setPosition(300, 300);
  scene_->addChild(b);
  EXPECT_EQ(b->getRendererNormal()->getContentSize(), Size(190, 60));
  draw();
  EXPECT_TRUE(near(at(210, 275), {255, 0, 0, 255}));
  EXPECT_TRUE(near(at(390, 325), {255, 0, 0, 255}));
  EXPECT_TRUE(near(at(400, 300), {0, 0, 0, 255}));
}

TEST_F(ButtonTest, GreyStateIsSharedAndCopiesATextureOnce) {
  auto a = Scale9Sprite::create(normal);
  auto b = Scale9Sprite::create(normal);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(ProgramState::getGray(), ProgramState::getGray());
  // The counter belongs to the class and may already have been raised, so the checks compare with
  // this value.
  std::size_t before = ProgramState::grayCopiesMade();
  a->setProgramState(ProgramState::getGray());
  b->setProgramState(ProgramState::getGray());
  a->setPosition(100, 100);
  b->setPosition(200, 100);
  scene_->addChild(a);
  scene_->addChild(b);
  draw();
  // Two sprites of the same image share one grey copy, which is made at drawing time or before,
  // not once per sprite.
  EXPECT_EQ(ProgramState::grayCopiesMade(), before + 1);
  Color4B g = at(100, 100);
  // Equal channels mean grey, and a value above 40 rules out that the black background was read
  // instead.
  EXPECT_EQ(g.r, g.g);
  EXPECT_EQ(g.g, g.b);
  EXPECT_GT(g.r, 40);
  b->setProgramState(ProgramState::getNormal());
  draw();
  EXPECT_TRUE(near(at(200, 100), {255, 0, 0, 255}));

  // A plain sprite takes the same state and keeps its texture rect.
  auto sp = Sprite::create(normal);
  // Half of the 40-wide image is shown; the size check below proves that the grey texture is
  // swapped in without resetting this rectangle.
  sp->setTextureRect(Rect(0, 0, 20, 30));
  sp->setPosition(300, 100);
  scene_->addChild(sp);
  effects::setProgramState(*sp, ProgramState::getGray());
  EXPECT_EQ(effects::getProgramState(*sp), ProgramState::getGray());
  EXPECT_EQ(sp->getContentSize(), Size(20, 30));
  EXPECT_EQ(ProgramState::grayCopiesMade(), before + 1);  // the same texture: no new copy
  draw();
  Color4B sg = at(300, 100);
  EXPECT_EQ(sg.r, sg.b);
  // Going back to the normal state must bring back the original red, so the grey copy may not
  // replace the source texture.
  effects::setProgramState(*sp, ProgramState::getNormal());
  draw();
  EXPECT_TRUE(near(at(300, 100), {255, 0, 0, 255}));
}

TEST_F(ButtonTest, NineSliceSpriteNeverGoesBelowItsImageAndImageViewKeepsItsSize) {
  auto s = Scale9Sprite::create(normal);
  s->setPreferredSize({10, 10});
  EXPECT_EQ(s->getContentSize(), Size(40, 30));
  // The lower bound works per axis: the width grows to 200 while the height of 20 is raised to the
  // image's 30.
  s->setPreferredSize({200, 20});
  EXPECT_EQ(s->getContentSize(), Size(200, 30));
  EXPECT_EQ(Scale9Sprite::create(tmp_.file("missing.png")), nullptr);

  auto v = ImageView::create(normal);
  EXPECT_EQ(v->getContentSize(), Size(40, 30));
  v->setScale9Enabled(true);
  v->setCapInsets(Rect(0, 15, 1, 1));
  v->setContentSize({268, 220});
  // The new image measures 40 by 30, but with nine-slice on, the size set before stays.
  v->loadTexture(pressed);
  EXPECT_EQ(v->getContentSize(), Size(268, 220));
  // Unlike Scale9Sprite, which gives null for a missing file, an ImageView is still created and
  // has an empty size.
  auto empty = ImageView::create(tmp_.file("missing.png"));
  EXPECT_EQ(empty->getContentSize(), Size());
}
