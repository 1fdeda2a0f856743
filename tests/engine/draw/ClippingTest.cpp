#include <gtest/gtest.h>

#include <functional>

#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/draw/ClippingNode.h"
#include "engine/draw/DrawNode.h"
#include "engine/fixtures/RenderFixture.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

using namespace engine;

namespace {
class ClippingTest : public RenderTest {};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
// A colour layer that counts its draws.
struct Counted : LayerColor {
  int draws = 0;
  void draw(Renderer& r, const AffineTransform& t) override {
    ++draws;
    LayerColor::draw(r, t);
  }
};
}  // namespace

TEST_F(ClippingTest, RectangleClipShowsOnlyTheInsideAndCutsTouches) {
  auto clip = ClippingNode::createWithRect(Rect(100, 100, 200, 100));
  auto fill = LayerColor::create(kRed, 720, 1280);
  clip->addChild(fill);
  auto w = ui::Widget::create();
  w->setContentSize({100, 100});
  w->setPosition(150, 200);  // spans y 150..250: its top half is outside the clip
  w->setTouchEnabled(true);
  int began = 0;
  w->addTouchEventListener(
      [&](ui::Widget*, ui::Widget::TouchEventType t) { began += t == ui::Widget::TouchEventType::BEGAN; });
  clip->addChild(w);
  scene_->addChild(clip);
  draw();
  EXPECT_TRUE(near(at(150, 150), kRed));
  EXPECT_TRUE(near(at(50, 150), kBlack));
  EXPECT_TRUE(near(at(150, 250), kBlack));
  tap({150, 240});
  EXPECT_EQ(began, 0);
  tap({150, 175});
  EXPECT_EQ(began, 1);
}

TEST_F(ClippingTest, NineSliceStencilClipsToItsBox) {
  auto frame = ui::Scale9Sprite::create(writePng("frame.png", 20, 20, {255, 255, 255, 255}));
  ASSERT_TRUE(frame);
  frame->setPreferredSize({300, 200});
  auto clip = ClippingNode::create(frame);
  clip->setAlphaThreshold(0);
  clip->setPosition(360, 640);
  frame->setPosition(0, 0);  // centred on the clipping node
  auto fill = LayerColor::create(kRed, 720, 1280);
  fill->setPosition(-360, -640);
  clip->addChild(fill);
  scene_->addChild(clip);
  draw();
  EXPECT_TRUE(near(at(360, 640), kRed));
  EXPECT_TRUE(near(at(220, 640), kRed));
  EXPECT_TRUE(near(at(200, 640), kBlack));
  EXPECT_TRUE(near(at(360, 760), kBlack));
}

TEST_F(ClippingTest, ScrollViewClipsItsContentWhenAsked) {
  auto sv = ui::ScrollView::create();
  sv->setContentSize({200, 200});
  sv->setInnerContainerSize({200, 1000});
  sv->setPosition(100, 100);
  sv->addChildToInner(LayerColor::create(kRed, 400, 1000));
  scene_->addChild(sv);
  sv->setClippingEnabled(true);
  draw();
  EXPECT_TRUE(near(at(150, 150), kRed));
  EXPECT_TRUE(near(at(350, 150), kBlack));
  sv->setClippingEnabled(false);
  draw();
  EXPECT_TRUE(near(at(350, 150), kRed));
}

TEST_F(ClippingTest, DrawNodeFillsAndOutlines) {
  auto d = DrawNode::create(2);
  d->drawSolidRect({100, 100}, {200, 200}, kRed);
  EXPECT_EQ(d->triangleCount(), 2u);
  d->drawRect({300, 300}, {400, 400}, Color4B{0, 255, 0, 255});
  d->drawSegment({500, 100}, {600, 100}, 10, Color4B{0, 0, 255, 255});
  d->drawCatmullRom({{100, 600}, {200, 700}, {300, 600}}, 30, kRed);
  d->drawCubicBezier({100, 900}, {150, 1000}, {250, 1000}, {300, 900}, 20, kRed);
  scene_->addChild(d);
  draw();
  EXPECT_TRUE(near(at(150, 150), kRed));
  EXPECT_TRUE(near(at(300, 350), {0, 255, 0, 255}));  // on the outline
  EXPECT_TRUE(near(at(350, 350), kBlack));            // inside the outline
  EXPECT_TRUE(near(at(605, 100), {0, 0, 255, 255}));  // the round end
  bool onSpline = false;                              // the spline passes through its middle point
  for (int dy = -2; dy <= 2; ++dy) onSpline = onSpline || near(at(200, 700 + dy), kRed, 60);
  EXPECT_TRUE(onSpline);
  d->clear();
  EXPECT_EQ(d->triangleCount(), 0u);
}

TEST_F(ClippingTest, AlphaThresholdLetsOnlyTheStencilsOpaquePixelsThrough) {
  auto make = [&](float threshold, const std::string& image, Vec2 at) {
    auto stencil = Sprite::create(image);
    auto clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(threshold);
    clip->setPosition(at);
    auto fill = LayerColor::create(kRed, 200, 200);
    fill->setPosition(-100, -100);
    clip->addChild(fill);
    scene_->addChild(clip);
    return clip;
  };
  std::string clear = writePng("clear.png", 100, 100, {255, 255, 255, 0});
  std::string solid = writePng("solid.png", 100, 100, {255, 255, 255, 255});
  make(0, clear, {150, 150});  // a fully transparent stencil hides everything
  make(1, clear, {400, 150});  // threshold 1: the stencil's whole box shows
  make(0, solid, {150, 400});
  draw();
  EXPECT_TRUE(near(at(150, 150), kBlack));
  EXPECT_TRUE(near(at(400, 150), kRed));
  EXPECT_TRUE(near(at(150, 400), kRed));
  EXPECT_TRUE(near(at(150, 460), kBlack));  // outside the stencil's 100 x 100
}

// A stencil that is not its whole box (here only its right half is drawn)
// masks the same wherever it stands, also half off the screen; one that is
// its whole box clips to the box, and keeps doing so as it moves.
TEST_F(ClippingTest, MaskedStencilsShowTheirShapeAnywhereAndWholeBoxesClipToTheBox) {
  auto make = [&](bool half, Vec2 at) {
    auto stencil = Node::create();
    stencil->setContentSize({100, 100});
    auto shape = LayerColor::create(Color4B{255, 255, 255, 255}, half ? 50 : 100, 100);
    shape->setPosition(half ? 50 : 0, 0);
    stencil->addChild(shape);
    auto clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0);
    clip->setPosition(at);
    auto fill = LayerColor::create(kRed, 300, 300);
    fill->setPosition(-100, -100);
    clip->addChild(fill);
    scene_->addChild(clip);
    return clip;
  };
  struct Case {
    bool half;
    Vec2 at;
  };
  const Case cases[] = {{true, {100, 100}}, {true, {600, 1000}}, {true, {-30, 1230}}, {false, {300, 600}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.half << " at " << c.at.x << ", " << c.at.y);
    auto clip = make(c.half, c.at);
    for (int frame = 0; frame < 2; ++frame) {
      draw();
      const Vec2 right{c.at.x + 75, c.at.y + 50}, left{c.at.x + 25, c.at.y + 50};
      if (right.x >= 0) {
        EXPECT_TRUE(near(at(right.x, right.y), kRed));
      }
      if (left.x >= 0) {
        EXPECT_TRUE(near(at(left.x, left.y), c.half ? kBlack : kRed));
      }
      EXPECT_TRUE(near(at(c.at.x + 50, c.at.y - 20), kBlack)) << "below the stencil's box";
    }
    clip->setPosition(c.at.x + 10, c.at.y);
    draw();
    if (c.at.x >= 0) {
      EXPECT_TRUE(near(at(c.at.x + 5, c.at.y + 50), kBlack)) << "the box moved on";
    }
    EXPECT_TRUE(near(at(c.at.x + 95, c.at.y + 50), kRed));
    clip->removeFromParent();
  }
}

// Still content behind a shaped stencil is composed once and shown again
// while nothing it depends on changes; a move, a fade or a new child composes
// it anew, with the pixels a live clip draws.
TEST_F(ClippingTest, StillContentIsComposedOnceAndAgainWhenItsPlaceOrLookChanges) {
  auto make = [&](bool still, Vec2 at) {
    auto stencil = Node::create();
    stencil->setContentSize({100, 100});
    auto shape = LayerColor::create(Color4B{255, 255, 255, 255}, 50, 100);
    shape->setPosition(50, 0);
    stencil->addChild(shape);
    auto clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0);
    clip->setContentStill(still);
    clip->setPosition(at);
    auto fill = std::make_shared<Counted>();
    fill->setColor({255, 0, 0});
    fill->setContentSize({100, 100});
    clip->addChild(fill);
    scene_->addChild(clip);
    return std::make_pair(clip, fill);
  };
  auto [still, stillFill] = make(true, {100, 100});
  auto [live, liveFill] = make(false, {400, 100});
  auto same = [&] {
    for (float y : {110.f, 150.f, 190.f})
      for (float dx : {5.f, 45.f, 55.f, 95.f}) {
        SCOPED_TRACE(testing::Message() << dx << ", " << y);
        const Vec2 s = still->getPosition(), l = live->getPosition();
        EXPECT_EQ(at(s.x + dx, y - 100 + s.y), at(l.x + dx, y - 100 + l.y));
      }
  };
  for (int frame = 0; frame < 3; ++frame) draw();
  EXPECT_EQ(stillFill->draws, 1);
  EXPECT_EQ(liveFill->draws, 3);
  same();
  EXPECT_TRUE(near(at(175, 150), kRed));
  EXPECT_TRUE(near(at(125, 150), kBlack));

  struct Change {
    const char* what;
    std::function<void(Node*)> apply;
  };
  const Change changes[] = {
      {"moved",
       [](Node* c) {
         c->setPosition(c->getPosition() + Vec2{0, 30});
       }},
      {"faded", [](Node* c) { c->setOpacity(128); }},
      {"a child added",
       [](Node* c) {
         c->addChild(LayerColor::create({0, 0, 255, 255}, 100, 20));
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const int before = stillFill->draws;
    c.apply(still.get());
    c.apply(live.get());
    draw();
    draw();
    EXPECT_EQ(stillFill->draws, before + 1);
    same();
  }
}

// A still panel scaled about its centre (popping in or out) is composed once
// at its full size and drawn at every scale from that one picture.
TEST_F(ClippingTest, AScaledStillPanelIsComposedOnceAtFullSize) {
  auto stencil = Node::create();
  stencil->setContentSize({100, 100});
  auto shape = LayerColor::create(Color4B{255, 255, 255, 255}, 50, 100);
  shape->setPosition(50, 0);
  stencil->addChild(shape);  // the right half: a masked clip
  auto clip = ClippingNode::create(stencil);
  clip->setAlphaThreshold(0);
  clip->setContentStill(true);
  clip->setPosition(-50, -50);  // the box's centre on the holder's origin
  auto fill = std::make_shared<Counted>();
  fill->setColor({255, 0, 0});
  fill->setContentSize({100, 100});
  clip->addChild(fill);
  auto holder = Node::create();
  holder->setPosition(250, 250);
  holder->addChild(clip);
  scene_->addChild(holder);
  for (float scale : {0.1f, 0.5f, 0.8f, 1.1f, 0.5f}) {
    SCOPED_TRACE(scale);
    holder->setScale(scale);
    draw();
  }
  EXPECT_EQ(fill->draws, 1);
  // At half size the box spans 225..275: red right of the centre, black left
  // of it and beyond the box.
  EXPECT_TRUE(near(at(262, 250), kRed));
  EXPECT_TRUE(near(at(238, 250), kBlack));
  EXPECT_TRUE(near(at(285, 250), kBlack));
  holder->setScale(1.f);
  draw();
  EXPECT_TRUE(near(at(290, 250), kRed));
  EXPECT_TRUE(near(at(210, 250), kBlack));
}
