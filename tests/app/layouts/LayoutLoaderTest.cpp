// The layout loader on small fixture documents: what each kind of node gets,
// the second export form, the root's lookup by name, fresh trees on every
// load, missing art, the form's errors and a run of broken documents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "app/QVView.h"
#include "app/layouts/LayoutError.h"
#include "app/layouts/LayoutLoader.h"
#include "app/layouts/LayoutPreview.h"
#include "app/layouts/LayoutRoot.h"
#include "app/utilities/AssertionError.h"
#include "app/views/kit/qvui.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutComponent.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using nlohmann::json;

// One node of every kind: a caption before a mirrored nine-slice frame, a
// mirrored button carrying a caption, a plain group with three sprites (one
// of each source), a hidden text.
const char* kTiny = R"({
  "name": "lTiny",
  "timeSpeed": 0.5,
  "comment": "a fixture of every kind",
  "root": {"kind": "widget", "name": "Layer", "size": [200, 100], "children": [
    {"kind": "text", "name": "caption", "tag": 7, "position": [50, 20], "font": "fonts/xdTang.ttf",
     "fontSize": 30, "text": "步数", "color": [104, 64, 42],
     "outline": {"color": [255, 252, 222, 255], "width": 2}, "align": [1, 1]},
    {"kind": "image", "name": "frame", "tag": 8, "anchor": [1, 0], "size": [200, 100], "mirror": true,
     "image": "img/box.png", "capInsets": [4, 5, 6, 7], "layout": {"edges": [3, 3]}},
    {"kind": "button", "name": "btnGo", "tag": 100, "anchor": [0, 1], "size": [80, 40], "mirror": true,
     "normal": "img/box.png", "pressed": "img/missing_pressed.png", "capInsets": [1, 1, 2, 2],
     "children": [
       {"kind": "text", "name": "Text_2", "tag": 41, "position": [40, 20], "font": "fonts/xdTang.ttf",
        "fontSize": 20, "text": "走", "color": [0, 0, 0]}]},
    {"kind": "node", "name": "ndGroup", "tag": 9, "position": [10, 10], "size": [0, 0], "children": [
      {"kind": "sprite", "name": "fromFile", "tag": 10, "image": "img/box.png", "source": "file",
       "position": [5, 6], "scale": [0.5, 2], "mirror": true},
      {"kind": "sprite", "name": "byName", "tag": 11, "image": "box", "source": "newSprite",
       "blend": [770, 771]},
      {"kind": "sprite", "name": "Text_2", "tag": 12, "image": "no_such_frame", "source": "frame"}]},
    {"kind": "text", "name": "lblHidden", "tag": 13, "hidden": true, "font": "fonts/sySong.ttf",
     "fontSize": 20, "text": "x", "color": [1, 2, 3], "position": [10, 10],
     "layout": {"percentPositionX": true, "percentPosition": [0.75, 0.5]}}
  ]}
})";

// Names its layout with the ".json" ending, the form the kit takes, where layouts::create takes
// the bare name. The kit test builds a view from it to see the document's 200 x 100 become the
// view's own size.
class TinyView : public QVView {
 public:
  std::optional<std::string> getResFile() override { return "lTiny.json"; }
};

// Each test starts with the kTiny document on disk as lTiny and one 16 x 16 image. A test either
// goes through the files with layouts::create or parses the text in memory with tiny(), and
// changes a copy of the document where it wants an error.
class LayoutLoaderTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, so that the search path set next is the one that stands during
    // the test.
    EngineTest::SetUp();
    // The list is replaced, not extended: the documents and the art are looked for in the
    // temporary folder, where img/box.png is the one image written here.
    engine::FileUtils::getInstance()->setSearchPaths({tmp_.path()});
    writePng("img/box.png", 16, 16, {200, 40, 40, 255});
    write("lTiny", kTiny);
  }
  // Takes the bare layout name and puts the text where the loader looks for it. The stream is a
  // temporary, so it is closed by the end of the statement and the file can be loaded at once;
  // binary mode keeps the UTF-8 bytes and line ends as given.
  void write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(tmp_.file("layouts"));
    std::ofstream(tmp_.file("layouts/" + name + ".json"), std::ios::binary) << text;
  }
  // Skips reading the document from disk; the path passed along is what error texts show. The
  // images are still found through the search path.
  static layouts::LayoutResult tiny() { return layouts::createFromText(kTiny, "lTiny", "layouts/lTiny.json"); }
  // The error text of a document, or "" when it loads.
  static std::string errorOf(const json& doc) {
    // Catches the loader's own error type alone, so an exception of another type escapes and fails
    // the test instead of passing for a refusal.
    try {
      layouts::createFromDocument(doc, "lTiny", "layouts/lTiny.json");
    } catch (const layouts::LayoutError& e) {
      return e.what();
    }
    return "";
  }
  // Lists the node itself and then everything below it, parents before children. Squares and
  // labels that views add for missing art are included, since it goes by getChildren and not by
  // names in the document.
  static void collect(Node* node, std::vector<Node*>& out) {
    out.push_back(node);
    for (const auto& c : node->getChildren()) collect(c.get(), out);
  }
};

// Reads the kTiny document's values back from the built tree, including the defaults for fields it
// leaves out. It loads by name, so the path from file to tree is covered too.
TEST_F(LayoutLoaderTest, EveryKindGetsItsPropertiesInDocumentOrder) {
  auto layout = layouts::create("lTiny");
  ASSERT_TRUE(layout);
  Node* root = layout->root.get();
  // The root's kind "widget" picks this class; a root of kind "node" gives LayoutRootNode, as the
  // missing-art test shows. The check must be fatal because the static_cast after it relies on the
  // type.
  ASSERT_NE(dynamic_cast<layouts::LayoutRootWidget*>(root), nullptr);
  auto* rootWidget = static_cast<engine::ui::Widget*>(root);
  EXPECT_FALSE(rootWidget->isTouchEnabled());
  EXPECT_TRUE(rootWidget->isPropagateTouchEvents());
  EXPECT_EQ(root->getName(), "Layer");
  // The document gives the root no tag, and a tag written there is refused as an unknown field, so
  // the engine's invalid tag remains.
  EXPECT_EQ(root->getTag(), Node::kInvalidTag);
  EXPECT_EQ(root->getContentSize(), (Size{200, 100}));
  EXPECT_EQ(root->getAnchorPoint(), (Vec2{0, 0}));
  EXPECT_EQ(root->getPosition(), (Vec2{0, 0}));
  ASSERT_NE(engine::ui::LayoutComponent::getLayoutComponent(*root), nullptr);
  EXPECT_EQ(engine::ui::LayoutComponent::getLayoutComponent(*root)->size, (Size{200, 100}));
  // The document has no animation frames, hence the zero duration; the speed of 0.5 is still
  // carried over from "timeSpeed".
  EXPECT_EQ(layout->animation->getDuration(), 0);
  EXPECT_FLOAT_EQ(layout->animation->getTimeSpeed(), 0.5f);
  EXPECT_TRUE(layout->nodes.empty());  // the plain form

  // Counts direct children: the button's caption and the group's three sprites do not add to the
  // five.
  ASSERT_EQ(root->getChildrenCount(), 5u);
  std::vector<std::string> order;
  for (const auto& c : root->getChildren()) order.push_back(c->getName());
  EXPECT_EQ(order, (std::vector<std::string>{"caption", "frame", "btnGo", "ndGroup", "lblHidden"}));

  auto* caption = dynamic_cast<engine::Label*>(root->getChildByName("caption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->getString(), "步数");
  EXPECT_EQ(caption->getFontFile(), "fonts/xdTang.ttf");
  EXPECT_FLOAT_EQ(caption->getFontSize(), 30);
  // The document lists three components for the text colour; the alpha of 255 is filled in.
  EXPECT_EQ(caption->getTextColor(), (engine::Color4B{104, 64, 42, 255}));
  EXPECT_EQ(caption->getOutlineSize(), 2);
  EXPECT_EQ(caption->getHorizontalAlignment(), engine::TextHAlignment::Center);
  EXPECT_EQ(caption->getTag(), 7);
  // The caption has no "anchor" field, and a text then stands on its centre, unlike the plain node
  // further down, whose default is (0, 0).
  EXPECT_EQ(caption->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(caption->getPosition(), (Vec2{50, 20}));
  EXPECT_TRUE(caption->isCascadeColorEnabled());
  EXPECT_TRUE(caption->isCascadeOpacityEnabled());
  // A text records its natural size.
  EXPECT_EQ(engine::ui::LayoutComponent::getLayoutComponent(*caption)->size, caption->getContentSize());

  auto* frame = dynamic_cast<engine::ui::ImageView*>(root->getChildByName("frame"));
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isScale9Enabled());
  EXPECT_EQ(frame->getVirtualRenderer()->getCapInsets(), (engine::Rect{4, 5, 6, 7}));
  EXPECT_EQ(frame->getContentSize(), (Size{200, 100}));  // the view's size, not the image's
  // Mirroring a nine-slice image turns the whole view by a negative scale. A sprite is mirrored by
  // its flip flag instead, as checked on "fromFile" below.
  EXPECT_FLOAT_EQ(frame->getScaleX(), -1);
  // Mirrored about its bottom-right anchor at the origin, it covers the root.
  const engine::Rect box = frame->getBoundingBox();
  // Unmirrored, a width of 200 with the anchor at x = 1 would span -200 to 0. A scale of -1 about
  // that anchor turns it into 0 to 200.
  EXPECT_NEAR(box.getMinX(), 0, 1e-4);
  EXPECT_NEAR(box.getMaxX(), 200, 1e-4);
  EXPECT_NEAR(box.getMinY(), 0, 1e-4);
  EXPECT_NEAR(box.getMaxY(), 100, 1e-4);
  const auto* fc = engine::ui::LayoutComponent::getLayoutComponent(*frame);
  // The document's "edges" pair is horizontal then vertical, here [3, 3]; 3 is the highest value
  // accepted and stands for Center.
  EXPECT_EQ(fc->horizontalEdge, engine::ui::LayoutComponent::Edge::Center);
  EXPECT_EQ(fc->verticalEdge, engine::ui::LayoutComponent::Edge::Center);
  EXPECT_EQ(frame->getChildByName(qv::ui::kMissingFaceName), nullptr);  // the art is there

  auto* button = dynamic_cast<engine::ui::Button*>(root->getChildByName("btnGo"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(root->getChildByTag(100), button);
  EXPECT_TRUE(button->isScale9Enabled());
  EXPECT_EQ(button->getContentSize(), (Size{80, 40}));
  // For a button "mirror" turns it over vertically, not sideways as for an image. With its anchor
  // at the top and a height of 40, the box from -40 to 0 becomes 0 to 40.
  EXPECT_FLOAT_EQ(button->getScaleY(), -1);
  // The pressed image does not exist in the fixture; that must not cost the button its normal
  // face.
  EXPECT_TRUE(button->getRendererNormal()->hasImage());
  // The caption is a child text node with its own name and tag, so the button's built-in title
  // stays empty.
  EXPECT_TRUE(button->getTitleText().empty());
  EXPECT_NEAR(button->getBoundingBox().getMinY(), 0, 1e-4);  // turned over onto the root
  EXPECT_NEAR(button->getBoundingBox().getMaxY(), 40, 1e-4);
  EXPECT_NE(button->getChildByName("Text_2"), nullptr);

  Node* group = root->getChildByName("ndGroup");
  EXPECT_EQ(group->getAnchorPoint(), (Vec2{0, 0}));  // a plain node's default
  auto* fromFile = dynamic_cast<engine::Sprite*>(group->getChildByName("fromFile"));
  ASSERT_NE(fromFile, nullptr);
  // With no "blend" field a sprite gets the premultiplied function; "byName" below gives the pair
  // [770, 771] and gets the non-premultiplied one.
  EXPECT_EQ(fromFile->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
  // Since the mirroring is held in the flip flag, the scale of 0.5 keeps its positive sign and the
  // two can be checked apart.
  EXPECT_TRUE(fromFile->isFlippedX());
  EXPECT_FLOAT_EQ(fromFile->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(fromFile->getScaleY(), 2);
  EXPECT_EQ(fromFile->getContentSize(), (Size{16, 16}));  // a sprite's size is its image's
  EXPECT_EQ(engine::ui::LayoutComponent::getLayoutComponent(*fromFile)->size, (Size{16, 16}));
  auto* byName = dynamic_cast<engine::Sprite*>(group->getChildByName("byName"));
  ASSERT_NE(byName, nullptr);  // newSprite found "img/box.png" under the name "box"
  EXPECT_EQ(byName->getBlendFunc(), engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
  // A frame that is not cached: the labelled square, still named and tagged.
  Node* square = group->getChildByName("Text_2");
  // The square takes the sprite's place in the tree, so lookups by name or tag still find a node
  // there, though one that is no Sprite.
  ASSERT_NE(dynamic_cast<engine::LayerColor*>(square), nullptr);
  EXPECT_EQ(square->getTag(), 12);
  EXPECT_EQ(square->getAnchorPoint(), (Vec2{0.5f, 0.5f}));

  EXPECT_FALSE(root->getChildByName("lblHidden")->isVisible());
  EXPECT_TRUE(caption->isVisible());
}

// The layout component keeps data derived from the recorded place and size, measured against the
// 200 x 100 root. Mirroring plays no part in the margins, although it moves the box on screen.
TEST_F(LayoutLoaderTest, LayoutDataHoldsPlaceAndSizeAsFractionsAndMargins) {
  auto layout = tiny();
  Node* frame = layout.root->getChildByName("frame");
  const auto* c = engine::ui::LayoutComponent::getLayoutComponent(*frame);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->size, (Size{200, 100}));
  // 200 of 200 and 100 of 100 give a fraction of 1 on both axes.
  EXPECT_EQ(c->percentSize, (Size{1, 1}));
  // Anchored at (1, 0) at the origin: the box as recorded lies left of it.
  EXPECT_FLOAT_EQ(c->leftMargin, -200);
  // The recorded box spans x from -200 to 0, so its right side is 200 short of the root's right
  // side at 200. It spans y from 0 to 100, the root's full height, which leaves no margin below or
  // above.
  EXPECT_FLOAT_EQ(c->rightMargin, 200);
  EXPECT_FLOAT_EQ(c->bottomMargin, 0);
  EXPECT_FLOAT_EQ(c->topMargin, 0);
  Node* caption = layout.root->getChildByName("caption");
  const auto* cc = engine::ui::LayoutComponent::getLayoutComponent(*caption);
  // The caption has no "layout" record, so the fractions come from its position: 50 / 200 = 0.25
  // and 20 / 100 = 0.2. They are stored even though the percent switch is off.
  EXPECT_FLOAT_EQ(cc->percentPosition.x, 0.25f);
  EXPECT_FLOAT_EQ(cc->percentPosition.y, 0.2f);
  EXPECT_EQ(cc->horizontalEdge, engine::ui::LayoutComponent::Edge::None);
  EXPECT_FALSE(cc->percentPositionXEnabled);
  // With the x-percent switch on, the node stands at that fraction of the
  // parent's width; its y stays where the document puts it.
  Node* byPercent = layout.root->getChildByName("lblHidden");
  // x is 0.75 of 200 = 150 in place of the recorded 10. The y switch is off, so the 0.5 is not
  // applied and y does not become 50.
  EXPECT_EQ(byPercent->getPosition(), (Vec2{150, 10}));
  const auto* pc = engine::ui::LayoutComponent::getLayoutComponent(*byPercent);
  EXPECT_TRUE(pc->percentPositionXEnabled);
  // Fractions given in the document are kept as written; derived from the position (10, 10) they
  // would be 0.05 and 0.1.
  EXPECT_EQ(pc->percentPosition, (Vec2{0.75f, 0.5f}));
}

// A cached tree handed out twice would let one screen's changes show up in another, so nodes,
// animation and text are each compared between two loads.
TEST_F(LayoutLoaderTest, TwoLoadsShareNoNode) {
  auto a = layouts::create("lTiny");
  auto b = layouts::create("lTiny");
  ASSERT_TRUE(a && b);
  std::vector<Node*> na, nb;
  collect(a->root.get(), na);
  collect(b->root.get(), nb);
  ASSERT_EQ(na.size(), nb.size());
  // Comparing addresses is sound because both results stay alive here; a freed node's address
  // could otherwise be used again by the second load.
  for (Node* n : na) EXPECT_EQ(std::find(nb.begin(), nb.end(), n), nb.end()) << n->getName();
  EXPECT_NE(a->animation, b->animation);
  static_cast<engine::Label*>(a->root->getChildByName("caption"))->setString("变");
  EXPECT_EQ(static_cast<engine::Label*>(b->root->getChildByName("caption"))->getString(), "步数");
}

TEST_F(LayoutLoaderTest, SecondExportFormHoldsEveryNodeByNameTheLastOfARepeatedName) {
  json doc = json::parse(kTiny);
  // This switch makes the loader fill the nodes map, which stays empty in the plain form.
  doc["exportNodes"] = true;
  auto layout = layouts::createFromDocument(doc, "lTiny", "layouts/lTiny.json");
  EXPECT_EQ(layout.nodes.at("Layer"), layout.root);
  // The tree has ten nodes from the document, but "Text_2" names both the button's caption and a
  // sprite in the group, and the map holds one entry for a name.
  EXPECT_EQ(layout.nodes.size(), 9u);                  // Layer and eight names; "Text_2" twice
  EXPECT_EQ(layout.nodes.at("Text_2")->getTag(), 12);  // built last
  EXPECT_EQ(layout.get("btnGo"), layout.root->getChildByName("btnGo"));
  EXPECT_EQ(layout.get("Text_2")->getTag(), 12);
}

// Follows one name through the lookup's memory: found by search, kept after a move, and searched
// for anew once the node is destroyed.
TEST_F(LayoutLoaderTest, RootLookupGoesByLevelsAndRemembersWhatItFound) {
  auto layout = tiny();
  auto* root = dynamic_cast<layouts::LayoutRoot*>(layout.root.get());
  ASSERT_NE(root, nullptr);
  // "Text_2" stands under the button (level 2) and under the group (level
  // 2, later): level by level, the button's comes first.
  Node* caption = root->lookup("Text_2");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->getTag(), 41);
  EXPECT_EQ(root->lookup("fromFile")->getTag(), 10);
  EXPECT_EQ(root->lookup("nothing"), nullptr);
  // What was found stays found, even once moved elsewhere in the tree ...
  auto keep = caption->getPtr();
  // The shared pointer taken just before must be held across this call, or detaching the caption
  // could destroy it.
  caption->removeFromParent();
  layout.root->getChildByName("ndGroup")->addChild(keep);
  // A fresh search would now meet the group's own "Text_2" with tag 12 first, as the moved caption
  // was added behind it. Getting the caption back shows that the remembered node is used.
  EXPECT_EQ(root->lookup("Text_2"), caption);
  // ... until it is gone: then the tree is searched again.
  keep->removeFromParent();
  // Drops the last hold on the caption, which by now has no parent. From here the raw pointer must
  // not be used, and the lookup has to notice that its remembered node is gone.
  keep.reset();
  ASSERT_NE(root->lookup("Text_2"), nullptr);
  EXPECT_EQ(root->lookup("Text_2")->getTag(), 12);
  // A screen's own node: the same search.
  auto plain = Node::create();
  auto child = Node::create();
  child->setName("a");
  plain->addChild(child);
  // The free function also takes a node that is not a LayoutRoot, and gives null for a null start,
  // so callers need not check first.
  EXPECT_EQ(layouts::lookup(plain.get(), "a"), child.get());
  EXPECT_EQ(layouts::lookup(nullptr, "a"), nullptr);
}

TEST_F(LayoutLoaderTest, MissingArtShowsTheLabelledSquareAtTheViewsSize) {
  write("lBare", R"({"name": "lBare", "root": {"kind": "node", "name": "Layer", "size": [300, 300], "children": [
    {"kind": "image", "name": "img", "tag": 1, "size": [40, 30], "image": "img/nope.png"},
    {"kind": "image", "name": "frameImg", "tag": 2, "size": [50, 50], "image": "sheet/nope", "source": "frame",
     "mirror": true},
    {"kind": "button", "name": "btn", "tag": 3, "size": [190, 70], "normal": "img/nope2.png", "capInsets": [1, 1, 1, 1],
     "anchor": [0, 1], "mirror": true},
    {"kind": "sprite", "name": "spr", "tag": 4, "image": "img/nope3.png", "source": "file", "size": [30, 20],
     "children": [{"kind": "node", "name": "rider", "tag": 5, "size": [0, 0], "position": [15, 10]}]},
    {"kind": "sprite", "name": "byName", "tag": 6, "image": "nope4.png", "source": "newSprite", "size": [30, 20]}]}})");
  auto layout = layouts::create("lBare");
  ASSERT_TRUE(layout);
  EXPECT_NE(dynamic_cast<layouts::LayoutRootNode*>(layout->root.get()), nullptr);
  for (const char* name : {"img", "frameImg", "btn"}) {
    Node* view = layout->root->getChildByName(name);
    Node* square = view->getChildByName(qv::ui::kMissingFaceName);
    ASSERT_NE(dynamic_cast<engine::LayerColor*>(square), nullptr) << name;
    // The square follows the view's size from the document, 40 x 30, 50 x 50 and 190 x 70 here, so
    // missing art does not change the space a view takes.
    EXPECT_EQ(square->getContentSize(), view->getContentSize()) << name;
    ASSERT_NE(square->getChildByName("__missing_image"), nullptr) << name;
  }
  auto* label = static_cast<engine::Label*>(
      layout->root->getChildByName("btn")->getChildByName(qv::ui::kMissingFaceName)->getChildByName("__missing_image"));
  EXPECT_EQ(label->getString(), "img/nope2");  // the kit drops ".png"
  // On the button turned over, the name still stands along its bottom edge, upright.
  const engine::Rect shown = label->getParent()->getNodeToWorldTransform().applyRect(label->getBoundingBox());
  // The label's box is carried through the square's and the button's transforms. The button, 70
  // high, covers 0 to 70 once turned over, so a top below 35 puts the name in its lower half.
  EXPECT_GE(shown.getMinY(), 0);
  EXPECT_LT(shown.getMaxY(), 35);
  // d is the vertical scale of the full transform. It is positive when the label's own turn
  // cancels the button's scale of -1, which means the text reads upright.
  EXPECT_GT(label->getNodeToWorldTransform().d, 0);
  // The mirrored view's name still reads forwards.
  EXPECT_FLOAT_EQ(layout->root->getChildByName("frameImg")
                      ->getChildByName(qv::ui::kMissingFaceName)
                      ->getChildByName("__missing_image")
                      ->getScaleX(),
                  -1);
  // A sprite's square takes its recorded size, so what rides on it stays put;
  // newSprite's own square keeps its 100 x 100.
  Node* sprite = layout->root->getChildByName("spr");
  EXPECT_NE(dynamic_cast<engine::LayerColor*>(sprite), nullptr);
  EXPECT_EQ(sprite->getTag(), 4);
  EXPECT_EQ(sprite->getContentSize(), (Size{30, 20}));
  EXPECT_EQ(sprite->getChildByName("rider")->getPosition(), (Vec2{15, 10}));
  // Fading the square must not fade what rides on it: at opacity 40 the child still shows 255, and
  // the square's colour does not tint it either.
  sprite->setOpacity(40);
  EXPECT_EQ(sprite->getChildByName("rider")->getDisplayedOpacity(), 255);
  EXPECT_EQ(sprite->getChildByName("rider")->getDisplayedColor(), engine::Color3B::WHITE);
  Node* byName = layout->root->getChildByName("byName");
  EXPECT_NE(dynamic_cast<engine::LayerColor*>(byName), nullptr);
  EXPECT_EQ(byName->getContentSize(), (Size{100, 100}));
  // The layout component still records the document's 30 x 20, even though the square drawn for it
  // is 100 x 100.
  EXPECT_EQ(engine::ui::LayoutComponent::getLayoutComponent(*byName)->size, (Size{30, 20}));
  // It still draws.
  runScene()->addChild(layout->root);
  // Runs one frame with the tree in the running scene, so the squares and labels go through
  // drawing and not just construction.
  tick(1.f / 60);
}

// Each case makes one change to a document that loads, so the error can come from that change
// alone. The texts are matched in part, and the path to the node is part of what is checked.
TEST_F(LayoutLoaderTest, BrokenFormsNameTheFileAndTheNode) {
  const json base = json::parse(kTiny);
  // "what" labels a failure, "change" edits a copy of the document in place, and "expected" is a
  // piece of text the error must contain.
  struct Case {
    const char* what;
    std::function<void(json&)> change;
    const char* expected;
  };
  // Paths run from the root by name, such as Layer/ndGroup/byName. A child with no usable name is
  // shown by its place counted from 1: children[4] becomes #5, and a sixth entry pushed at the end
  // becomes #6.
  const std::vector<Case> cases = {
      {"root renamed", [](json& d) { d["root"]["name"] = "Root"; }, "node Root: the root must be named \"Layer\""},
      {"root of a leaf kind", [](json& d) { d["root"]["kind"] = "text"; }, "the root must be of kind"},
      {"root without a size", [](json& d) { d["root"].erase("size"); }, "node Layer: missing field \"size\""},
      {"root with a tag", [](json& d) { d["root"]["tag"] = 3; }, "node Layer: unknown field \"tag\""},
      {"no root", [](json& d) { d.erase("root"); }, "missing field \"root\""},
      {"another name", [](json& d) { d["name"] = "lOther"; }, "named \"lOther\", not \"lTiny\""},
      {"unknown kind", [](json& d) { d["root"]["children"][3]["children"][1]["kind"] = "picture"; },
       "node Layer/ndGroup/byName: unknown kind \"picture\""},
      {"text without font", [](json& d) { d["root"]["children"][2]["children"][0].erase("font"); },
       "node Layer/btnGo/Text_2: missing field \"font\""},
      {"tag not a number", [](json& d) { d["root"]["children"][0]["tag"] = "7"; },
       "node Layer/caption: field \"tag\" must be a whole number"},
      {"misspelt field",
       [](json& d) {
         // The correct "capInsets" is still present beside the misspelt one, so the refusal comes
         // from the extra field and not from a missing one.
         d["root"]["children"][1]["capInset"] = json::array({1, 1, 1, 1});
       },
       "node Layer/frame: unknown field \"capInset\""},
      {"colour out of range",
       [](json& d) {
         d["root"]["children"][0]["color"] = json::array({300, 0, 0});
       },
       "field \"color\" must be a colour"},
      {"negative size",
       [](json& d) {
         d["root"]["children"][1]["size"] = json::array({-1, 5});
       },
       "field \"size\" must be a size"},
      {"sprite source", [](json& d) { d["root"]["children"][3]["children"][0]["source"] = "web"; },
       "node Layer/ndGroup/fromFile: unknown source \"web\""},
      {"image source", [](json& d) { d["root"]["children"][1]["source"] = "newSprite"; }, "unknown source"},
      {"sprite without source", [](json& d) { d["root"]["children"][3]["children"][0].erase("source"); },
       "missing field \"source\""},
      {"zero font size", [](json& d) { d["root"]["children"][0]["fontSize"] = 0; }, "must be above 0"},
      {"giant font size", [](json& d) { d["root"]["children"][0]["fontSize"] = 100000; }, "at most 512"},
      {"giant outline", [](json& d) { d["root"]["children"][0]["outline"]["width"] = 1000; },
       "outline must be 0 to 32"},
      {"outline without width", [](json& d) { d["root"]["children"][0]["outline"].erase("width"); },
       "node Layer/caption (outline): missing field \"width\""},
      {"edges out of range",
       [](json& d) {
         // One above the highest edge value, 3; the second entry, 0, is valid.
         d["root"]["children"][1]["layout"]["edges"] = json::array({4, 0});
       },
       "takes 0 to 3"},
      {"unnamed child", [](json& d) { d["root"]["children"][4].erase("name"); },
       "node Layer/#5: missing field \"name\""},
      {"child not a record", [](json& d) { d["root"]["children"].push_back(5); },
       "node Layer/#6: a node must be a record"},
      {"children not a list", [](json& d) { d["root"]["children"][3]["children"] = json::object(); },
       "field \"children\" must be a list"},
  };
  for (const Case& c : cases) {
    // A copy for each case, so that one change does not carry over into the next.
    json doc = base;
    c.change(doc);
    const std::string error = errorOf(doc);
    // When a document loads after all, errorOf gives an empty string and both searches fail, so an
    // accepted broken document is reported here.
    EXPECT_NE(error.find("layout layouts/lTiny.json: "), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
  // Too deep a tree is refused before it is walked.
  json deep = json::parse(kTiny);
  // Points at the innermost node so far. Each round gives it a single child and steps down, so
  // later writes touch only what lies below and the pointer stays valid. The first round replaces
  // the root's five children, leaving a chain 40 levels deep.
  json* at = &deep["root"];
  for (int i = 0; i < 40; ++i) {
    (*at)["children"] = json::array({json{{"kind", "node"}, {"name", "n"}, {"tag", 1}, {"size", {0, 0}}}});
    at = &(*at)["children"][0];
  }
  EXPECT_NE(errorOf(deep).find("nested too deep"), std::string::npos);
  // The untouched document still loads, which shows that the refusals came from the changes and
  // that none of them reached the base.
  EXPECT_EQ(errorOf(base), "");
}

// The loader gives an empty result for a layout that does not exist and throws LayoutError for a
// bad name or document; the kit turns the empty result into an assertion naming the file it was
// asked for.
TEST_F(LayoutLoaderTest, LoadingByNameThroughTheKit) {
  // No such layout: nothing from the loader, the kit stops the call.
  EXPECT_FALSE(layouts::create("lNothing"));
  try {
    qv::ui::newCSNode("lNothing.json");
    // Reached when the call returns normally; without it a missing exception would pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const qv::AssertionError& e) {
    EXPECT_STREQ(e.what(), "layout not found: lNothing.json");
  }
  // A document that is no JSON, or a name that would leave the folder.
  write("lBroken", "{\"name\": \"lBroken\", \"root\": ");
  EXPECT_THROW(qv::ui::newCSNode("lBroken.json"), layouts::LayoutError);
  try {
    layouts::create("lBroken");
  } catch (const layouts::LayoutError& e) {
    // The error carries the file's path on its own as well as in its text, so a caller need not
    // take the message apart.
    EXPECT_EQ(e.file(), "layouts/lBroken.json");
    EXPECT_NE(std::string(e.what()).find("cannot be parsed"), std::string::npos);
  }
  // An empty name, a step up, a subfolder and a space are refused with an error, not treated as a
  // layout that was not found.
  for (const char* bad : {"", "../lTiny", "a/b", "l Tiny"})
    EXPECT_THROW(layouts::create(bad), layouts::LayoutError) << bad;
  EXPECT_FALSE(layouts::isLayoutName("../x"));
  EXPECT_TRUE(layouts::isLayoutName("lGameOverLG"));
  // The kit's other branches are unchanged.
  EXPECT_EQ(qv::ui::newCSNode("lTiny.xml"), nullptr);
  auto root = qv::ui::newCSNode("lTiny.json");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getName(), "Layer");
  EXPECT_EQ(qv::ui::newTimeline("lTiny.json")->getDuration(), 0);
  // A view made over a layout takes its size and holds its root at its origin.
  auto view = QVView::make<TinyView>();
  EXPECT_EQ(view->getContentSize(), (Size{200, 100}));
  ASSERT_NE(view->getChildByName("Layer"), nullptr);
  EXPECT_EQ(view->getChildByName("Layer")->getBoundingBox().origin, (Vec2{0, 0}));
  // The developers' preview draws it alone.
  auto scene = layouts::createPreviewScene("lTiny");
  ASSERT_NE(scene, nullptr);
  // btnGo is looked for among the descendants, since the layout's root lies somewhere below the
  // scene.
  EXPECT_NE(scene->findDescendantByName("btnGo"), nullptr);
  EXPECT_THROW(layouts::createPreviewScene("lNothing"), qv::AssertionError);
}

TEST_F(LayoutLoaderTest, BrokenDocumentsGiveAWholeTreeOrALayoutErrorNeverAnythingElse) {
  // Documents broken at random (fixed seed): bytes changed, dropped or cut
  // off in the text, and fields dropped or given values of another type.
  std::mt19937 rng(20261227u);
  const std::string text = kTiny;
  const json base = json::parse(kTiny);
  // One or more values of each JSON type, with awkward numbers among them: a negative, one far
  // beyond a float's range, 2147483648, which is one more than a 32-bit int holds, and a large
  // whole number.
  const std::vector<json> odd = {json(),        json(-1),           json(1e300),      json("x"),
                                 json::array(), json::object(),     json::array({1}), json::array({1, 2, 3, 4, 5}),
                                 json(true),    json(2147483648LL), json(100000)};
  // What loads is drawn once, off screen.
  auto renderer = engine::Renderer::createOffscreen(720, 1280);
  ASSERT_NE(renderer, nullptr);
  // The director gets a plain pointer while the local variable keeps ownership, so it has to be
  // taken back before the test ends.
  director().setRenderer(renderer.get());
  engine::Scene* scene = runScene();
  int loaded = 0, refused = 0;
  // Takes the load as a function so that it runs inside the try block. A whole tree is drawn and
  // counted as loaded, a LayoutError is counted as refused, and another exception type ends the
  // test as a failure.
  auto attempt = [&](const std::function<layouts::LayoutResult()>& load) {
    try {
      auto layout = load();
      ASSERT_NE(layout.root, nullptr);
      EXPECT_EQ(layout.root->getName(), "Layer");
      scene->addChild(layout.root);
      director().drawScene();
      // Takes the tree out again so that the next round draws its own tree alone and hundreds of
      // them do not pile up in the scene.
      layout.root->removeFromParent();
      ++loaded;
    } catch (const layouts::LayoutError&) {
      ++refused;
    }
  };
  for (int i = 0; i < 300; ++i) {
    std::string t = text;
    const int edits = 1 + static_cast<int>(rng() % 3);
    // Stops once the text is empty, as the remainder by its size would then divide by zero. A cut
    // at position 0 can bring that about.
    for (int e = 0; e < edits && !t.empty(); ++e) {
      const std::size_t at = rng() % t.size();
      switch (rng() % 3) {
        // The new byte can be any value, so it may also break a multi-byte character of the
        // Chinese texts.
        case 0: t[at] = static_cast<char>(rng() % 256); break;
        // Drops one to eight bytes; near the end of the text erase simply takes what is left.
        case 1: t.erase(at, 1 + rng() % 8); break;
        default: t.resize(at); break;
      }
    }
    attempt([&] { return layouts::createFromText(t, "lTiny", "layouts/lTiny.json"); });
  }
  // Holds the address of each value in the document, containers as well as leaves, with the
  // document itself first. The second round of damage picks its targets from this list.
  std::vector<json::json_pointer> pointers;
  std::function<void(const json&, const json::json_pointer&)> walk = [&](const json& v, const json::json_pointer& p) {
    pointers.push_back(p);
    if (v.is_object())
      for (const auto& [k, child] : v.items()) walk(child, p / k);
    else if (v.is_array())
      for (std::size_t k = 0; k < v.size(); ++k) walk(v[k], p / k);
  };
  walk(base, json::json_pointer());
  for (int i = 0; i < 400; ++i) {
    json doc = base;
    // Index 0 is the whole document, which has no parent to be erased from, so the choice runs
    // from 1 to the last entry.
    const auto& p = pointers[1 + rng() % (pointers.size() - 1)];
    // About one round in three drops the value; the others overwrite it.
    if (rng() % 3 == 0) {
      const json::json_pointer parent = p.parent_pointer();
      // A value is erased by key from an object but by position from an array, where the pointer's
      // last part is the index as text and must be turned into a number.
      if (doc[parent].is_object())
        doc[parent].erase(p.back());
      else
        doc[parent].erase(static_cast<std::size_t>(std::stoul(p.back())));
    } else {
      // The replacement can happen to suit the field, for example a string put in place of a text,
      // so some of these documents still load.
      doc[p] = odd[rng() % odd.size()];
    }
    attempt([&] { return layouts::createFromDocument(doc, "lTiny", "layouts/lTiny.json"); });
  }
  // Must come before the local renderer is destroyed at the end of the test, or the director would
  // keep a dangling pointer.
  director().setRenderer(nullptr);
  // Guards the test itself: of the 700 attempts some must load, so that drawing is exercised, and
  // more than 500 must be refused, so that the damage really reaches the loader's checks.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 500);
}

}  // namespace
