// The game's larger layouts, loaded from the package: the demon-tower floor,
// the goddess hall, the princess hall, the weekly-contest backdrops and the
// item-pack offer panel.
#include "LayoutGolden.h"
#include "app/views/kit/qvParseNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace {

using namespace golden;

// Each test checks a layout twice: first the tree through expectTree, then finer points on single
// nodes, found by path with at() or by name through a NodeMap. A row gives name, tag and position
// in the parent's space, then the parent's name (nullptr or left out for the top level) and, where
// needed, a flag for a node that is itself hidden.
class HallsTest : public LayoutGoldenTest {
 protected:
  // Keeps the order of the nodes given, so a caller can compare tree order and wording in one
  // step.
  static std::vector<std::string> textsOf(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* n : nodes) out.push_back(textOf(n));
    return out;
  }
};

// The looks are three sibling nodes, ndLocked, ndNotReady and ndUnlocked. The scenes are two
// groups inside ndUnlocked, each with its own copies of the scenery, so the same sprite name can
// occur in both and a path is needed to tell them apart.
TEST_F(HallsTest, DemonTowerFloorHoldsItsThreeLooksAndOneSceneAPrincess) {
  auto layout = loadWithArt("lMoshenFloor");
  expectTree(layout, {{"Image_1", 108, {0, 0}},
                      {"Image_1_0", 109, {0, 0}},
                      {"ndLocked", 110, {343.7f, 202.3f}},
                      {"ndNotReady", 111, {336, 151.5f}},
                      {"Text_1", 112, {22.7f, -35.6f}, "ndNotReady"},
                      {"ndUnlocked", 138, {339.4f, 13.4f}},
                      {"moshen_davuduzi", 113, {-3.7f, 7.6f}, "ndUnlocked"},
                      {"moshen_anlingrong", 125, {-19.4f, -2.4f}, "ndUnlocked"}});
  // Both halves have the position (0, 0), so their rows alone do not show that they lie side by
  // side. The boxes do: the first ends at x = 336, where the second begins, and together they make
  // a cell 672 wide.
  expectBox(at(layout, "Image_1"), {0, 0, 336, 274}, "left half");
  expectBox(at(layout, "Image_1_0"), {336, 0, 336, 274}, "mirrored right half");
  // Anchored at the middle of its top edge, the node hangs down from its position: unscaled, its
  // 160 reach from y = 202.3 to 42.3.
  EXPECT_EQ(at(layout, "ndLocked")->getAnchorPoint(), (Vec2{0.5f, 1}));
  EXPECT_EQ(at(layout, "ndLocked")->getContentSize(), (Size{68, 160}));
  EXPECT_EQ(at(layout, "ndNotReady")->getContentSize(), (Size{50, 43}));
  EXPECT_EQ(textOf(at(layout, "ndNotReady/Text_1")), "建设中");

  // What one group must hold. The sprites stand in child order, since entry i is compared with
  // child i; a sprite that moved among its siblings fails the test even if its name and tag are
  // right.
  struct Group {
    const char* name;
    std::vector<std::pair<const char*, int>> sprites;
    Vec2 princess, figure;  // centres in the cell
  };
  // Tag 100 is the princess and tag 200 the figure in both groups. The figure's name differs
  // (davuduzi in one, shenmo_davuduzi_10 in the other), so the tag is what finds it in either.
  const std::vector<Group> groups = {
      {"moshen_davuduzi",
       {{"xue_2_2", 115},
        {"songshu_xue_1", 114},
        {"songshu_4_0", 118},
        {"xue_2_2_0", 116},
        {"gongdian_2_1_yueliang_7", 120},
        {"xiangyun_bai_11", 124},
        {"xiaogongju", 100},
        {"davuduzi", 200},
        {"songshu_4", 117},
        {"xue_2_2_1", 119},
        {"songshu_xue_1_0", 121}},
       {324.7f, 43.9f},
       {146.9f, 52.5f}},
      {"moshen_anlingrong",
       {{"yekong_23", 137},
        {"songshu_4", 130},
        {"xue_2_2", 126},
        {"songshu_xue_1", 127},
        {"songshu_4_0", 128},
        {"xue_2_2_0", 129},
        {"gongdian_2_1_yueliang_7", 131},
        {"xiaogongju", 100},
        {"shenmo_davuduzi_10", 200}},
       {356.6f, 36.9f},
       {189.4f, 47.0f}},
  };
  for (const Group& g : groups) {
    Node* group = at(layout, std::string("ndUnlocked/") + g.name);
    // An ASSERT, because the loop below indexes the children by the expected count and would run
    // past the end of a shorter group.
    ASSERT_EQ(group->getChildrenCount(), g.sprites.size()) << g.name;
    for (std::size_t i = 0; i < g.sprites.size(); ++i) {
      auto* s = dynamic_cast<engine::Sprite*>(group->getChildren()[i].get());
      ASSERT_NE(s, nullptr) << g.name << " " << i;
      EXPECT_EQ(s->getName(), g.sprites[i].first) << g.name;
      EXPECT_EQ(s->getTag(), g.sprites[i].second) << g.sprites[i].first;
      EXPECT_TRUE(s->isVisible());
    }
    // Tags 100 and 200 once each per group; their centres in the cell.
    int princesses = 0, figures = 0;
    // getChildByTag yields a single node, so a second sprite with the same tag would go unnoticed
    // in the lookups below; the count rules that out first.
    for (const auto& c : group->getChildren()) princesses += c->getTag() == 100, figures += c->getTag() == 200;
    EXPECT_EQ(princesses, 1);
    EXPECT_EQ(figures, 1);
    // The sprite's position is in its group's space. Going through world space into the root's
    // space adds the offsets of the group and of ndUnlocked, so the result is where the princess
    // stands in the whole cell.
    const Vec2 p =
        layout.root->convertToNodeSpace(group->convertToWorldSpace(group->getChildByTag(100)->getPosition()));
    const Vec2 f =
        layout.root->convertToNodeSpace(group->convertToWorldSpace(group->getChildByTag(200)->getPosition()));
    // A small tolerance, since the two conversions are done in floating point and need not return
    // the exact decimals.
    EXPECT_NEAR(p.x, g.princess.x, 1e-3) << g.name;
    EXPECT_NEAR(p.y, g.princess.y, 1e-3) << g.name;
    EXPECT_NEAR(f.x, g.figure.x, 1e-3) << g.name;
    EXPECT_NEAR(f.y, g.figure.y, 1e-3) << g.name;
  }
  // The static casts rest on the loop above, which has already asserted that the children of both
  // groups are sprites.
  EXPECT_TRUE(static_cast<engine::Sprite*>(at(layout, "ndUnlocked/moshen_davuduzi/xiangyun_bai_11"))->isFlippedX());
  EXPECT_TRUE(static_cast<engine::Sprite*>(at(layout, "ndUnlocked/moshen_anlingrong/songshu_xue_1"))->isFlippedX());
}

// A goddess is tied together by name alone: the figure "huafei", its plate "huafei_lock" and its
// pad "lianhua_huafei" are siblings at the top level, and only the name card is a child of the
// figure. Renaming one of them breaks the lookups in the plate loop below.
TEST_F(HallsTest, GoddessHallStandsTenGoddessesWithPlatesAndTheAltar) {
  auto layout = loadWithArt("lGodness");
  const char* N = "namecard";
  // Relative to the figure, and the same for each of them, so a card follows its figure wherever
  // that stands.
  const Vec2 card{-7.8f, -53.7f};
  // Tags do not identify a node in this layout: chuner's plate, figure, card and pad carry the
  // same 275 to 278 as yuyinger's. The name, and for a card its parent, has to tell them apart.
  expectTree(layout, {
                         {"lianhua_davuduzi", 400, {223.8f, 209.5f}},
                         {"lianhua_meizhuang", 401, {652.2f, 239.7f}},
                         {"lianhua_anlingrong", 402, {221.9f, 539.0f}},
                         {"lianhua_wenyuan", 403, {645.7f, 589.5f}},
                         {"lianhua_huafei", 404, {223.2f, 859.1f}},
                         {"lianhua_huanghou", 405, {645.4f, 931.5f}},
                         {"davuduzi", 398, {221.6f, 327.1f}},
                         {N, 399, card, "davuduzi"},
                         {"anlingrong", 406, {220.6f, 654.1f}},
                         {N, 407, card, "anlingrong"},
                         {"huafei", 408, {224.4f, 976.4f}},
                         {N, 409, card, "huafei"},
                         {"meizhuang", 410, {652.8f, 357.6f}},
                         {N, 411, card, "meizhuang"},
                         {"wenyuan", 412, {647.2f, 701.8f}},
                         {N, 413, card, "wenyuan"},
                         {"huanghou", 414, {647.9f, 1071.6f}},
                         {N, 415, card, "huanghou"},
                         {"davuduzi_lock", 229, {225.2f, 300.5f}},
                         {"anlingrong_lock", 230, {221.1f, 627.1f}},
                         {"huafei_lock", 231, {225.2f, 962.5f}},
                         {"wenyuan_lock", 232, {646.5f, 682.0f}},
                         {"meizhuang_lock", 233, {652.1f, 332.5f}},
                         {"huanghou_lock", 234, {644.3f, 1029.5f}},
                         {"btnBaishen", 235, {402.3f, 519.3f}},
                         {"lianhua_yelanyi", 243, {223.2f, 1176.1f}},
                         {"yelanyi_lock", 244, {222.2f, 1303.5f}},
                         {"yelanyi", 245, {222.9f, 1306.6f}},
                         {N, 246, card, "yelanyi"},
                         {"yuyinger_lock", 275, {639.2f, 1361.5f}},
                         {"yuyinger", 276, {639.9f, 1364.6f}},
                         {N, 277, card, "yuyinger"},
                         {"lianhua_yuyinger", 278, {642.2f, 1232.1f}},
                         {"caoqinmo_lock", 121, {219.9f, 1644.5f}},
                         {"caoqinmo", 122, {220.5f, 1644.5f}},
                         {N, 123, card, "caoqinmo"},
                         {"lianhua_caoqinmo", 124, {222.9f, 1515.1f}},
                         {"chuner_lock", 275, {639.2f, 1689.5f}},
                         {"chuner", 276, {639.9f, 1672.6f}},
                         {N, 277, card, "chuner"},
                         {"lianhua_chuner", 278, {642.2f, 1550.1f}},
                     });
  // Indexed by name: ten name cards in tree order, every other name once.
  qv::utils::NodeMap map;
  // The map keeps a list of nodes for each name, in the order of the tree. The first and last
  // cards are checked by their parents' names, because the cards themselves share one name.
  qv::utils::parseNode(layout.root.get(), map);
  ASSERT_EQ(map.all(N).size(), 10u);
  EXPECT_EQ(map.all(N).front()->getParent()->getName(), "davuduzi");
  EXPECT_EQ(map.all(N).back()->getParent()->getName(), "chuner");
  for (const auto& [name, nodes] : map.byName)
    if (name != N && ofLayout(nodes[0])) {
      EXPECT_EQ(nodes.size(), 1u) << name;
    }
  // The plates: three characters stacked, in the halls' brown (read on the cream ground).
  const std::vector<std::pair<const char*, const char*>> plates = {
      {"davuduzi", "甄\n若\n棠"},  {"anlingrong", "安\n小\n容"}, {"huafei", "华\n小\n妃"},  {"wenyuan", "文\n小\n鸳"},
      {"meizhuang", "眉\n小\n庄"}, {"huanghou", "皇\n小\n后"},   {"yelanyi", "叶\n小\n依"}, {"yuyinger", "余\n小\n莺"},
      {"caoqinmo", "曹\n小\n默"},  {"chuner", "方\n淳\n儿"}};
  // The text stacks because each character has a line of its own. The figure's name is the key
  // from which the names of the plate and the pad are built.
  for (const auto& [ename, text] : plates) {
    auto* plate = dynamic_cast<engine::Label*>(map.get(std::string(ename) + "_lock"));
    // The cast gives nullptr both for a name that is absent and for a node of another type, so one
    // check covers both before the pointer is used.
    ASSERT_NE(plate, nullptr) << ename;
    EXPECT_EQ(plate->getString(), text);
    EXPECT_EQ(plate->getFontFile(), "fonts/txKaifan.ttf");
    EXPECT_FLOAT_EQ(plate->getFontSize(), 30);
    EXPECT_EQ(plate->getTextColor(), (engine::Color4B{104, 64, 42, 255}));
    auto* figure = dynamic_cast<engine::Sprite*>(map.get(ename));
    ASSERT_NE(figure, nullptr) << ename;
    // With premultiplied alpha the colours already carry their alpha; the ordinary blend would
    // multiply them by it again and darken soft edges.
    EXPECT_EQ(figure->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_NE(map.get(std::string("lianhua_") + ename), nullptr) << ename;
  }
  auto* altar = dynamic_cast<engine::ui::Button*>(map.get("btnBaishen"));
  ASSERT_NE(altar, nullptr);
  EXPECT_EQ(altar->getContentSize(), (Size{183, 235}));
  // The stretchable middle leaves equal margins within 183 x 235: 183 - 15 - 153 = 15 across and
  // 235 - 11 - 213 = 11 along the height.
  EXPECT_EQ(altar->getRendererNormal()->getCapInsets(), (engine::Rect{15, 11, 153, 213}));
  // Hiding a figure hides its card.
  map.get("huafei")->setVisible(false);
  // The card's own flag is not touched here; it counts as hidden through its parent, which is why
  // the question is put to the hierarchy.
  EXPECT_FALSE(map.get("huafei")->getChildByName(N)->isVisibleInHierarchy());
}

TEST_F(HallsTest, PrincessHallShowsTwoPadsTwoPlatesAndTheAltarAndExportsItsNodes) {
  auto layout = loadWithArt("lXiaogongzhu");
  const char* N = "namecard";
  const Vec2 card{-7.8f, -53.7f};
  // The final true marks a node that is hidden itself. The name cards carry no such mark although
  // none of them shows: they are hidden only through their figures, so showing a figure brings its
  // card along.
  expectTree(layout, {
                         {"lianhua_moshen_davuduzi", 400, {223.8f, 198.5f}},
                         {"lianhua_moshen_anlingrong", 401, {652.2f, 228.7f}},
                         {"lianhua_2", 402, {221.9f, 528.0f}, nullptr, true},
                         {"lianhua_3", 403, {645.7f, 578.5f}, nullptr, true},
                         {"lianhua_4", 404, {223.2f, 848.1f}, nullptr, true},
                         {"lianhua_5", 405, {645.4f, 920.5f}, nullptr, true},
                         {"davuduzi", 398, {221.6f, 327.1f}, nullptr, true},
                         {N, 399, card, "davuduzi"},
                         {"anlingrong", 406, {646.6f, 343.2f}, nullptr, true},
                         {N, 407, card, "anlingrong"},
                         {"huafei", 408, {224.4f, 976.4f}, nullptr, true},
                         {N, 409, card, "huafei"},
                         {"meizhuang", 410, {221.4f, 648.3f}, nullptr, true},
                         {N, 411, card, "meizhuang"},
                         {"wenyuan", 412, {647.2f, 701.8f}, nullptr, true},
                         {N, 413, card, "wenyuan"},
                         {"huanghou", 414, {647.9f, 1071.6f}, nullptr, true},
                         {N, 415, card, "huanghou"},
                         {"davuduzi_lock", 229, {225.2f, 300.5f}},
                         {"anlingrong_lock", 230, {647.1f, 316.2f}},
                         {"huafei_lock", 231, {225.2f, 962.5f}, nullptr, true},
                         {"wenyuan_lock", 232, {646.5f, 682.0f}, nullptr, true},
                         {"meizhuang_lock", 233, {220.7f, 623.2f}, nullptr, true},
                         {"huanghou_lock", 234, {644.3f, 1029.5f}, nullptr, true},
                         {"btnBaishen", 235, {402.3f, 519.3f}},
                         {"lianhua_6", 243, {223.2f, 1165.1f}, nullptr, true},
                         {"yelanyi_lock", 244, {222.2f, 1303.5f}, nullptr, true},
                         {"yelanyi", 245, {222.9f, 1306.6f}, nullptr, true},
                         {N, 246, card, "yelanyi"},
                         {"yuyinger_lock", 275, {639.2f, 1361.5f}, nullptr, true},
                         {"yuyinger", 276, {639.9f, 1364.6f}, nullptr, true},
                         {N, 277, card, "yuyinger"},
                         {"lianhua_7", 278, {642.2f, 1221.1f}, nullptr, true},
                     });
  // As built, only the two pads, the two plates and the altar show.
  std::vector<std::string> shown;
  // Goes depth first and notes a node before its children, so the names come out in tree order. It
  // also descends into hidden nodes, whose children then fail the hierarchy check; that is how the
  // cards stay off the list. A node that is not of the layout is passed over with its whole
  // subtree. It is a std::function because it has to call itself.
  std::function<void(Node*)> walk = [&](Node* n) {
    for (const auto& c : n->getChildren()) {
      if (!ofLayout(c.get())) continue;
      if (c->isVisibleInHierarchy()) shown.push_back(c->getName());
      walk(c.get());
    }
  };
  walk(layout.root.get());
  EXPECT_EQ(shown, (std::vector<std::string>{"lianhua_moshen_davuduzi", "lianhua_moshen_anlingrong", "davuduzi_lock",
                                             "anlingrong_lock", "btnBaishen"}));
  EXPECT_EQ(textOf(at(layout, "davuduzi_lock")), "甄\n若\n棠");
  EXPECT_EQ(textOf(at(layout, "anlingrong_lock")), "安\n小\n容");
  EXPECT_EQ(textOf(at(layout, "yuyinger_lock")), "余\n小\n莺");
  EXPECT_EQ(textOf(at(layout, "meizhuang_lock")), "眉\n小\n庄");
  // The second export form: root and Layer one node, one field per name,
  // namecard the last card built (yuyinger's), nothing of caoqinmo or chuner.
  EXPECT_EQ(layout.nodes.at("Layer"), layout.root);
  std::vector<std::string> fields;
  for (const auto& [name, node] : layout.nodes) fields.push_back(name);
  // The tree's 33 rows make 27 fields: 25 names that occur once, a single namecard for the eight
  // cards, and Layer. The list is written by groups for reading and sorted below, since the fields
  // are expected in the order of their names.
  std::vector<std::string> expected = {"Layer",
                                       "lianhua_moshen_davuduzi",
                                       "lianhua_moshen_anlingrong",
                                       "lianhua_2",
                                       "lianhua_3",
                                       "lianhua_4",
                                       "lianhua_5",
                                       "lianhua_6",
                                       "lianhua_7",
                                       "davuduzi",
                                       "anlingrong",
                                       "huafei",
                                       "meizhuang",
                                       "wenyuan",
                                       "huanghou",
                                       "yelanyi",
                                       "yuyinger",
                                       "davuduzi_lock",
                                       "anlingrong_lock",
                                       "huafei_lock",
                                       "wenyuan_lock",
                                       "meizhuang_lock",
                                       "huanghou_lock",
                                       "yelanyi_lock",
                                       "yuyinger_lock",
                                       "btnBaishen",
                                       "namecard"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(fields, expected);
  EXPECT_EQ(layout.nodes.at(N)->getTag(), 277);
  EXPECT_EQ(layout.nodes.at(N)->getParent()->getName(), "yuyinger");
  EXPECT_EQ(layout.get("chuner"), nullptr);
  // The princesses and their one card image.
  EXPECT_EQ(static_cast<engine::Sprite*>(at(layout, "davuduzi"))->getContentSize(), (Size{10, 10}));
  qv::utils::NodeMap map;
  qv::utils::parseNode(layout.root.get(), map);
  // Where layout.nodes keeps one node for a name, this map keeps them all, so the eight cards can
  // be counted.
  ASSERT_EQ(map.all(N).size(), 8u);
  EXPECT_EQ(map.all(N).front()->getParent()->getName(), "davuduzi");
  // Unlike the goddess hall, this layout gives each node a tag of its own: insert reports false in
  // second when the tag is already in the set. The root is left out of the comparison.
  std::set<int> tags;
  for (const auto& [name, nodes] : map.byName)
    for (Node* n : nodes)
      if (n != layout.root.get() && ofLayout(n)) {
        EXPECT_TRUE(tags.insert(n->getTag()).second) << name << " " << n->getTag();
      }
  const json doc = document("lXiaogongzhu");
  // Child 6 is davuduzi, after the two pads and lianhua_2 to lianhua_5 at 0 to 5; its first child
  // is the name card. The paths are read from the document, as a built sprite is not asked here
  // for its image file.
  EXPECT_EQ(doc["root"]["children"][6]["image"], "img/xiaogongzhu/princess_unlocked_davuduzi.png");
  EXPECT_EQ(doc["root"]["children"][6]["children"][0]["image"], "img/xiaogongzhu/xiaogongju_xiao.png");
}

TEST_F(HallsTest, WeeklyBackdropsDifferOnlyInTheirBanner) {
  // What may differ between the three: the banner's size, and its title, which may be absent.
  struct Variant {
    const char* name;
    Size banner;
    const char* title;  // nullptr: no title
  };
  // The titles read downwards, right column first: "行周" over "榜排" is 周排行榜, and "模技" over "式巧" is
  // 技巧模式. Swapping the characters into left-to-right order would garble them on the banner.
  const std::vector<Variant> variants = {{"lSelectWk", {526, 299}, "行周\n榜排"},
                                         {"lSelectWkNormal", {536, 306}, nullptr},
                                         {"lSelectWkSkill", {526, 299}, "模技\n式巧"}};
  const std::vector<std::pair<const char*, Vec2>> pads = {
      {"yuan_0_0", {160.3f, 872.6f}}, {"yuan_0_1", {400.0f, 717.6f}}, {"yuan_0_2", {640.2f, 872.6f}},
      {"yuan_0_3", {165.0f, 601.7f}}, {"yuan_0_4", {396.3f, 403.7f}}, {"yuan_0_5", {643.6f, 601.7f}},
      {"yuan_0_6", {160.1f, 323.2f}}, {"yuan_0_7", {641.3f, 323.2f}}};
  std::string withoutBanner;
  for (const Variant& v : variants) {
    auto layout = loadWithArt(v.name);
    std::vector<Row> rows = {
        {"yuan_1_8", 781, {400, 1025}},    {"border_hor_0", 755, {35, 609}},     {"border_hor_1", 756, {765, 611}},
        {"wall_hor_2_2", 773, {176, 134}}, {"wall_hor_2_2_0", 774, {624, 134}},  {"wall_hor_1_4", 775, {400, 1095}},
        {"btnQuit", 776, {398, 62}},       {"name", 778, {130, 102}, "btnQuit"}, {"leitai_big_9", 782, {400, 1161}}};
    if (v.title) rows.push_back({"name_0", 783, {261, 148}, "leitai_big_9"});
    // The pads' tags run on from 819 in the order of the list, so yuan_0_7 must have 819 + 7 =
    // 826.
    for (std::size_t i = 0; i < pads.size(); ++i)
      rows.push_back({pads[i].first, 819 + static_cast<int>(i), pads[i].second});
    expectTree(layout, rows);
    // Eight of the nine fixed rows are at the top level (name belongs to btnQuit), and the eight
    // pads make 16. The title is a child of the banner, so the count is the same with or without
    // it.
    EXPECT_EQ(layout.root->getChildrenCount(), 16u);
    qv::utils::NodeMap map;
    qv::utils::parseNode(layout.root.get(), map);
    for (const auto& [name, nodes] : map.byName) {
      if (ofLayout(nodes[0])) {
        EXPECT_EQ(nodes.size(), 1u) << v.name << " " << name;
      }
    }
    // Checks both directions: a title where one is expected, and no leftover title node in
    // lSelectWkNormal.
    EXPECT_EQ(map.contains("name_0"), v.title != nullptr);
    if (v.title) {
      EXPECT_EQ(textOf(map.get("name_0")), v.title);
    }
    EXPECT_EQ(textOf(map.get("name")), "返\n回");
    EXPECT_EQ(map.get("leitai_big_9")->getContentSize(), v.banner) << v.name;
    EXPECT_EQ(map.get("yuan_0_3")->getContentSize(), (Size{129, 22}));
    auto* quit = dynamic_cast<engine::ui::Button*>(map.get("btnQuit"));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->getContentSize(), (Size{260, 273}));
    // The anchor is the middle of the bottom edge, so the position (398, 62) is where the button
    // stands, not its centre.
    EXPECT_EQ(quit->getAnchorPoint(), (Vec2{0.5f, 0}));
    EXPECT_FLOAT_EQ(map.get("border_hor_0")->getScaleY(), 1.001f);
    // The two side borders stand at x = 35 and 765, both 365 from the middle at 400; the negative
    // scale turns the right one into a mirror image.
    EXPECT_FLOAT_EQ(map.get("border_hor_1")->getScaleX(), -1);
    // Everything but the banner and its title is the same in all three.
    map.get("leitai_big_9")->removeFromParent();
    // Taken after the banner has left the tree, and its title with it as its child, so the dump
    // holds only what the variants must share. Lookups of the banner or title through the map have
    // to come before this point.
    const std::string rest = dump(layout.root.get());
    // The first variant supplies the reference and passes against itself; the two after it are
    // compared with that text.
    if (withoutBanner.empty()) withoutBanner = rest;
    EXPECT_EQ(rest, withoutBanner) << v.name;
  }
}

// The panel shows three items, one above the other, each with an icon cell on the left and a text
// cell on the right. The cells' names do not follow this: the third line, at y = 258, pairs
// border_0_2 with border_1_2, while the first pairs border_0_0 with border_0_1.
TEST_F(HallsTest, ItemPackPanelNamesItsPricesItemsAndButtons) {
  auto layout = loadWithArt("lSpecialPack");
  // Neither tags nor names are unique here: 16 and 17 occur twice, and both buttons call their
  // caption Text_2.
  expectTree(layout, {
                         {"border", 278, {0, 0}},
                         {"line", 280, {0.9f, 721.9f}},
                         {"title", 5, {296, 780.7f}},
                         {"include", 6, {296, 670}},
                         {"xiangyun_0", 8, {-116.4f, 15}, "include"},
                         {"xiangyun_1", 9, {174.5f, 15}, "include"},
                         {"border_0_0", 11, {98.4f, 492.4f}},
                         {"daoju_hedinghong_2_0", 21, {50, 50}, "border_0_0"},
                         {"border_0_1", 12, {205.7f, 492.4f}},
                         {"Text_4", 23, {30, 50}, "border_0_1"},
                         {"border_1_0", 14, {100.0f, 375.2f}},
                         {"daoju_hedinghong_2", 20, {50, 50}, "border_1_0"},
                         {"border_1_1", 15, {207.3f, 375.2f}},
                         {"Text_4_0", 24, {30, 50}, "border_1_1"},
                         {"border_0_2", 13, {100.0f, 258.0f}},
                         {"daoju_hedinghong_2_0_0", 22, {50, 50}, "border_0_2"},
                         {"border_1_2", 16, {207.3f, 258.0f}},
                         {"Text_4_0_0", 25, {30, 50}, "border_1_2"},
                         {"lblOrigPrice", 17, {296, 209.4f}},
                         {"Text_3_0", 16, {320.5f, 155.0f}},
                         {"yuanbao_1", 17, {268.1f, 155.0f}},
                         {"btnBuy", 18, {450, 75}},
                         {"Text_2", 19, {92.1f, 32.1f}, "btnBuy"},
                         {"btnQuit", 28, {145, 75}},
                         {"Text_2", 29, {92.1f, 32.1f}, "btnQuit"},
                     });
  qv::utils::NodeMap map;
  qv::utils::parseNode(layout.root.get(), map);
  for (const char* single : {"btnBuy", "btnQuit", "lblOrigPrice"}) EXPECT_FALSE(map.isList(single)) << single;
  // Tree order, so the buy button's caption comes first.
  EXPECT_EQ(textsOf(map.all("Text_2")), (std::vector<std::string>{"购买", "放弃"}));
  EXPECT_EQ(textOf(map.get("title")), "限时特惠礼包");
  EXPECT_EQ(textOf(map.get("include")), "包含");
  // The texts from the top line to the bottom one. The icons' names all contain daoju_hedinghong
  // although the texts name three different items, so an icon's name does not say which item it
  // stands for.
  EXPECT_EQ(textsOf({map.get("Text_4"), map.get("Text_4_0"), map.get("Text_4_0_0")}),
            (std::vector<std::string>{"回梦仙丹x3", "鹤顶红x3", "乾坤挪移x3"}));
  auto* price = dynamic_cast<engine::Label*>(map.get("lblOrigPrice"));
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->getString(), "原价:4770");
  EXPECT_EQ(price->getTextColor(), (engine::Color4B{175, 54, 52, 255}));
  EXPECT_EQ(price->getHorizontalAlignment(), engine::TextHAlignment::Center);
  EXPECT_EQ(textOf(map.get("Text_3_0")), "3500");
  // Anchored at the left edge, so texts of different lengths start at the same x = 30 in their
  // cells.
  EXPECT_EQ(map.get("Text_4")->getAnchorPoint(), (Vec2{0, 0.5f}));
  auto* border = map.get("border");
  expectBox(border, {0, 0, 592, 840}, "border");
  const auto* c = engine::ui::LayoutComponent::getLayoutComponent(*border);
  // The size is a share of the parent's: (1, 1) fills it in both directions, which ties the
  // border's 592 x 840 to the panel.
  EXPECT_EQ(c->percentSize, (Size{1, 1}));
  EXPECT_EQ(c->horizontalEdge, engine::ui::LayoutComponent::Edge::Center);
  EXPECT_EQ(map.get("line")->getContentSize(), (Size{592, 8}));
  EXPECT_FLOAT_EQ(map.get("xiangyun_1")->getScaleX(), -1);
  for (const char* item : {"daoju_hedinghong_2", "daoju_hedinghong_2_0", "daoju_hedinghong_2_0_0"}) {
    EXPECT_NE(dynamic_cast<engine::Sprite*>(map.get(item)), nullptr) << item;
    EXPECT_FLOAT_EQ(map.get(item)->getScaleX(), 0.8f) << item;
  }
  for (const char* name : {"btnBuy", "btnQuit"}) {
    auto* b = static_cast<engine::ui::Button*>(map.get(name));
    EXPECT_EQ(b->getContentSize(), (Size{190, 70}));
    // The caption is looked up through its own button, because a search of the whole panel for
    // Text_2 would find two.
    EXPECT_FLOAT_EQ(static_cast<engine::Label*>(b->getChildByName("Text_2"))->getFontSize(), 60);
  }
}

}  // namespace
