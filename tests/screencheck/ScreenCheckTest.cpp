// The screen check on tiny trees: one screen-sized root, a few labels,
// pictures and fills placed by hand, and the findings each layout gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "support/EngineFixture.h"
#include "support/ScreenCheck.h"

namespace {

using engine::Node;
using engine::Vec2;

// Builds a loose tree under root_, without a running scene, and hands it straight to the checker.
// Tests compare the whole list of findings, so an extra finding or another order fails them too.
class ScreenCheckTest : public testsupport::EngineTest {
 protected:
  // The base setup empties the engine's caches, so it runs before any node or picture is made.
  void SetUp() override {
    EngineTest::SetUp();
    root_ = Node::create();
    root_->setContentSize({720, 1280});
    png_ = writePng("p.png", 8, 8, {200, 40, 40, 255});
  }
  // A null parent means root_. The tree keeps the label alive, so callers may drop the returned
  // pointer.
  std::shared_ptr<engine::Label> text(const std::string& s, Vec2 at, Node* parent = nullptr, int z = 0) {
    auto label = engine::Label::createWithTTF(s, "", 24);
    label->setPosition(at);
    (parent ? parent : root_.get())->addChild(label, z);
    return label;
  }
  // Scales the one 8 x 8 picture to the size asked for: 300 x 200 gives scales of 37.5 and 25.
  std::shared_ptr<engine::Sprite> picture(Vec2 at, engine::Size size, Node* parent = nullptr, int z = 0) {
    auto sprite = engine::Sprite::create(png_);
    sprite->setScaleX(size.width / 8);
    sprite->setScaleY(size.height / 8);
    sprite->setPosition(at);
    (parent ? parent : root_.get())->addChild(sprite, z);
    return sprite;
  }
  std::shared_ptr<engine::LayerColor> fill(engine::Color4B color, engine::Size size, Vec2 at, Node* parent = nullptr) {
    auto layer = engine::LayerColor::create(color, size.width, size.height);
    layer->setPosition(at);
    (parent ? parent : root_.get())->addChild(layer);
    return layer;
  }
  // Flattens each finding to its rule, a space and the text concerned, such as "off-screen left
  // edge". Default options check the whole tree.
  std::vector<std::string> rules(const screencheck::Options& options = {}) {
    std::vector<std::string> out;
    for (const auto& f : screencheck::check(*root_, options)) out.push_back(f.rule + " " + f.text);
    return out;
  }
  using Rules = std::vector<std::string>;

  Node::Ptr root_;
  std::string png_;
};

TEST_F(ScreenCheckTest, TextsMustStayOnTheScreenAndOnTheirPanel) {
  picture({360, 640}, {300, 200});
  text("inside", {360, 640});
  EXPECT_EQ(rules(), Rules{});

  text("left edge", {5, 300});
  // The panel is 300 wide around x 360, so its right edge is at 510 and this text straddles it.
  text("over the edge", {360 + 150, 640 + 60});
  text("below", {360, -200});  // wholly off the screen: not seen at all
  EXPECT_EQ(rules(), (Rules{"off-screen left edge", "off-panel over the edge"}));
}

TEST_F(ScreenCheckTest, ATextHangingAcrossARodIsNotOffItsPanel) {
  // The rod is 10 high and the font size 24, so the text sticks out above and below it, yet no
  // off-panel finding may come.
  picture({360, 300}, {600, 10});  // a rod far thinner than the text
  text("hangs", {360, 300});
  EXPECT_EQ(rules(), Rules{});
}

// An overlapping pair gives one finding, under the text added first. The shadow pair has the same
// words 2 units apart in each direction and must give none.
TEST_F(ScreenCheckTest, TextsOverEachOtherAreFoundButNotAShadowCopy) {
  text("first line", {360, 640});
  text("second line", {380, 650});
  text("apart", {360, 300});
  text("apart", {362, 302});  // its shadow
  EXPECT_EQ(rules(), Rules{"overlap first line"});
}

TEST_F(ScreenCheckTest, APictureDrawnAfterATextCoversItOneDrawnBeforeDoesNot) {
  auto plate = Node::create();
  root_->addChild(plate);
  // Order -1 puts the picture before the text among the plate's children, though both have the
  // same centre.
  picture({360, 300}, {300, 100}, plate.get(), -1);
  text("on the plate", {360, 300}, plate.get());
  EXPECT_EQ(rules(), Rules{});

  text("under the roof", {360, 1200});
  // This picture has the same order as the text but is added later, and it spans y 1180 to 1240
  // around the text at 1200. It must be the sole cause of a finding, although the full-screen
  // picture below lies over the plate's text as well.
  picture({360, 1210}, {720, 60});
  auto hidden = picture({360, 900}, {720, 60});
  text("not shown", {360, 900}, hidden.get(), -1);
  hidden->setVisible(false);
  picture({360, 640}, {720, 1280});  // a layer laid over the whole screen, such as a guide
  EXPECT_EQ(rules(), Rules{"covered under the roof"});
}

TEST_F(ScreenCheckTest, ALabelledSquareIsAMissingPicture) {
  auto square = fill({255, 255, 255, 255}, {100, 100}, {10, 10});
  auto caption = engine::Label::createWithTTF("jiangpai", "", 15);
  caption->setName("__missing_image");
  caption->setPosition(50, 50);
  square->addChild(caption);
  EXPECT_EQ(rules(), Rules{"missing-picture jiangpai"});
}

TEST_F(ScreenCheckTest, ADialogsTextNeedsItsPanelOrADarkBackdrop) {
  struct Case {
    const char* name;
    engine::Color4B backdrop;  // alpha 0: none
    bool panel;
    Rules found;
  };
  // The two dark rows bracket the limit: black at alpha 220 is enough behind a text, at 180 it is
  // not.
  const Case cases[] = {
      {"bare", {0, 0, 0, 0}, false, {"bare-dialog words"}},
      {"dark backdrop", {0, 0, 0, 220}, false, {}},
      {"half-dark backdrop", {0, 0, 0, 180}, false, {"bare-dialog words"}},
      {"light backdrop", {255, 255, 255, 180}, false, {"bare-dialog words"}},
      {"thin backdrop", {0, 0, 0, 60}, false, {"bare-dialog words"}},
      {"panel", {0, 0, 0, 0}, true, {}},
      {"clear frame", {0, 0, 0, 0}, false, {"bare-dialog words"}},
  };
  for (const auto& c : cases) {
    root_->removeAllChildren();
    // This opaque picture lies behind the words in every case, and it must not count as the
    // dialog's own panel.
    picture({360, 640}, {720, 1280});  // the scene behind
    auto dialog = Node::create();
    root_->addChild(dialog, 100);
    if (c.backdrop.a) fill(c.backdrop, {720, 1280}, {0, 0}, dialog.get());
    if (c.panel) picture({360, 640}, {500, 300}, dialog.get());
    // The row is picked by its name, so a renamed row would build a plain bare dialog and still
    // pass. The frame is 8 x 60 = 480 units square and surrounds the words, but its alpha is 0.
    if (std::string(c.name) == "clear frame") {
      auto frame = engine::Sprite::create(writePng("clear.png", 8, 8, {255, 255, 255, 0}));
      frame->setScale(60);
      frame->setPosition(360, 640);
      dialog->addChild(frame);
    }
    text("words", {360, 640}, dialog.get());
    screencheck::Options options;
    options.focus = dialog.get();
    options.dialog = true;
    EXPECT_EQ(rules(options), c.found) << c.name;
  }
}

TEST_F(ScreenCheckTest, WhatAClippedListCutsIsLeftOutAndOnlyTheFocusIsChecked) {
  auto list = engine::ui::ScrollView::create();
  list->setContentSize({720, 200});
  list->setClippingEnabled(true);
  root_->addChild(list);
  // At y 195 in a list 200 high, the upper part of a size 24 text is cut off by the list.
  text("half out of the list", {360, 195}, list.get());
  EXPECT_EQ(rules(), Rules{});

  auto other = Node::create();
  root_->addChild(other);
  // At x 2 this text also crosses the screen's left edge, so its absence from the findings shows
  // that the focus limits the check.
  text("elsewhere", {2, 600}, other.get());
  auto focus = Node::create();
  root_->addChild(focus);
  text("focused", {2, 700}, focus.get());
  screencheck::Options options;
  options.focus = focus.get();
  EXPECT_EQ(rules(options), Rules{"off-screen focused"});
}

}  // namespace
