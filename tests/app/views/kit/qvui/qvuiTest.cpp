// Node kit: anchor placement arithmetic, image resolution order, the
// labelled square for missing art, nine-slice and fill sizes, labels,
// buttons, layouts and sheet reloading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/configs/kvq.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "engine/FileUtils.h"
#include "engine/LayerColor.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/Scale9Sprite.h"
#include "support/EngineFixture.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;

// The fixture searches for files in a temporary directory and empties the frame registry around
// each test, so art and sheets are there when a test has written them. Many checks build plain
// boxes or small images of known size and compare the resulting positions and sizes with sums that
// can be done by hand. Where something is absent, the checks separate lookups that answer with
// null or a placeholder from misuse that throws an AssertionError.
class qvuiTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::FileUtils::getInstance()->setSearchPaths({tmp_.path()});
    qvFrameAutoReloader::getInstance()->clear();
  }
  void TearDown() override {
    qvFrameAutoReloader::getInstance()->clear();
    EngineTest::TearDown();
  }
  static Node::Ptr box(float w, float h) {
    auto n = Node::create();
    n->setContentSize({w, h});
    return n;
  }
  void writeSheet(const std::string& name, const std::vector<std::string>& frames) {
    writePng(name + ".png", 64, 64, {10, 20, 30, 255});
    // std::ofstream creates no directories, so the sheet's folder has to exist by this line.
    std::ofstream out(tmp_.file(name + ".plist"));
    out << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (const auto& f : frames)
      out << "<key>" << f << "</key><dict><key>frame</key><string>{{0,0},{32,32}}</string>"
          << "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
          << "<key>sourceSize</key><string>{32,32}</string></dict>";
    out << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
  }
};

TEST_F(qvuiTest, PlacementPutsTheChildsAnchorOnTheParentsPoint) {
  auto parent = box(200, 100);
  // Without a parent the answer is the origin; attaching to a null parent, checked further down,
  // throws instead.
  EXPECT_EQ(qv::ui::positionAt(nullptr, kvq::AP_TR), (Vec2{0, 0}));
  struct Case {
    Vec2 ap;
    std::optional<Vec2> relap;
    Vec2 offset;
    Vec2 pos;
  };
  // The position is the parent's size times relap, or times ap when relap is empty, plus the
  // offset. For AP_TL with (5, -7) that is 200 x 0 + 5 and 100 x 1 - 7, so (5, 93).
  for (const Case& c :
       {Case{kvq::AP_CC, kvq::AP_TR, {0, 0}, {200, 100}}, Case{kvq::AP_BC, std::nullopt, {0, 0}, {100, 0}},
        Case{kvq::AP_TL, std::nullopt, {5, -7}, {5, 93}}, Case{kvq::AP_CC, kvq::AP_CL, {-3, 4}, {-3, 54}}}) {
    auto child = box(10, 10);
    qv::ui::addToRelAp(child, parent.get(), c.ap, c.relap, c.offset);
    EXPECT_EQ(child->getAnchorPoint(), c.ap);
    EXPECT_EQ(child->getPosition(), c.pos);
    EXPECT_EQ(child->getParent(), parent.get());
  }
  auto centred = box(10, 10);
  qv::ui::addToCenter(centred, parent.get(), {1, 2});
  EXPECT_EQ(centred->getPosition(), (Vec2{101, 52}));

  // Re-attaching moves the child out of its old parent.
  auto other = box(50, 50);
  qv::ui::addToAp(centred, other.get(), kvq::AP_BL);
  EXPECT_EQ(centred->getParent(), other.get());
  EXPECT_EQ(std::count_if(parent->getChildren().begin(), parent->getChildren().end(),
                          [&](const Node::Ptr& n) { return n == centred; }),
            0);
  EXPECT_THROW(qv::ui::addTo(nullptr, parent.get()), qv::AssertionError);
  EXPECT_THROW(qv::ui::addTo(box(1, 1), nullptr), qv::AssertionError);
}

TEST_F(qvuiTest, RelNodePlacementAndMeasures) {
  auto parent = box(400, 400);
  auto sibling = box(100, 40);
  qv::ui::addToRelAp(sibling, parent.get(), kvq::AP_CC, kvq::AP_CC);  // centre (200, 200)
  // The sibling is 40 high around y 200, so its bottom edge is at 180 and the offset takes the
  // point to 170.
  EXPECT_EQ(qv::ui::positionAtRelNode(sibling.get(), kvq::AP_BC, {0, -10}), (Vec2{200, 170}));
  auto below = box(20, 20);
  qv::ui::addToRelNode(below, parent.get(), kvq::AP_TC, sibling.get(), kvq::AP_BC, {0, -10});
  EXPECT_EQ(below->getPosition(), (Vec2{200, 170}));
  // Measured from the sibling's bottom at 180 down to the top of the node below at 170; the result
  // is positive here, with the first point the higher one.
  EXPECT_FLOAT_EQ(qv::ui::distanceY(sibling.get(), kvq::AP_BC, below.get(), kvq::AP_TC), 10.f);
  EXPECT_EQ(qv::ui::boundsize({10, 50}, {30, 20}), (Size{30, 50}));

  // The hierarchy box spans the node and its descendants.
  auto root = box(100, 100);
  auto stray = box(50, 50);
  // The stray box covers x 80 to 130 and y -30 to 20. Joined with 0 to 100 on both axes, that is
  // 130x130, and the offset (0, 30) is the shift that lifts the lowest point to 0.
  stray->setPosition(80, -30);
  root->addChild(stray);
  auto [offset, size] = qv::ui::layoutSize(root.get());
  EXPECT_EQ(size, (Size{130, 130}));
  EXPECT_EQ(offset, (Vec2{0, 30}));
}

TEST_F(qvuiTest, ReplaceNodeTakesTheOldPlace) {
  auto parent = box(100, 100);
  auto old = box(10, 10);
  // The values set here differ from a new node's, so one that was not carried over would show.
  old->setName("badge");
  old->setAnchorPoint({0.2f, 0.8f});
  old->setPosition(33, 44);
  old->setScale(2.f, 3.f);
  old->setRotation(45);
  parent->addChild(old);
  auto fresh = box(5, 5);
  EXPECT_EQ(qv::ui::replaceNode(old.get(), fresh), fresh.get());
  EXPECT_EQ(fresh->getParent(), parent.get());
  EXPECT_EQ(old->getParent(), nullptr);
  EXPECT_EQ(fresh->getName(), "badge");
  EXPECT_EQ(fresh->getPosition(), (Vec2{33, 44}));
  EXPECT_EQ(fresh->getAnchorPoint(), (Vec2{0.2f, 0.8f}));
  EXPECT_FLOAT_EQ(fresh->getScaleY(), 3.f);
  EXPECT_FLOAT_EQ(fresh->getRotation(), 45.f);
  EXPECT_THROW(qv::ui::replaceNode(nullptr, fresh), qv::AssertionError);
}

TEST_F(qvuiTest, ImagePathsResolveUnderResImgThenImg) {
  writePng("img/a.png", 4, 4, {1, 2, 3, 255});
  writePng("res/img/b.png", 4, 4, {1, 2, 3, 255});
  writePng("img/b.png", 4, 4, {1, 2, 3, 255});
  writePng("img/c.x.jpg", 4, 4, {1, 2, 3, 255});
  EXPECT_EQ(QVButler::getImgFullPath("a"), "img/a.png");
  EXPECT_EQ(QVButler::getImgFullPath("b"), "res/img/b.png");
  // A name that already ends in .jpg is looked up as it is, while a bare name gets .png.
  EXPECT_EQ(QVButler::getImgFullPath("c.x.jpg"), "img/c.x.jpg");
  EXPECT_EQ(QVButler::getImgFullPath("nothing"), std::nullopt);
}

TEST_F(qvuiTest, MissingArtIsALabelledSquare) {
  auto node = qv::ui::newSprite("no_such_image.png");
  ASSERT_NE(node, nullptr);
  EXPECT_NE(dynamic_cast<engine::LayerColor*>(node.get()), nullptr);
  EXPECT_EQ(node->getContentSize(), (Size{100, 100}));
  auto* label = dynamic_cast<engine::Label*>(node->getChildByName("__missing_image"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "no_such_image");
  EXPECT_FLOAT_EQ(label->getFontSize(), 15.f);
  EXPECT_EQ(label->getPosition(), (Vec2{50, 50}));

  writePng("img/real.png", 8, 6, {9, 9, 9, 255});
  auto sprite = qv::ui::newSprite("real.png");
  ASSERT_NE(dynamic_cast<engine::Sprite*>(sprite.get()), nullptr);
  EXPECT_EQ(sprite->getContentSize(), (Size{8, 6}));
}

TEST_F(qvuiTest, MissingArtIsToldOnceANameAsAWarning) {
  qv::log::open(tmp_.path() + "/logs");
  for (const char* name : {"told_once_a", "told_once_a", "told_once_b", "told_once_a"})
    EXPECT_NE(qv::ui::newSprite(name)->getChildByName("__missing_image"), nullptr) << name;
  // The log is read while still open, so this relies on the lines having reached the file by now.
  std::ifstream in(qv::log::filePath());
  std::string line;
  std::vector<std::string> told;
  while (std::getline(in, line))
    if (line.find("ERROR::Image Not Found!") != std::string::npos) told.push_back(line);
  // Closed before the ASSERT below, which returns from the test on failure and would leave the log
  // open.
  qv::log::close();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].rfind("QV_W|", 0), 0u) << told[0];
  EXPECT_NE(told[0].find("told_once_a"), std::string::npos);
  EXPECT_NE(told[1].find("told_once_b"), std::string::npos);
}

TEST_F(qvuiTest, NineSliceAndFillTakeAtLeastTheImageSize) {
  writePng("img/panel.png", 40, 30, {200, 100, 50, 255});
  EXPECT_EQ(qv::ui::newScale9Sprite("panel", {10, 10})->getContentSize(), (Size{40, 30}));
  // Width and height are compared with the image separately: 200 beats 40, but 20 gives way to 30.
  EXPECT_EQ(qv::ui::newScale9Sprite("panel", {200, 20})->getContentSize(), (Size{200, 30}));
  EXPECT_EQ(qv::ui::newSpriteFill("panel", 10, 100)->getContentSize(), (Size{40, 100}));
}

TEST_F(qvuiTest, LabelsCutToTheCharacterLimitAndNeedASize) {
  qv::ui::LabelParams p;
  p.text = "春夏秋冬";
  p.font = kvq::FONT_YUES;
  p.size = 20;
  p.maxcnchars = 2;
  // The limit counts characters, not bytes: each of these takes three bytes in UTF-8, and two are
  // kept. Text exactly at the limit, as with 4 below, gets no dots.
  EXPECT_EQ(qv::ui::newTTFLabel(p)->getString(), "春夏...");
  p.maxcnchars = 4;
  EXPECT_EQ(qv::ui::newTTFLabel(p)->getString(), "春夏秋冬");
  p.text = "abcde";
  EXPECT_EQ(qv::ui::newTTFLabel(p)->getString(), "abcd...");
  EXPECT_EQ(qv::ui::newTTFLabel(p)->getOutlineSize(), 0);
  p.size.reset();
  EXPECT_THROW(qv::ui::newTTFLabel(p), qv::AssertionError);
}

TEST_F(qvuiTest, ButtonCallbacksFireOncePerCompletedTouch) {
  runScene();
  int calls = 0;
  std::any seen;
  auto button = qv::ui::newButtonForSize(
      {100, 100},
      [&](engine::ui::Widget*, engine::ui::Widget::TouchEventType t, const std::any& data) {
        EXPECT_EQ(t, engine::ui::Widget::TouchEventType::ENDED);
        ++calls;
        seen = data;
      },
      std::string("ud"));
  qv::ui::addToAp(button, director().getRunningScene(), kvq::AP_BL);
  tick(0.f);
  auto& d = director().getEventDispatcher();
  d.handleTouchBegan(1, {50, 50});
  EXPECT_EQ(calls, 0);
  d.handleTouchEnded(1, {50, 50});
  EXPECT_EQ(calls, 1);
  // std::any_cast needs the exact type, which is why the data was passed as std::string and not as
  // a bare literal.
  EXPECT_EQ(std::any_cast<std::string>(seen), "ud");

  qv::ui::ButtonParams bp;
  bp.normal = "missing_button";
  auto b = qv::ui::newButton(bp);  // no art: still a button, never a crash
  ASSERT_NE(b, nullptr);
  // An empty name is a caller's mistake and throws, unlike a name whose art is not found.
  bp.normal.clear();
  EXPECT_THROW(qv::ui::newButton(bp), qv::AssertionError);
}

TEST_F(qvuiTest, LayoutsByKind) {
  // An .xml name gives null, while a .json name goes to the creator without its extension and
  // throws if the creator has no such layout.
  EXPECT_EQ(qv::ui::newCSNode("dialog.xml"), nullptr);
  qv::ui::setLayoutCreator([](const std::string& name) -> std::optional<qv::ui::CSLayout> {
    if (name != "lyShopItem") return std::nullopt;
    auto root = Node::create();
    root->setName(name);
    return qv::ui::CSLayout{root, engine::ui::ActionTimeline::create(10)};
  });
  auto root = qv::ui::newCSNode("lyShopItem.json");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getName(), "lyShopItem");
  EXPECT_NE(qv::ui::newTimeline("lyShopItem.json"), nullptr);
  EXPECT_THROW(qv::ui::newCSNode("lyNothing.json"), qv::AssertionError);
  // The creator outlives the test unless it is taken out, and this fixture's TearDown does not do
  // so.
  qv::ui::setLayoutCreator(nullptr);
}

TEST_F(qvuiTest, FramesReloadFromTheirRegisteredSheet) {
  writeSheet("spsheet/shouye", {"icon_a.png", "icon_b.png"});
  auto* reloader = qvFrameAutoReloader::getInstance();
  EXPECT_FALSE(reloader->reload("icon_a.png"));
  qv::ui::addSpriteFrames("spsheet/shouye");
  EXPECT_EQ(reloader->size(), 2u);
  // The same sheet named with its extension is recognised, so nothing is registered twice.
  reloader->addFrames("spsheet/shouye.plist");
  EXPECT_EQ(reloader->size(), 2u);
  ASSERT_NE(qv::ui::newSpriteFrame("icon_a.png"), nullptr);
  // With the cache emptied, icon_b.png has to come back through the reloader, which finds the
  // sheet from the frame's name. icon_z.png belongs to no registered sheet and stays null.
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  EXPECT_NE(qv::ui::newSpriteFrame("icon_b.png"), nullptr);  // reloaded once
  EXPECT_EQ(qv::ui::newSpriteFrame("icon_z.png"), nullptr);
  EXPECT_EQ(pixelformats::pixelformat("spsheet/3.plist"), engine::Texture2D::PixelFormat::RGBA8888);
  EXPECT_EQ(pixelformats::pixelformat("spsheet/shouye.plist"), std::nullopt);
}

TEST_F(qvuiTest, ScrollViewWrapsTheNode) {
  auto content = box(300, 900);
  auto sv = qv::ui::wrapScrollView(content, {.dir = "ver", .size = Size{300, 400}});
  EXPECT_EQ(sv->getName(), "sv");
  EXPECT_EQ(sv->getContentSize(), (Size{300, 400}));
  // The inner area takes the content's full 900, taller than the 400 of the view, which leaves 500
  // to scroll.
  EXPECT_EQ(sv->getInnerContainerSize(), (Size{300, 900}));
  EXPECT_EQ(content->getParent(), sv->getInnerContainer());
  EXPECT_EQ(sv->getParent(), nullptr);
}

}  // namespace
