// The game's layouts, loaded from the package: the whole set, then the
// heads-up boxes, the captioned buttons, the dialog cards, the pause-menu
// panel, the shop row, the dress-up figure and the loading backdrop.
#include <algorithm>
#include <filesystem>

#include "LayoutGolden.h"
#include "app/layouts/LayoutRoot.h"
#include "app/views/kit/qvParseNode.h"
#include "app/views/kit/qvui.h"
#include "engine/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace {

using namespace golden;

// Adds no state of its own: loading, running the scene and dumping a tree come from the fixture
// below it and the golden helpers. Tests pick load when they check structure and loadWithArt when
// sizes or pictures matter.
class PanelsTest : public LayoutGoldenTest {};

// Drives one table through the whole set: load, compare the root's facts, then run the timeline
// and draw. A second pass walks the package directory, so a layout document that no set knows
// makes the test fail too.
TEST_F(PanelsTest, EveryLayoutOfTheSetLoadsWithItsRootAndAnEmptyTimeline) {
  // The widget flag is tested both ways: a root that is a LayoutRootWidget where the row says
  // false fails as surely as the reverse.
  struct Row {
    const char* name;
    bool widget;
    Size size;
    std::size_t below;  // nodes below the root
  };
  // The counts cover nested nodes but not the parts a button builds for itself. lGameOverLG has 5:
  // the border, two buttons and a caption in each. lLevelMenu has 4: one button with a picture and
  // two captions inside it.
  const std::vector<Row> rows = {
      {"lCurMove", true, {164, 166}, 2},
      {"lBestMove", true, {164, 166}, 2},
      {"lScore", true, {164, 166}, 2},
      {"lBestScore", true, {164, 166}, 2},
      {"lCurGold", true, {164, 166}, 3},
      {"lBestGold", true, {164, 166}, 3},
      {"lLevelMenu", true, {310, 62}, 4},
      {"lBtnIllustration", true, {143, 62}, 2},
      {"lBtnLevelHelp", true, {143, 62}, 2},
      {"lBtnLevelRank", true, {143, 62}, 2},
      {"lGameOverLG", true, {636, 265}, 5},
      {"lGameOverHuangzi", true, {636, 265}, 5},
      {"lGameOverNewbie", true, {636, 265}, 5},
      {"lKillGodTip", true, {636, 265}, 5},
      {"lNewbieGuideEndTip", true, {636, 265}, 3},
      {"lNoInternetTip", true, {636, 265}, 3},
      {"lNoInternetStrictTip", false, {636, 265}, 5},
      {"lBottomMenu", true, {400, 600}, 12},
      {"lShopItem", true, {648, 222}, 11},
      {"lCharacter", false, {200, 295}, 5},
      {"lLoadGame", false, {720, 1280}, 8},
      {"lMoshenFloor", true, {672, 274}, 28},
      {"lGodness", true, {800, 1850}, 41},
      {"lXiaogongzhu", false, {800, 1480}, 33},
      {"lSelectWk", false, {800, 1280}, 18},
      {"lSelectWkNormal", false, {800, 1280}, 17},
      {"lSelectWkSkill", false, {800, 1280}, 18},
      {"lSpecialPack", true, {592, 840}, 25},
  };
  // Each is drawn once too, off screen, with every image missing.
  auto renderer = engine::Renderer::createOffscreen(720, 1280);
  // An assertion rather than an expectation, since the drawing in the loop has nothing to draw
  // with if this is null.
  ASSERT_NE(renderer, nullptr);
  // The director gets a plain pointer while the local variable keeps ownership, so the renderer
  // has to outlive every drawScene call below.
  director().setRenderer(renderer.get());
  for (const Row& r : rows) {
    auto layout = load(r.name);
    // Ends the test at once, because the checks that follow read through the root.
    ASSERT_NE(layout.root, nullptr) << r.name;
    EXPECT_EQ(layout.root->getName(), "Layer") << r.name;
    EXPECT_EQ(dynamic_cast<layouts::LayoutRootWidget*>(layout.root.get()) != nullptr, r.widget) << r.name;
    EXPECT_EQ(layout.root->getContentSize(), r.size) << r.name;
    // The size is checked in two places, the live node and the recorded one, and both must match
    // the same row.
    EXPECT_EQ(recordedSize(layout.root.get()), r.size) << r.name;
    EXPECT_EQ(countBelow(layout.root.get()), r.below) << r.name;
    EXPECT_EQ(layout.animation->getDuration(), 0) << r.name;
    EXPECT_FLOAT_EQ(layout.animation->getTimeSpeed(), 1) << r.name;
    // lXiaogongzhu has to come with a filled nodes collection and the others with an empty one.
    // The name is wrapped in std::string because comparing two char pointers would compare
    // addresses, not letters.
    EXPECT_EQ(layout.nodes.empty(), std::string(r.name) != "lXiaogongzhu") << r.name;
    // Playing the empty timeline changes nothing.
    const std::string before = dump(layout.root.get());
    // The order matters here: the dump is taken first, then the action is attached and started
    // from frame 0 without looping, and the tree joins the scene before time moves on.
    layout.root->runAction(layout.animation);
    layout.animation->gotoFrameAndPlay(0, false);
    runScene()->addChild(layout.root);
    // Half a second gives a timeline with content the chance to move something, which the
    // comparison of dumps would then show.
    tick(0.5f);
    director().drawScene();
    // Comparing the full text dump catches a change in any property it prints, without a separate
    // check for each.
    EXPECT_EQ(dump(layout.root.get()), before) << r.name;
  }
  // The renderer belongs to a local variable that goes away with this test, so the director must
  // let go of it first or keep a dangling pointer for the next one.
  director().setRenderer(nullptr);
  // Every layout document of the package belongs to a screen's set: this
  // one, or the main screen's and game scene's own.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(PALACE_RES_DIR) + "/layouts")) {
    // The stem is the file name without directory and extension, which is the form in which
    // layouts::create takes a name.
    const std::string name = entry.path().stem().string();
    EXPECT_NO_THROW(layouts::create(name)) << name;
  }
}

// Checks three pairs of boxes in which the second is the first turned left to right. The ingot
// shows it in numbers: its x is 102 in one and 62 in the other, and together they make the root's
// width of 164.
TEST_F(PanelsTest, CaptionBoxesComeInMirroredPairsThatCoverTheirRoot) {
  // ingotTag does two jobs: zero means that the box has two children, and any other value is both
  // the sign for a third child and the tag it must carry.
  struct Row {
    const char* name;
    const char* caption;
    bool best;
    int ingotTag;  // 0: no ingot
  };
  const std::vector<Row> rows = {{"lCurMove", "步数", false, 0},  {"lBestMove", "最少", true, 0},
                                 {"lScore", "分数", false, 0},    {"lBestScore", "高分", true, 0},
                                 {"lCurGold", "赏钱", false, 11}, {"lBestGold", "最高", true, 4}};
  for (const Row& r : rows) {
    auto layout = load(r.name);
    const auto& kids = layout.root->getChildren();
    // Asserted before any indexing, as kids[2] exists in the gold boxes but not in the other four.
    ASSERT_EQ(kids.size(), r.ingotTag ? 3u : 2u) << r.name;
    // The caption first, so the frame draws over it, and the ingot over both.
    auto* caption = dynamic_cast<engine::Label*>(kids[0].get());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getName(), "Text_1");
    EXPECT_EQ(caption->getString(), r.caption) << r.name;
    // The three pairs share their tags, so 996 or 1000 tells which side of a pair a caption is on,
    // but not which box it is in.
    EXPECT_EQ(caption->getTag(), r.best ? 1000 : 996) << r.name;
    EXPECT_EQ(caption->getFontFile(), "fonts/xdTang.ttf");
    EXPECT_FLOAT_EQ(caption->getFontSize(), 36);
    EXPECT_EQ(caption->getTextColor(), (engine::Color4B{104, 64, 42, 255}));
    EXPECT_EQ(caption->getOutlineSize(), 0);
    expectAt(caption, r.best ? Vec2{61.06f, 26.37f} : Vec2{99.92f, 26.37f}, r.name);

    auto* frame = dynamic_cast<engine::ui::ImageView*>(kids[1].get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getName(), "Image_2");
    EXPECT_EQ(frame->getTag(), r.best ? 1004 : 1003);
    EXPECT_EQ(frame->getContentSize(), (Size{164, 166}));
    EXPECT_TRUE(frame->isScale9Enabled());
    // The stretched patch differs between the sides: it starts at 138 and is 6 high, or starts at
    // 140 and is 4 high. Both end at 144.
    EXPECT_EQ(frame->getVirtualRenderer()->getCapInsets(),
              (r.best ? engine::Rect{54, 140, 56, 4} : engine::Rect{54, 138, 56, 6}));
    // Anchor and scale have to change together. With the anchor on the right edge and a scale of
    // -1 at x 0, local x 164 lands on 0 and local x 0 on 164. Changing just one of the two would
    // push the frame out to the left of the root.
    EXPECT_EQ(frame->getAnchorPoint(), (r.best ? Vec2{1, 0} : Vec2{0, 0}));
    EXPECT_FLOAT_EQ(frame->getScaleX(), r.best ? -1 : 1);
    // The bounding box is in the parent's space and includes the negative scale, so it proves that
    // the mirrored frame still covers 0 to 164. The tolerance absorbs float rounding.
    const engine::Rect box = frame->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 0, 1e-4) << r.name;
    EXPECT_NEAR(box.getMaxX(), 164, 1e-4) << r.name;
    EXPECT_NEAR(box.getMinY(), 0, 1e-4) << r.name;
    EXPECT_NEAR(box.getMaxY(), 166, 1e-4) << r.name;
    if (r.ingotTag) {
      Node* ingot = kids[2].get();
      EXPECT_EQ(ingot->getName(), "Image_1");
      EXPECT_EQ(ingot->getTag(), r.ingotTag);
      EXPECT_EQ(ingot->getContentSize(), (Size{59, 37}));
      expectAt(ingot, r.best ? Vec2{62, 68} : Vec2{102, 68}, r.name);
    }
  }
}

// Contrasts two ways of captioning a button. In the three small layouts the caption is a sibling
// of the button; in lLevelMenu the captions are its children. Code that hides or moves a button
// has to know which form it deals with.
TEST_F(PanelsTest, CaptionedButtonsAreFoundByTag100) {
  for (const auto& [name, caption] : std::vector<std::pair<const char*, const char*>>{
           {"lBtnIllustration", "图鉴"}, {"lBtnLevelHelp", "帮助"}, {"lBtnLevelRank", "排行"}}) {
    auto layout = load(name);
    // The lookup by tag is followed by a cast, so a plain node that happened to carry tag 100
    // would not pass.
    auto* button = dynamic_cast<engine::ui::Button*>(layout.root->getChildByTag(100));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->getName(), "Button_1");
    EXPECT_EQ(button->getContentSize(), (Size{143, 62}));
    EXPECT_EQ(button->getAnchorPoint(), (Vec2{0, 1}));
    EXPECT_EQ(button->getRendererNormal()->getCapInsets(), (engine::Rect{11, 17, 1, 1}));
    // Mirrored top-bottom about its top-left anchor at the origin: it covers the root.
    const engine::Rect box = button->getBoundingBox();
    EXPECT_NEAR(box.getMinY(), 0, 1e-4);
    EXPECT_NEAR(box.getMaxY(), 62, 1e-4);
    EXPECT_NEAR(box.getMaxX(), 143, 1e-4);
    // The caption is the button's later sibling, tag 171, in the middle.
    Node* text = layout.root->getChildByTag(171);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getParent(), layout.root.get());
    // Being last among the children makes the caption draw over the button's face.
    EXPECT_EQ(layout.root->getChildren().back().get(), text);
    EXPECT_EQ(textOf(text), caption);
    // Half of the 143 by 62 root.
    expectAt(text, {71.5f, 31}, name);
    EXPECT_EQ(static_cast<engine::Label*>(text)->getOutlineSize(), 2);
    // Hiding the button leaves the caption shown.
    button->setVisible(false);
    EXPECT_TRUE(text->isVisibleInHierarchy());
  }
  auto menu = load("lLevelMenu");
  auto* button = menu.root->getChildByTag(100);
  ASSERT_NE(dynamic_cast<engine::ui::Button*>(button), nullptr);
  EXPECT_EQ(button->getContentSize(), (Size{310, 62}));
  EXPECT_EQ(button->getAnchorPoint(), (Vec2{0, 0}));
  // The layout component pins the button to the horizontal centre, which matters when the parent
  // is given another width.
  EXPECT_EQ(engine::ui::LayoutComponent::getLayoutComponent(*button)->horizontalEdge,
            engine::ui::LayoutComponent::Edge::Center);
  // getChildByTag looks at direct children, so the same tag gives null from the root and a node
  // from the button. Callers have to go through tag 100 first.
  for (int tag : {165, 166, 167}) {
    EXPECT_EQ(menu.root->getChildByTag(tag), nullptr) << tag;
    EXPECT_NE(button->getChildByTag(tag), nullptr) << tag;
  }
  EXPECT_EQ(button->getChildByTag(165)->getName(), "Image_1");
  EXPECT_EQ(button->getChildByTag(165)->getContentSize(), (Size{47, 46}));
  expectAt(button->getChildByTag(165), {155, 31}, "picture");
  EXPECT_EQ(textOf(button->getChildByTag(166)), "菜");
  expectAt(button->getChildByTag(166), {102, 26}, "菜");
  EXPECT_EQ(textOf(button->getChildByTag(167)), "单");
  EXPECT_EQ(button->getChildByTag(167)->getName(), "Text_1_0");
  expectAt(button->getChildByTag(167), {200, 28}, "单");
  // Here one call is enough: visibility is inherited, so the captions inside the button disappear
  // along with it.
  button->setVisible(false);
  EXPECT_FALSE(button->getChildByTag(166)->isVisibleInHierarchy());
}

// Seven cards share one pattern: a border as the first child, then the buttons in row order, each
// with its caption inside. The end of the test reads a card by name, as a map of its nodes.
TEST_F(PanelsTest, DialogCardsHoldTheirButtonsInTheirSlots) {
  // A local row type that shares its name with the engine's button, which is why the engine's
  // class is written out as engine::ui::Button below. In each row captionTag is one more than tag,
  // such as 38 and 39.
  struct Button {
    const char* name;
    int tag;
    const char* image;
    Vec2 at;
    const char* caption;
    int captionTag;
  };
  struct Card {
    const char* name;
    std::vector<Button> buttons;
  };
  // These two rows are shared by several cards, so a change here changes what all of those cards
  // are expected to hold.
  const Button replay{"btnReplay", 38, "img/levelui/anniugezi_5", {145, 75}, "重新开始", 39};
  const Button back{"btnBackToMain", 40, "img/levelui/anniugezi_3", {490, 75}, "摆驾回宫", 41};
  // The button order is child order, not left to right: in lNoInternetStrictTip the first button,
  // tag 38, stands on the right at 489.96 and the second on the left at 145. A lone button sits at
  // x 318, half of the 636 width, and in lNoInternetTip at y 73 instead of 75.
  const std::vector<Card> cards = {
      {"lGameOverLG", {replay, back}},
      {"lGameOverHuangzi", {replay, back}},
      {"lGameOverNewbie", {{"btnReplay", 38, "img/levelui/anniugezi_5", {145, 75}, "重新引导", 39}, back}},
      {"lKillGodTip",
       {{"btnCancel", 38, "img/levelui/anniugezi_2", {145, 75}, "我要等等", 39},
        {"btnConfirm", 40, "img/levelui/anniugezi_3", {490, 75}, "就是现在", 41}}},
      {"lNewbieGuideEndTip", {{"btnBackToMain", 40, "img/levelui/anniugezi_3", {318, 75}, "好呀好呀", 41}}},
      {"lNoInternetTip", {{"btnBackToMain", 40, "img/levelui/anniugezi_3", {318, 73}, "我知道了", 41}}},
      {"lNoInternetStrictTip",
       {{"btnRetry", 38, "img/levelui/anniugezi_2", {489.96f, 75}, "重试一下", 39},
        {"btnBackToMain", 40, "img/levelui/anniugezi_3", {145, 75}, "摆驾回宫", 41}}},
  };
  for (const Card& card : cards) {
    auto layout = load(card.name);
    const auto& kids = layout.root->getChildren();
    // The sum leaves no room for further children, so a caption placed beside its button instead
    // of inside it would fail here.
    ASSERT_EQ(kids.size(), 1 + card.buttons.size()) << card.name;
    auto* border = dynamic_cast<engine::ui::ImageView*>(kids[0].get());
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->getName(), "border");
    EXPECT_EQ(border->getTag(), 31);
    expectBox(border, {0, 0, 636, 265}, "border");
    EXPECT_EQ(border->getVirtualRenderer()->getCapInsets(), (engine::Rect{17, 27, 1, 1}));
    for (std::size_t i = 0; i < card.buttons.size(); ++i) {
      const Button& b = card.buttons[i];
      auto* button = dynamic_cast<engine::ui::Button*>(kids[1 + i].get());
      ASSERT_NE(button, nullptr) << card.name << " " << b.name;
      EXPECT_EQ(button->getName(), b.name) << card.name;
      EXPECT_EQ(button->getTag(), b.tag) << card.name << " " << b.name;
      EXPECT_EQ(button->getContentSize(), (Size{190, 70}));
      EXPECT_EQ(button->getRendererNormal()->getCapInsets(), (engine::Rect{15, 11, 1, 21}));
      // The card and button names go into the message because several cards repeat the same slots.
      expectAt(button, b.at, std::string(card.name) + " " + b.name);
      // The missing art's square names the button's image.
      Node* square = button->getChildByName(qv::ui::kMissingFaceName);
      // The square exists because this load runs without the art. It lets the test check which
      // picture a button asks for without having the picture.
      ASSERT_NE(square, nullptr);
      EXPECT_EQ(textOf(square->getChildByName("__missing_image")), b.image) << card.name;
      ASSERT_EQ(button->getChildrenCount(), 5u);  // three faces, the square, the caption
      Node* caption = button->getChildByName("Text_2");
      EXPECT_EQ(textOf(caption), b.caption) << card.name;
      EXPECT_EQ(caption->getTag(), b.captionTag) << card.name;
      // Half of the button's 190 by 70, so the caption is centred whatever its text.
      expectAt(caption, {95, 35}, card.name);
      EXPECT_FLOAT_EQ(static_cast<engine::Label*>(caption)->getFontSize(), 40);
    }
  }
  // By name: single entries for the border and the buttons, the root under
  // "Layer", and both captions under "Text_2", the replay caption first.
  auto card = load("lGameOverLG");
  // parseNode files each node of the tree under its name, the root included. A name used once
  // gives a single entry, while a repeated one, such as Text_2, gives a list.
  qv::utils::NodeMap map;
  qv::utils::parseNode(card.root.get(), map);
  for (const char* single : {"border", "btnReplay", "btnBackToMain", "Layer"})
    EXPECT_FALSE(map.isList(single)) << single;
  EXPECT_EQ(map.get("Layer"), card.root.get());
  // Asserted before indexing. Entry 0 is the replay caption, as its button comes before the other
  // among the card's children.
  ASSERT_EQ(map.all("Text_2").size(), 2u);
  EXPECT_EQ(textOf(map.all("Text_2")[0]), "重新开始");
  // The two names of one card are one card.
  EXPECT_EQ(dump(load("lGameOverHuangzi").root.get()), dump(card.root.get()));
}

// Loads with the art, then checks the placement of all twelve nodes, the fit of the roof, the
// button sizes and finally the image names in the document itself.
TEST_F(PanelsTest, PauseMenuPanelPlacesRoofLanternsStonesAndFiveButtons) {
  auto layout = loadWithArt("lBottomMenu");
  // Each row is a name, a tag and a position. The roof ends lie at y 619, above the 600 high
  // panel.
  expectTree(layout, {{"Image_1", 354, {200, 300}},
                      {"shitou_1_3", 357, {13, 30}},
                      {"shitou_2_4", 358, {388, 30}},
                      {"roofL", 359, {0, 619}},
                      {"roofR", 360, {400, 619}},
                      {"denglong_7", 362, {0, 487}},
                      {"denglong_8", 363, {400, 488}},
                      {"btnBack", 364, {200, 450}},
                      {"btnReplay", 365, {200, 323}},
                      {"btnRank", 366, {292, 190}},
                      {"btnMusic", 367, {108, 190}},
                      {"btnEffect", 368, {200, 190}}});
  const auto& kids = layout.root->getChildren();
  EXPECT_EQ(kids[0]->getContentSize(), (Size{400, 600}));
  // The roof ends leave the gap of 272 that the menu fills.
  Node* roofL = layout.root->getChildByName("roofL");
  Node* roofR = layout.root->getChildByName("roofR");
  EXPECT_EQ(roofL->getContentSize(), (Size{128, 93}));
  auto* right = dynamic_cast<engine::Sprite*>(roofR);
  ASSERT_NE(right, nullptr);
  // The right roof end reuses the left picture by flipping the sprite's image. The node itself is
  // not mirrored, so a fraction of 0 in x still means its left edge in the measurement below.
  EXPECT_TRUE(right->isFlippedX());
  // The gap is measured between the inner edges: the right edge of roofL and the left edge of
  // roofR. Each end is 128 wide and they are placed 400 apart, which leaves 400 - 128 = 272.
  const float gap = qv::ui::worldPositionAt(roofR, {0, 0.5f}).x - qv::ui::worldPositionAt(roofL, {1, 0.5f}).x;
  EXPECT_FLOAT_EQ(gap, 272);
  for (const char* wide : {"btnBack", "btnReplay"}) {
    auto* b = static_cast<engine::ui::Button*>(layout.root->getChildByName(wide));
    EXPECT_EQ(b->getContentSize(), (Size{256, 90}));
    // The patch is the button less 15 on each side and 11 at top and bottom: 256 - 30 = 226 and 90
    // - 22 = 68. The small buttons below follow the same rule, with 74 - 30 = 44 and 83 - 22 = 61.
    EXPECT_EQ(b->getRendererNormal()->getCapInsets(), (engine::Rect{15, 11, 226, 68}));
  }
  for (const char* small : {"btnRank", "btnMusic", "btnEffect"}) {
    auto* b = static_cast<engine::ui::Button*>(layout.root->getChildByName(small));
    EXPECT_EQ(b->getContentSize(), (Size{74, 83}));
    EXPECT_EQ(b->getRendererNormal()->getCapInsets(), (engine::Rect{15, 11, 44, 61}));
  }
  // Frames of a sheet; only the two switches carry a disabled image.
  const json doc = document("lBottomMenu");
  // Reads the JSON rather than the built tree, because the names of the button images are what is
  // being compared.
  for (const auto& n : doc["root"]["children"]) {
    if (n["kind"] != "button") continue;
    EXPECT_EQ(n["source"], "frame");
    const std::string normal = n["normal"];
    // The pressed image has the normal one's name with the last character replaced by 2, so a name
    // ending in 1 pairs with the same name ending in 2.
    EXPECT_EQ(n["pressed"], normal.substr(0, normal.size() - 1) + "2");
    const bool toggle = n["name"] == "btnMusic" || n["name"] == "btnEffect";
    // Compares both ways: the two switches must have the entry and the other three buttons must
    // not.
    EXPECT_EQ(n.contains("disabled"), toggle) << n["name"];
    if (toggle) {
      // A switch that is disabled therefore looks the same as one held down.
      EXPECT_EQ(n["disabled"], n["pressed"]);
    }
  }
}

// The row is two boxes side by side: texts and price on the right, picture and buy button on the
// left. Other nodes hang below one of the boxes, so a lookup has to start from the right one.
TEST_F(PanelsTest, ShopRowHasItsPlaceholdersAndCaptions) {
  auto layout = loadWithArt("lShopItem");
  const auto& kids = layout.root->getChildren();
  ASSERT_EQ(kids.size(), 2u);
  EXPECT_EQ(kids[0]->getName(), "border_0_0");
  EXPECT_EQ(kids[1]->getName(), "border_0_1");
  EXPECT_EQ(kids[0]->getTag(), 109);
  EXPECT_EQ(kids[1]->getTag(), 107);
  // The boxes do not touch: the icon box ends at 222 and this one starts at 226.6. It runs to
  // 650.6, slightly past the row's width of 648.
  expectBox(kids[0].get(), {226.6f, 0, 424, 222}, "information box");
  expectBox(kids[1].get(), {0, 0, 222, 222}, "icon box");
  struct Row {
    const char* name;
    int tag;
    const char* text;
    float size;
    Vec2 at;
  };
  // The texts are what the document itself holds. The positions are left edges, as every label is
  // anchored at the middle of its left side, so a longer text grows to the right and may reach the
  // next label on its line.
  const std::vector<Row> rows = {
      {"phName", 108, "回梦仙丹", 35, {15, 170}}, {"text", 113, "已有：", 35, {189.1f, 170}},
      {"phNum", 112, "300", 35, {296.f, 170}},    {"text_0", 9, "价格：", 35, {15, 111}},
      {"phPrice", 11, "300", 35, {173.5f, 111}},  {"phDesc", 12, "剧毒之物", 20, {22, 49}},
  };
  for (const Row& r : rows) {
    auto* label = dynamic_cast<engine::Label*>(kids[0]->getChildByName(r.name));
    ASSERT_NE(label, nullptr) << r.name;
    EXPECT_EQ(label->getTag(), r.tag) << r.name;
    EXPECT_EQ(label->getString(), r.text) << r.name;
    EXPECT_FLOAT_EQ(label->getFontSize(), r.size) << r.name;
    EXPECT_EQ(label->getFontFile(), "fonts/sySong.ttf");
    EXPECT_EQ(label->getAnchorPoint(), (Vec2{0, 0.5f})) << r.name;
    expectAt(label, r.at, r.name);
    // The description is black and the other five are brown. The std::string makes the comparison
    // go by letters instead of pointers.
    EXPECT_EQ(label->getTextColor(),
              (std::string(r.name) == "phDesc" ? engine::Color4B{0, 0, 0, 255} : engine::Color4B{104, 64, 42, 255}));
  }
  Node* ingot = kids[0]->getChildByName("Image_1");
  EXPECT_EQ(ingot->getTag(), 10);
  EXPECT_EQ(ingot->getContentSize(), (Size{43, 29}));
  // The ingot shares the height of 111 with the price label and the number, and stands between
  // them at 15 and 173.5.
  expectAt(ingot, {144, 111}, "ingot");
  auto* buy = dynamic_cast<engine::ui::Button*>(kids[1]->getChildByName("btnBuy"));
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->getTag(), 111);
  // The button is as wide as the icon box and starts 8 above its bottom.
  expectBox(buy, {0, 8, 222, 75}, "buy");
  EXPECT_EQ(buy->getRendererNormal()->getCapInsets(), (engine::Rect{15, 11, 192, 53}));
  auto* icon = dynamic_cast<engine::Sprite*>(kids[1]->getChildByName("phIcon"));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getTag(), 110);
  // A picture put in here later is drawn at four fifths of its size unless the scale is changed as
  // well.
  EXPECT_FLOAT_EQ(icon->getScaleX(), 0.8f);
  expectAt(icon, {112, 145}, "icon");
  // This mode expects colours already multiplied by their alpha. Using it with a picture of the
  // other kind, or the reverse, shows at the half-transparent edges.
  EXPECT_EQ(icon->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
}

// Four sprites are direct children and the fifth, closeEye, hangs below the head, so it moves with
// the head. The child order is the drawing order, from the back hair to the front hair.
TEST_F(PanelsTest, DressUpFigureStacksItsFivePartsOnOnePoint) {
  auto layout = loadWithArt("lCharacter");
  const auto& kids = layout.root->getChildren();
  ASSERT_EQ(kids.size(), 4u);
  // Back hair and clothes hang down from the common point by their top edge, while head and front
  // hair are centred on it. At 276 high, those two reach 138 above the point. A replacement
  // picture must suit the anchor of its part.
  const std::vector<std::tuple<const char*, int, Vec2, Size>> rows = {
      {"hairBack", 154, {0.5f, 1}, {174, 218}},
      {"clothes", 155, {0.5f, 1}, {200, 295}},
      {"head", 156, {0.5f, 0.5f}, {148, 276}},
      {"hairFront", 158, {0.5f, 0.5f}, {148, 276}},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& [name, tag, anchor, size] = rows[i];
    auto* part = dynamic_cast<engine::Sprite*>(kids[i].get());
    ASSERT_NE(part, nullptr) << name;
    EXPECT_EQ(part->getName(), name);
    EXPECT_EQ(part->getTag(), tag);
    EXPECT_EQ(part->getAnchorPoint(), anchor) << name;
    // The point is the middle of the top edge of the 200 by 295 figure.
    expectAt(part, {100, 295}, name);
    EXPECT_EQ(part->getContentSize(), size) << name;
    EXPECT_FALSE(part->isFlippedX());
  }
  Node* eyes = kids[2]->getChildByName("closeEye");
  ASSERT_NE(eyes, nullptr);
  EXPECT_EQ(eyes->getTag(), 157);
  // Measured in the head's own space, not in the figure's.
  expectAt(eyes, {73.75f, 37.98f}, "closeEye");
  EXPECT_TRUE(eyes->isVisible());  // closed until the blinking starts
  // The lookup starts at the root and still has to find closeEye, one level deeper than the
  // others.
  for (const char* name : {"head", "closeEye", "hairFront", "hairBack", "clothes"})
    EXPECT_NE(layouts::lookup(layout.root.get(), name), nullptr) << name;
}

TEST_F(PanelsTest, LoadingBackdropHoldsFrameAndPalaceWithTheirOrnaments) {
  auto layout = loadWithArt("lLoadGame");
  // The optional fourth entry names the parent. BtnPalace has one, so its position counts from the
  // corner of BtnBorder and not of the root.
  expectTree(layout, {{"rugong_wenzi_2", 3, {373, 994.5f}},
                      {"BtnBorder", 4, {374, 637.5f}},
                      {"BtnPalace", 5, {140, 308}, "BtnBorder"},
                      {"rugong_yueliang_1", 7, {472, 860}},
                      {"Image_1", 9, {719.5f, 133.5f}},
                      {"cat_3", 10, {216, 138.5f}},
                      {"huashu_4", 11, {132, 166.5f}},
                      {"xue_1_5", 12, {451, 600}}});
  Node* frame = layout.root->getChildByName("BtnBorder");
  EXPECT_EQ(frame->getContentSize(), (Size{278, 293}));
  auto* palace = dynamic_cast<engine::ui::Button*>(frame->getChildByName("BtnPalace"));
  ASSERT_NE(palace, nullptr);
  EXPECT_EQ(palace->getTag(), 5);
  EXPECT_EQ(palace->getContentSize(), (Size{290, 169}));
  EXPECT_EQ(palace->getAnchorPoint(), (Vec2{0.5f, 1}));
  // With the anchor in the middle of the top edge, the button's top is at 308, 15 above the 293
  // high frame. It is also wider than the frame: 290 around x 140 runs from -5 to 285, against
  // 278.
  expectAt(palace, {140, 308}, "BtnPalace");
  EXPECT_EQ(palace->getRendererNormal()->getCapInsets(), (engine::Rect{15, 11, 260, 147}));
  Node* clouds = layout.root->getChildByName("Image_1");
  // The position 719.5 in the table is the strip's right edge, since -0.5 + 720 = 719.5. In y it
  // is the middle: 118 + 15.5 = 133.5.
  expectBox(clouds, {-0.5f, 118, 720, 31}, "clouds");
  EXPECT_FLOAT_EQ(layout.root->getChildByName("cat_3")->getScaleX(), 0.6f);
  EXPECT_TRUE(static_cast<engine::Sprite*>(layout.root->getChildByName("huashu_4"))->isFlippedX());
  EXPECT_EQ(layout.root->getChildByName("rugong_wenzi_2")->getContentSize(), (Size{114, 234}));
}

}  // namespace
