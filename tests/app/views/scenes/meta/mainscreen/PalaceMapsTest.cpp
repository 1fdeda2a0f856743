// The two palace maps, loaded from the package: counts, names and their
// lists, tags, sizes, anchors and positions of every node the screens read,
// and the properties the maps promise (no hidden node, independent trees).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/layouts/LayoutLoader.h"
#include "app/views/kit/qvParseNode.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutComponent.h"
#include "support/EngineFixture.h"

namespace {

// Loads the rich and the light palace map through the layout loader and compares the built trees
// with tables of expected rows. A loaded root is indexed by name with parseNode; checkCommon then
// tests what both maps share, and checkTables matches buildings, figures and plates to their rows.
// Pictures are recognised by the name on the square that stands in for missing art, and sizes come
// from the layout component. Counts of blends and mirrored sprites are read from the JSON
// documents, not from the tree. The order of the figure rows matters, because figures share one
// name and are matched by index.
struct RootRow {
  int order;
  const char* name;
  const char* image;
  engine::Vec2 position;
  engine::Vec2 anchor;
  engine::Size size;
  int tag;
};
// One building button inside its frame. The button is looked up by name, so the order of the rows
// is free; the frame is checked as the button's parent, and the position is relative to it.
struct BuildingRow {
  const char* frame;
  const char* button;
  int tag;
  const char* image;
  engine::Vec2 position;
  engine::Vec2 anchor;
  engine::Size size;
};
// One figure. It has no name field because every figure is called btnNpc: row i is compared with
// the i-th node the index lists under that name, so inserting or moving a row shifts all the
// comparisons after it.
struct FigureRow {
  const char* frame;
  const char* image;
  engine::Vec2 position;
  engine::Vec2 anchor;
  engine::Size size;
  int tag;
};
// One name plate. There is no anchor or image column because checkTables expects a centred anchor
// and builds the image name as "shouye/" plus the plate's name, for both maps.
struct PlateRow {
  const char* frame;
  const char* plate;
  engine::Vec2 position;
  engine::Size size;
  int tag;
};
// One building frame of the light map, where each frame names its own background. The rich map's
// frames are rows of kRichRoot instead. The anchor is taken to be the middle, hence a centre in
// place of a position.
struct FrameRow {
  const char* frame;
  int tag;
  const char* image;
  engine::Size size;
  engine::Vec2 centre;
};

// rich map: root children, drawing order, name, image, position, anchor, size, tag
const RootRow kRichRoot[] = {
    {1, "borderXinxiu", "shouye/xiankuang", {207.4827f, 3588.204f}, {0.5f, 0.5f}, {278, 293}, 965},
    {2, "spLadder", "shouye/taijie", {206.7612f, 3390.865f}, {0.5f, 0.5f}, {125, 135}, 656},
    {3, "borderDavuduzi", "shouye/xiankuang", {207.4827f, 3193.767f}, {0.5f, 0.5f}, {278, 293}, 966},
    {4, "spLadder_0", "shouye/taijie", {208.762f, 2997.211f}, {0.5f, 0.5f}, {125, 135}, 658},
    {5, "borderHuafei", "shouye/xiankuang", {207.4827f, 2800.717f}, {0.5f, 0.5f}, {278, 293}, 967},
    {6, "spLadder_1", "shouye/taijie", {208.762f, 2603.088f}, {0.5f, 0.5f}, {125, 135}, 660},
    {7, "borderMeizhuang", "shouye/xiankuang", {207.4827f, 2405.923f}, {0.5f, 0.5f}, {278, 293}, 968},
    {8, "spLadder_2", "shouye/taijie", {208.762f, 2210.442f}, {0.5f, 0.5f}, {125, 135}, 661},
    {9, "borderAnlingrong", "shouye/xiankuang", {207.4827f, 2012.504f}, {0.5f, 0.5f}, {278, 293}, 969},
    {10, "spLadder_3", "shouye/taijie", {208.762f, 1815.147f}, {0.5f, 0.5f}, {125, 135}, 662},
    {11, "borderWenyuan", "shouye/xiankuang", {207.4827f, 1617.461f}, {0.5f, 0.5f}, {278, 293}, 970},
    {12, "spLadder_4", "shouye/taijie", {208.762f, 1419.692f}, {0.5f, 0.5f}, {125, 135}, 663},
    {13, "borderYuyinger", "shouye/xiankuang", {207.4827f, 1222.137f}, {0.5f, 0.5f}, {278, 293}, 972},
    {25, "btnMyhome", "shouye/wodejia", {207.689f, 775.4018f}, {0.5f, 0.5f}, {268, 524}, 833},
    {23, "btnShenmo", "shouye/btn_shenmota", {206.7039f, 388.5264f}, {0.5f, 0.5f}, {278, 206}, 256},
    {24, "btnGongzhudian", "shouye/btn_gongzhudian", {210.5088f, 149.5746f}, {0.5f, 0.5f}, {278, 206}, 131},
    {14, "logo_61", "shouye/logo", {579.3711f, 3724.786f}, {0.5f, 0.5f}, {275, 97}, 390},
    {15, "btnWeekyNormal", "shouye/zhousai", {582.6841f, 3356.626f}, {0.5f, 0.0f}, {278, 293}, 497},
    {16, "btnWeekySkill", "shouye/jiqiaosai", {582.6865f, 3048.91f}, {0.5f, 0.0f}, {278, 293}, 253},
    {17, "borderHuanghou", "shouye/xiankuang", {582.6865f, 2800.328f}, {0.5f, 0.5f}, {278, 293}, 974},
    {18, "spLadder_5", "shouye/taijie", {575.0767f, 2603.533f}, {0.5f, 0.5f}, {125, 135}, 664},
    {19, "borderYelanyi", "shouye/xiankuang", {582.6877f, 2406.844f}, {0.5f, 0.5f}, {278, 293}, 971},
    {26, "spLadder_5_0", "shouye/taijie", {575.0828f, 2208.946f}, {0.5f, 0.5f}, {125, 135}, 845},
    {27, "borderCaoqinmo", "shouye/xiankuang", {582.4888f, 2010.799f}, {0.5f, 0.5f}, {278, 293}, 834},
    {28, "spLadder_5_0_0", "shouye/taijie", {575.0828f, 1814.898f}, {0.5f, 0.5f}, {125, 135}, 293},
    {29, "borderChuner", "shouye/xiankuang", {582.042f, 1617.458f}, {0.5f, 0.5f}, {278, 293}, 279},
    {20, "borderHuangzi", "shouye/xiankuang", {582.042f, 1221.595f}, {0.5f, 0.5f}, {278, 293}, 973},
    {22, "btnLenggong", "shouye/lenggong", {579.4541f, 892.6653f}, {0.5f, 0.5f}, {278, 291}, 124},
    {21, "btnShenmota", "shouye/biantainan", {579.4517f, 565.081f}, {0.5f, 0.5f}, {278, 300}, 107},
};
// rich map: building buttons: frame, button, tag, image, position, anchor, size
const BuildingRow kRichBuildings[] = {
    {"borderXinxiu", "btnXinxiu", 652, "shouye/gongdian_1_1", {138.0104f, 253.6219f}, {0.5f, 0.5f}, {290, 169}},
    {"borderDavuduzi", "btnDavuduzi", 404, "shouye/gongdian_1_2", {139.0008f, 229.7383f}, {0.5f, 0.5f}, {278, 190}},
    {"borderHuafei", "btnHuafei", 410, "shouye/gongdian_1_3", {132.0483f, 177.4568f}, {0.4794f, 0.0f}, {223, 223}},
    {"borderMeizhuang", "btnMeizhuang", 413, "shouye/gongdian_1_4", {141.0011f, 151.1328f}, {0.5f, 0.0f}, {248, 241}},
    {"borderAnlingrong", "btnAnlingrong", 401, "shouye/gongdian_1_5", {139.7544f, 128.4852f}, {0.5f, 0.0f}, {225, 198}},
    {"borderWenyuan", "btnWenyuan", 118, "shouye/gongdian_1_6", {138.9925f, 168.9724f}, {0.5f, 0.0f}, {263, 179}},
    {"borderYuyinger", "btnYuyinger", 112, "shouye/gongdian_1_7", {138.2146f, 163.5223f}, {0.5f, 0.0f}, {241, 162}},
    {"borderHuanghou", "btnHuanghou", 121, "shouye/gongdian_2_1", {139.0734f, 137.9592f}, {0.5f, 0.0f}, {296, 143}},
    {"borderYelanyi", "btnYelanyi", 109, "shouye/gongdian_2_2", {140.743f, 170.7802f}, {0.5f, 0.0f}, {217, 165}},
    {"borderCaoqinmo", "btnCaoqinmo", 837, "shouye/caoqinmo", {140.743f, 170.7802f}, {0.5f, 0.0f}, {326, 192}},
    {"borderChuner", "btnChuner", 283, "shouye/gongdian_1_2", {139.0008f, 229.7383f}, {0.5f, 0.5f}, {278, 190}},
    {"borderHuangzi", "btnHuangzi", 115, "shouye/gongdian_3_1", {139.0721f, 141.851f}, {0.5f, 0.0f}, {308, 226}},
};
// rich map: figures in tree order: frame, image, position, size, tag
const FigureRow kRichFigures[] = {
    {"borderXinxiu", "shouye/gongdian_1_1_npc_1", {110.0f, 106.0f}, {0.5f, 0.5f}, {25, 39}, 778},
    {"borderDavuduzi", "shouye/gongdian_1_2_npc_1", {150.0f, 94.0f}, {0.5f, 0.5f}, {29, 39}, 165},
    {"borderDavuduzi", "shouye/gongdian_1_2_npc_2", {69.0f, 50.0f}, {0.5f, 0.5f}, {29, 40}, 166},
    {"borderDavuduzi", "shouye/gongdian_1_2_npc_3", {191.0f, 96.0f}, {0.5f, 0.5f}, {30, 43}, 167},
    {"borderHuafei", "shouye/gongdian_1_3_npc_1", {113.0f, 147.0f}, {0.5f, 0.5f}, {29, 37}, 169},
    {"borderHuafei", "shouye/gongdian_1_3_npc_2", {93.0f, 50.0f}, {0.5f, 0.5f}, {31, 44}, 170},
    {"borderMeizhuang", "shouye/gongdian_1_4_npc_1", {127.0f, 111.0f}, {0.5f, 0.5f}, {25, 43}, 171},
    {"borderMeizhuang", "shouye/gongdian_1_4_npc_2", {187.0f, 53.0f}, {0.5f, 0.5f}, {29, 47}, 172},
    {"borderAnlingrong", "shouye/gongdian_1_5_npc_1", {105.0f, 129.0f}, {0.5f, 0.5f}, {25, 39}, 174},
    {"borderAnlingrong", "shouye/gongdian_1_5_npc_2", {164.0f, 51.0f}, {0.5f, 0.5f}, {28, 41}, 175},
    {"borderWenyuan", "shouye/gongdian_1_6_npc_1", {129.0f, 101.0f}, {0.5f, 0.5f}, {24, 40}, 176},
    {"borderWenyuan", "shouye/gongdian_1_6_npc_2", {190.0f, 52.0f}, {0.5f, 0.5f}, {32, 47}, 177},
    {"borderYuyinger", "shouye/gongdian_1_7_npc_1", {135.0f, 108.0f}, {0.5f, 0.5f}, {24, 39}, 179},
    {"borderYuyinger", "shouye/gongdian_1_7_npc_2", {79.0f, 51.0f}, {0.5f, 0.5f}, {29, 46}, 180},
    {"borderHuanghou", "shouye/gongdian_2_1_npc_1", {181.0f, 52.0f}, {0.5f, 0.5f}, {29, 45}, 181},
    {"borderHuanghou", "shouye/gongdian_2_1_npc_2", {73.0f, 111.0f}, {0.5f, 0.5f}, {32, 44}, 182},
    {"borderYelanyi", "shouye/gongdian_2_2_npc_2", {133.0f, 108.0f}, {0.5f, 0.5f}, {27, 42}, 184},
    {"borderYelanyi", "shouye/gongdian_2_2_npc_1", {197.0f, 54.0f}, {0.5f, 0.5f}, {37, 50}, 183},
    {"borderHuangzi", "shouye/gongdian_3_1_npc_2", {217.0f, 34.0f}, {0.5f, 0.5f}, {25, 44}, 186},
    {"borderHuangzi", "shouye/gongdian_3_1_npc_1", {207.0f, 44.0f}, {0.5f, 0.5f}, {25, 45}, 185},
    {"borderCaoqinmo", "shouye/caoxiaomo_1", {133.0f, 108.0f}, {0.5f, 0.5f}, {26, 43}, 841},
    {"borderCaoqinmo", "shouye/caoxiaomo_2", {197.0f, 46.0f}, {0.5f, 0.5f}, {20, 35}, 842},
    {"borderChuner", "shouye/gongdian_4_1_npc_1", {150.0f, 94.0f}, {0.5f, 0.5f}, {26, 41}, 286},
    {"borderChuner", "shouye/gongdian_4_1_npc_2", {69.0f, 50.0f}, {0.5f, 0.5f}, {26, 40}, 287},
};
// rich map: name plates: frame, plate, position, size, tag
const PlateRow kRichPlates[] = {
    {"borderXinxiu", "name_xinxiu", {299.4614f, 194.4611f}, {18, 146}, 193},
    {"borderDavuduzi", "name_davuduzi", {299.6929f, 196.1526f}, {18, 147}, 196},
    {"borderHuafei", "name_huafei", {299.7053f, 196.9205f}, {18, 146}, 188},
    {"borderMeizhuang", "name_meizhuang", {299.4627f, 196.4641f}, {18, 146}, 191},
    {"borderAnlingrong", "name_anlingrong", {299.6921f, 197.6921f}, {18, 146}, 187},
    {"borderWenyuan", "name_wenyuan", {299.4626f, 196.9247f}, {18, 146}, 192},
    {"borderYuyinger", "name_yuyinger", {299.4618f, 198.1548f}, {18, 146}, 195},
    {"borderHuanghou", "name_huanghou", {-22.5367f, 97.2309f}, {18, 141}, 189},
    {"borderYelanyi", "name_yelanyi", {-22.7697f, 93.5386f}, {18, 142}, 194},
    {"borderCaoqinmo", "name_caoqinmo", {-22.7697f, 93.5386f}, {18, 141}, 844},
    {"borderChuner", "name_chuner", {-22.5367f, 110.1526f}, {18, 147}, 292},
    {"borderHuangzi", "name_huangzi", {-22.7696f, 96.0001f}, {18, 141}, 190},
};
// light map: frames: frame, tag, image, size, centre
const FrameRow kLightFrames[] = {
    {"borderXinxiu", 965, "shouye2/xinxiu_bg", {268, 268}, {217.49f, 3588.21f}},
    {"borderDavuduzi", 966, "shouye2/davuduzi_bg", {268, 268}, {217.49f, 3193.78f}},
    {"borderHuafei", 967, "shouye2/huafei_bg", {268, 269}, {217.49f, 2800.75f}},
    {"borderHuanghou", 974, "shouye2/huanghou_bg", {268, 268}, {592.69f, 2800.36f}},
    {"borderMeizhuang", 968, "shouye2/meizhuang_bg", {268, 268}, {217.49f, 2405.93f}},
    {"borderYelanyi", 971, "shouye2/yexiaoyi_bg", {268, 268}, {592.70f, 2406.85f}},
    {"borderAnlingrong", 969, "shouye2/anxiaorong_bg", {268, 268}, {217.49f, 2012.51f}},
    {"borderCaoqinmo", 834, "shouye2/caoqinmo_bg", {268, 269}, {592.50f, 2010.80f}},
    {"borderWenyuan", 970, "shouye2/wenyuan_bg", {268, 273}, {217.49f, 1618.46f}},
    {"borderChuner", 294, "shouye2/davuduzi_bg", {268, 268}, {592.50f, 1617.46f}},
    {"borderYuyinger", 972, "shouye2/yuyinger_bg", {268, 268}, {217.49f, 1222.14f}},
    {"borderHuangzi", 973, "shouye2/huangshang_bg", {268, 268}, {592.50f, 1222.14f}},
};
// Positions are compared to within 0.001, so two decimals are the expected values here and not a
// shorthand for the rich map's four: 253.62 against 253.6219 is 0.0019 apart and would fail.
// borderChuner shows the same picture as borderDavuduzi but has its own tag.
const BuildingRow kLightBuildings[] = {
    {"borderXinxiu", "btnXinxiu", 652, "shouye2/xinxiu_jianzhu", {138.01f, 253.62f}, {0.5f, 0.5f}, {290, 169}},
    {"borderDavuduzi", "btnDavuduzi", 404, "shouye2/davuduzi_jianzhu", {139.0f, 229.74f}, {0.5f, 0.5f}, {278, 190}},
    {"borderHuafei", "btnHuafei", 410, "shouye2/huafei_gongdian", {132.05f, 177.46f}, {0.4794f, 0.0f}, {223, 204}},
    {"borderHuanghou", "btnHuanghou", 121, "shouye2/huanghou_jianzhu", {139.07f, 137.96f}, {0.5f, 0.0f}, {296, 199}},
    {"borderMeizhuang", "btnMeizhuang", 413, "shouye2/meizhuang_jianzhu", {141.0f, 151.13f}, {0.5f, 0.0f}, {248, 241}},
    {"borderYelanyi", "btnYelanyi", 109, "shouye2/yexiaoyi_jianzhu", {140.74f, 170.78f}, {0.5f, 0.0f}, {217, 165}},
    {"borderAnlingrong",
     "btnAnlingrong",
     401,
     "shouye2/anxiaorong_jianzhu",
     {139.75f, 128.49f},
     {0.5f, 0.0f},
     {225, 198}},
    {"borderCaoqinmo", "btnCaoqinmo", 837, "shouye2/caoqinmo_jianzhu", {140.74f, 170.78f}, {0.5f, 0.0f}, {326, 192}},
    {"borderWenyuan", "btnWenyuan", 118, "shouye2/wenyuan_jianzhu", {138.99f, 168.97f}, {0.5f, 0.0f}, {263, 179}},
    {"borderChuner", "btnChuner", 296, "shouye2/davuduzi_jianzhu", {139.0f, 229.74f}, {0.5f, 0.5f}, {278, 190}},
    {"borderYuyinger", "btnYuyinger", 112, "shouye2/yuyinger_jianzhu", {128.69f, 162.40f}, {0.5f, 0.0f}, {241, 162}},
    {"borderHuangzi", "btnHuangzi", 115, "shouye2/huangshang_jianzhu", {139.07f, 141.85f}, {0.5f, 0.0f}, {308, 226}},
};
// light map: special buildings and logo: name, tag, image, size, anchor, position
const RootRow kLightSpecials[] = {
    {0, "logo_61", "shouye2/logo", {589.38f, 3724.79f}, {0.5f, 0.5f}, {309, 118}, 390},
    {0, "btnMyhome", "shouye/wodejia", {587.69f, 3325.40f}, {0.5f, 0.5f}, {268, 524}, 833},
    {0, "btnLenggong", "shouye2/lenggong", {219.68f, 918.93f}, {0.5f, 0.5f}, {278, 291}, 124},
    {0, "btnWeekyNormal", "shouye2/zhousai", {599.03f, 918.93f}, {0.5f, 0.5f}, {279, 293}, 497},
    {0, "btnShenmo", "shouye2/fengshentai", {219.68f, 656.80f}, {0.5f, 0.5f}, {278, 223}, 256},
    {0, "btnWeekySkill", "shouye2/jiqiaosai", {599.53f, 463.56f}, {0.5f, 0.0f}, {278, 293}, 253},
    {0, "btnGongzhudian", "shouye2/gongzhudian", {219.68f, 431.0f}, {0.5f, 0.5f}, {278, 223}, 131},
    {0, "btnShenmota", "shouye2/biantainan", {599.53f, 290.32f}, {0.5f, 0.5f}, {278, 300}, 107},
};
// The order column is 0 because these rows are found by name, as are those of kLightSpecials; the
// sequence of the root's children is covered by kRootOrder. The last step's tag is 302 here and
// 293 in the rich map, so the two tables can't be merged by tag.
const RootRow kLightSteps[] = {
    {0, "spLadder", "shouye/taijie", {216.77f, 3390.90f}, {0.5f, 0.5f}, {125, 135}, 656},
    {0, "spLadder_0", "shouye/taijie", {218.77f, 2997.22f}, {0.5f, 0.5f}, {125, 135}, 658},
    {0, "spLadder_1", "shouye/taijie", {218.77f, 2603.09f}, {0.5f, 0.5f}, {125, 135}, 660},
    {0, "spLadder_2", "shouye/taijie", {218.77f, 2210.44f}, {0.5f, 0.5f}, {125, 135}, 661},
    {0, "spLadder_3", "shouye/taijie", {218.77f, 1815.15f}, {0.5f, 0.5f}, {125, 135}, 662},
    {0, "spLadder_4", "shouye/taijie", {218.77f, 1419.69f}, {0.5f, 0.5f}, {125, 135}, 663},
    {0, "spLadder_5", "shouye/taijie", {585.08f, 2603.54f}, {0.5f, 0.5f}, {125, 135}, 664},
    {0, "spLadder_5_0", "shouye/taijie", {585.09f, 2208.95f}, {0.5f, 0.5f}, {125, 135}, 845},
    {0, "spLadder_5_0_0", "shouye/taijie", {588.62f, 1811.50f}, {0.5f, 0.5f}, {125, 135}, 302},
};
// Lists the same pictures in the same sequence as kRichFigures, at other places. The sequence is
// that of the index, so the frames that list npc_2 before npc_1 must stay that way round. One
// figure of borderMeizhuang has an anchor off the centre, which is why the anchor is a column and
// not a constant.
const FigureRow kLightFigures[] = {
    {"borderXinxiu", "shouye/gongdian_1_1_npc_1", {115.0f, 92.0f}, {0.5f, 0.5f}, {25, 39}, 778},
    {"borderDavuduzi", "shouye/gongdian_1_2_npc_1", {133.0f, 75.0f}, {0.5f, 0.5f}, {29, 39}, 165},
    {"borderDavuduzi", "shouye/gongdian_1_2_npc_2", {70.0f, 32.0f}, {0.5f, 0.5f}, {29, 40}, 166},
    {"borderDavuduzi", "shouye/gongdian_1_2_npc_3", {134.0f, 128.0f}, {0.5f, 0.5f}, {30, 43}, 167},
    {"borderHuafei", "shouye/gongdian_1_3_npc_1", {124.0f, 126.0f}, {0.5f, 0.5f}, {29, 37}, 169},
    {"borderHuafei", "shouye/gongdian_1_3_npc_2", {91.0f, 33.0f}, {0.5f, 0.5f}, {31, 44}, 170},
    {"borderMeizhuang", "shouye/gongdian_1_4_npc_1", {113.0f, 127.0f}, {0.5f, 0.5f}, {25, 43}, 171},
    {"borderMeizhuang", "shouye/gongdian_1_4_npc_2", {190.51f, 26.07f}, {0.4832f, 0.3738f}, {29, 47}, 172},
    {"borderAnlingrong", "shouye/gongdian_1_5_npc_1", {105.0f, 123.0f}, {0.5f, 0.5f}, {25, 39}, 174},
    {"borderAnlingrong", "shouye/gongdian_1_5_npc_2", {174.0f, 30.0f}, {0.5f, 0.5f}, {28, 41}, 175},
    {"borderWenyuan", "shouye/gongdian_1_6_npc_1", {129.0f, 101.0f}, {0.5f, 0.5f}, {24, 40}, 176},
    {"borderWenyuan", "shouye/gongdian_1_6_npc_2", {190.0f, 52.0f}, {0.5f, 0.5f}, {32, 47}, 177},
    {"borderYuyinger", "shouye/gongdian_1_7_npc_1", {203.0f, 74.0f}, {0.5f, 0.5f}, {24, 39}, 179},
    {"borderYuyinger", "shouye/gongdian_1_7_npc_2", {73.0f, 33.0f}, {0.5f, 0.5f}, {29, 46}, 180},
    {"borderHuanghou", "shouye/gongdian_2_1_npc_1", {211.0f, 78.0f}, {0.5f, 0.5f}, {29, 45}, 181},
    {"borderHuanghou", "shouye/gongdian_2_1_npc_2", {73.0f, 111.0f}, {0.5f, 0.5f}, {32, 44}, 182},
    {"borderYelanyi", "shouye/gongdian_2_2_npc_2", {171.0f, 127.0f}, {0.5f, 0.5f}, {27, 42}, 184},
    {"borderYelanyi", "shouye/gongdian_2_2_npc_1", {70.0f, 78.0f}, {0.5f, 0.5f}, {37, 50}, 183},
    {"borderHuangzi", "shouye/gongdian_3_1_npc_2", {217.0f, 34.0f}, {0.5f, 0.5f}, {25, 44}, 186},
    {"borderHuangzi", "shouye/gongdian_3_1_npc_1", {100.0f, 94.0f}, {0.5f, 0.5f}, {25, 45}, 185},
    {"borderCaoqinmo", "shouye/caoxiaomo_1", {127.0f, 92.0f}, {0.5f, 0.5f}, {26, 43}, 841},
    {"borderCaoqinmo", "shouye/caoxiaomo_2", {189.0f, 40.0f}, {0.5f, 0.5f}, {20, 35}, 842},
    {"borderChuner", "shouye/gongdian_4_1_npc_1", {133.0f, 75.0f}, {0.5f, 0.5f}, {26, 41}, 297},
    {"borderChuner", "shouye/gongdian_4_1_npc_2", {70.0f, 32.0f}, {0.5f, 0.5f}, {26, 40}, 298},
};
// Positions are relative to the frame. Frames of the left column have their plates near x 299,
// past their width of 268, and those of the right column have a negative x, so both sets stand in
// the gap between the columns.
const PlateRow kLightPlates[] = {
    {"borderXinxiu", "name_xinxiu", {299.46f, 194.46f}, {18, 146}, 193},
    {"borderDavuduzi", "name_davuduzi", {299.69f, 196.15f}, {18, 147}, 196},
    {"borderHuafei", "name_huafei", {299.71f, 196.92f}, {18, 146}, 188},
    {"borderMeizhuang", "name_meizhuang", {299.46f, 196.46f}, {18, 146}, 191},
    {"borderAnlingrong", "name_anlingrong", {299.69f, 197.69f}, {18, 146}, 187},
    {"borderWenyuan", "name_wenyuan", {299.46f, 196.92f}, {18, 146}, 192},
    {"borderYuyinger", "name_yuyinger", {299.46f, 198.15f}, {18, 146}, 195},
    {"borderHuanghou", "name_huanghou", {-22.54f, 97.23f}, {18, 141}, 189},
    {"borderYelanyi", "name_yelanyi", {-22.77f, 93.54f}, {18, 142}, 194},
    {"borderHuangzi", "name_huangzi", {-22.77f, 96.0f}, {18, 141}, 190},
    {"borderCaoqinmo", "name_caoqinmo", {-22.77f, 93.54f}, {18, 141}, 844},
    {"borderChuner", "name_chuner", {-28.11f, 82.01f}, {18, 147}, 301},
};

// The root's children in the order the tree holds them, the same for both maps. checkCommon
// indexes this by position, so it needs exactly the 29 entries asserted there. The order column of
// kRichRoot gives the same sequence counted from 1.
const char* const kRootOrder[] = {
    "borderXinxiu",    "spLadder",      "borderDavuduzi",   "spLadder_0",     "borderHuafei",   "spLadder_1",
    "borderMeizhuang", "spLadder_2",    "borderAnlingrong", "spLadder_3",     "borderWenyuan",  "spLadder_4",
    "borderYuyinger",  "logo_61",       "btnWeekyNormal",   "btnWeekySkill",  "borderHuanghou", "spLadder_5",
    "borderYelanyi",   "borderHuangzi", "btnShenmota",      "btnLenggong",    "btnShenmo",      "btnGongzhudian",
    "btnMyhome",       "spLadder_5_0",  "borderCaoqinmo",   "spLadder_5_0_0", "borderChuner"};

// Buildings that stand directly under the root with no frame, plate or figures. checkCommon
// requires each to be a button without tagged children; the logo is no button and so isn't listed.
const char* const kSpecials[] = {"btnMyhome",   "btnShenmota", "btnWeekyNormal", "btnWeekySkill",
                                 "btnLenggong", "btnShenmo",   "btnGongzhudian"};

// Nodes the layout made (the missing-art squares the loader adds carry no tag).
bool fromLayout(const engine::Node& n) { return n.getTag() != engine::Node::kInvalidTag; }

// Collects a node and then its descendants, parents before children and siblings in order. An
// untagged child is skipped together with everything below it, so the loader's squares never enter
// the counts. The starting node is added without looking at its tag.
void walk(engine::Node* n, std::vector<engine::Node*>& out) {
  out.push_back(n);
  for (const auto& c : n->getChildren())
    if (fromLayout(*c)) walk(c.get(), out);
}

// Direct children only, in tree order. The root's order check and the per-frame counts rely on the
// loader's untagged squares being left out, since one extra child would shift every index after
// it.
std::vector<engine::Node*> taggedChildren(engine::Node* n) {
  std::vector<engine::Node*> out;
  for (const auto& c : n->getChildren())
    if (fromLayout(*c)) out.push_back(c.get());
  return out;
}

// Reads the size stored in the node's layout component, not the node's content size. A node
// without a component gives a default size, so the caller's comparison fails with a message
// instead of reading through a null pointer.
engine::Size recorded(const engine::Node* n) {
  auto* r = engine::ui::LayoutComponent::getLayoutComponent(*n);
  return r ? r->size : engine::Size{};
}

// The name on the labelled square that stands for the node's missing image.
std::string missingImage(engine::Node* n) {
  // Starts at the node and steps down through nested "__missing_face" children until one holds the
  // label. When neither child is found the result is an empty string, which matches no image name
  // in the tables.
  for (engine::Node* at = n; at;) {
    if (auto* label = at->getChildByName<engine::Label>("__missing_image")) return label->getString();
    at = at->getChildByName("__missing_face");
  }
  return "";
}

// Shared placement check. A null node ends only this helper, not the test that called it, so
// callers that go on using the node assert on it themselves. Positions may be off by 0.001 and
// anchors by 0.0001, tight enough to tell 0.4794 from 0.5; what names the node in a failure.
void expectPlaced(engine::Node* n, engine::Vec2 position, engine::Vec2 anchor, engine::Size size,
                  const std::string& what) {
  ASSERT_NE(n, nullptr) << what;
  EXPECT_NEAR(n->getPositionX(), position.x, 1e-3) << what;
  EXPECT_NEAR(n->getPositionY(), position.y, 1e-3) << what;
  EXPECT_NEAR(n->getAnchorPoint().x, anchor.x, 1e-4) << what;
  EXPECT_NEAR(n->getAnchorPoint().y, anchor.y, 1e-4) << what;
  EXPECT_FLOAT_EQ(recorded(n).width, size.width) << what;
  EXPECT_FLOAT_EQ(recorded(n).height, size.height) << what;
}

// Fixture for the map tests. The helpers load a map through the loader, read the same map's JSON
// straight from disk, and count either the built nodes or the fields in the document.
class PalaceMaps : public testsupport::EngineTest {
 protected:
  // The base fixture is set up first, and only then is the resource directory added to the
  // FileUtils singleton. It is the directory document() opens directly, so the tree and the JSON
  // come from one place.
  void SetUp() override {
    EngineTest::SetUp();
    engine::FileUtils::getInstance()->addSearchPath(PALACE_RES_DIR);
  }
  // A failed load is recorded with the layout's name and gives back an empty result, so its root
  // is null and the first assertion in checkCommon reports it.
  layouts::LayoutResult load(const std::string& name) {
    auto result = layouts::create(name);
    EXPECT_TRUE(result.has_value()) << name;
    return result ? std::move(*result) : layouts::LayoutResult{};
  }
  nlohmann::json document(const std::string& name) {
    std::ifstream in(std::string(PALACE_RES_DIR) + "/layouts/" + name + ".json");
    // A missing or broken file makes parse throw, which ends the test with a failure instead of
    // giving counts of zero.
    return nlohmann::json::parse(in);
  }
  // Kinds of the layout's own nodes: image views, buttons, the rest sprites.
  std::map<std::string, int> kinds(engine::Node* root) {
    std::vector<engine::Node*> all;
    walk(root, all);
    // A kind gets an entry only when a node of it turns up, so comparing with the expected map
    // also fails on a kind that should not be there.
    std::map<std::string, int> k;
    for (auto* n : all) {
      // The root is tested first so that it gets its own entry and doesn't fall through to the
      // sprites, where every node that is neither a button nor an image view ends up.
      if (n == root)
        k["root"]++;
      else if (dynamic_cast<engine::ui::Button*>(n))
        k["button"]++;
      else if (dynamic_cast<engine::ui::ImageView*>(n))
        k["image"]++;
      else
        k["sprite"]++;
    }
    return k;
  }
  // Every field a map document sets of a kind, summed over its nodes.
  int countField(const nlohmann::json& node, const std::string& field) {
    // Counts that the key is present and ignores its value, so a field written as false would
    // still add one. A node with the key and two children, one of which has it too, gives 2.
    int n = node.contains(field) ? 1 : 0;
    // The empty array as default ends the recursion at a node without children.
    for (const auto& c : node.value("children", nlohmann::json::array())) n += countField(c, field);
    return n;
  }
};

// Checks what the two maps have in common: root, timeline speed, order of the root's children, and
// the make-up of frames and special buildings. Its assertions return from this function only, and
// the calling test carries on.
void checkCommon(layouts::LayoutResult& map, const char* const* order) {
  engine::Node* root = map.root.get();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getName(), "Layer");
  EXPECT_FLOAT_EQ(root->getContentSize().width, 800);
  EXPECT_FLOAT_EQ(root->getContentSize().height, 3850);
  ASSERT_NE(map.animation, nullptr);
  EXPECT_FLOAT_EQ(map.animation->getTimeSpeed(), 0.5f);
  const auto top = taggedChildren(root);
  // Must come before the loop, which reads order[i] for every child found. The 29 are 12 frames, 9
  // steps, 7 special buildings and the logo.
  ASSERT_EQ(top.size(), 29u);
  for (std::size_t i = 0; i < top.size(); ++i) EXPECT_EQ(top[i]->getName(), order[i]) << i;

  qv::utils::NodeMap index;
  qv::utils::parseNode(root, index);
  const auto& npcs = index.all("btnNpc");
  // checkTables later walks this same list alongside a figure table of 24 rows, so the number here
  // and the tables have to change together.
  ASSERT_EQ(npcs.size(), 24u);
  // One building, one plate and at least one figure in every frame; the
  // special buildings have none.
  for (const char* character : {"Xinxiu", "Davuduzi", "Huafei", "Meizhuang", "Anlingrong", "Wenyuan", "Yuyinger",
                                "Huanghou", "Yelanyi", "Huangzi", "Caoqinmo", "Chuner"}) {
    engine::Node* frame = index.get(std::string("border") + character);
    ASSERT_NE(frame, nullptr) << character;
    // A name borne by several nodes becomes a list in the index. Frames and building buttons must
    // stay single, so that a lookup by name can mean only one node.
    EXPECT_FALSE(index.isList(std::string("border") + character));
    EXPECT_FALSE(index.isList(std::string("btn") + character));
    int buildings = 0, plates = 0, figures = 0;
    std::string lower = character;
    // Plates are named in lower case while frames and buttons keep the capital: "Xinxiu" gives
    // borderXinxiu, btnXinxiu and name_xinxiu. The arithmetic holds for a first letter from A to
    // Z, as all twelve names have.
    lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    for (auto* c : taggedChildren(frame)) {
      // Each comparison adds 0 or 1. Children with other names, such as decor, count towards none
      // of the three.
      buildings += c->getName() == std::string("btn") + character;
      plates += c->getName() == "name_" + lower;
      figures += c->getName() == "btnNpc";
    }
    EXPECT_EQ(buildings, 1) << character;
    EXPECT_EQ(plates, 1) << character;
    EXPECT_GE(figures, 1) << character;
  }
  for (const char* special : kSpecials) {
    ASSERT_NE(index.get(special), nullptr) << special;
    // Looks at tagged children only, because a special building whose picture is missing may still
    // carry the loader's own untagged square.
    EXPECT_TRUE(taggedChildren(index.get(special)).empty()) << special;
    EXPECT_NE(dynamic_cast<engine::ui::Button*>(index.get(special)), nullptr) << special;
  }
  std::vector<engine::Node*> all;
  walk(root, all);
  // Tests each node's own visible flag, so a hidden node is named directly even when its parent is
  // shown.
  for (auto* n : all) EXPECT_TRUE(n->isVisible()) << n->getName();
}

// Compares one map's buildings, figures and plates with its tables. Buildings and plates bring
// their row counts, but figures does not: that loop runs as long as the index has btnNpc nodes, so
// the table needs at least that many rows.
void checkTables(const qv::utils::NodeMap& index, const BuildingRow* buildings, std::size_t nb,
                 const FigureRow* figures, const PlateRow* plates, std::size_t np) {
  for (std::size_t i = 0; i < nb; ++i) {
    const auto& b = buildings[i];
    engine::Node* button = index.get(b.button);
    ASSERT_NE(button, nullptr) << b.button;
    // The parent's name ties the button to its frame. Without it, a button hung under the wrong
    // frame at the same relative position would still pass.
    EXPECT_EQ(button->getParent()->getName(), b.frame) << b.button;
    EXPECT_EQ(button->getTag(), b.tag) << b.button;
    EXPECT_EQ(missingImage(button), b.image) << b.button;
    expectPlaced(button, b.position, b.anchor, b.size, b.button);
  }
  const auto& npcs = index.all("btnNpc");
  for (std::size_t i = 0; i < npcs.size(); ++i) {
    const auto& f = figures[i];
    EXPECT_EQ(npcs[i]->getParent()->getName(), f.frame) << i;
    EXPECT_EQ(npcs[i]->getTag(), f.tag) << i;
    EXPECT_EQ(missingImage(npcs[i]), f.image) << i;
    // The message counts figures from 1, while the three checks above print i from 0, so "figure
    // 4" and index 3 are the same row.
    expectPlaced(npcs[i], f.position, f.anchor, f.size, "figure " + std::to_string(i + 1));
  }
  for (std::size_t i = 0; i < np; ++i) {
    const auto& p = plates[i];
    engine::Node* plate = index.get(p.plate);
    ASSERT_NE(plate, nullptr) << p.plate;
    EXPECT_FALSE(index.isList(p.plate));
    EXPECT_EQ(plate->getParent()->getName(), p.frame);
    EXPECT_EQ(plate->getTag(), p.tag) << p.plate;
    // Plates take their pictures from the shouye/ folder in both maps, though the light map's
    // buildings come from shouye2/.
    EXPECT_EQ(missingImage(plate), std::string("shouye/") + p.plate) << p.plate;
    expectPlaced(plate, p.position, {0.5f, 0.5f}, p.size, p.plate);
  }
}

TEST_F(PalaceMaps, TheRichMapHoldsEveryNodeWhereItsTablesPutIt) {
  auto map = load("lShouyeEasy");
  checkCommon(map, kRootOrder);
  // The 43 buttons equal the 12 buildings, 24 figures and 7 special buildings together. Sprites
  // are where the maps differ: 133 here against 55 in the light one.
  EXPECT_EQ(kinds(map.root.get()),
            (std::map<std::string, int>{{"root", 1}, {"image", 12}, {"button", 43}, {"sprite", 133}}));
  EXPECT_TRUE(map.nodes.empty()) << "the rich map has the plain export form";

  qv::utils::NodeMap index;
  qv::utils::parseNode(map.root.get(), index);
  const auto top = taggedChildren(map.root.get());
  for (const auto& r : kRichRoot) {
    // The rows of kRichRoot are grouped by column on the map and not by drawing order, so each
    // carries its place counted from 1: btnMyhome has order 25 and is read from top[24].
    engine::Node* n = top[static_cast<std::size_t>(r.order - 1)];
    EXPECT_EQ(n->getName(), r.name) << r.order;
    EXPECT_EQ(n->getTag(), r.tag) << r.name;
    EXPECT_EQ(missingImage(n), r.image) << r.name;
    expectPlaced(n, r.position, r.anchor, r.size, r.name);
    EXPECT_FALSE(index.isList(r.name)) << r.name;
  }
  checkTables(index, kRichBuildings, std::size(kRichBuildings), kRichFigures, kRichPlates, std::size(kRichPlates));
  EXPECT_EQ(index.all("cat").size(), 12u);
  // Two buildings share one picture, so they are told apart by name and tag, never by image.
  EXPECT_EQ(missingImage(index.get("btnChuner")), missingImage(index.get("btnDavuduzi")));

  // Only the princess hall keeps its x as a fraction of the map's width.
  for (const char* special : kSpecials)
    EXPECT_EQ(engine::ui::LayoutComponent::getLayoutComponent(*index.get(special))->percentPositionXEnabled,
              std::string(special) == "btnGongzhudian")
        << special;
  // Blends, flips: the lines and steps blend by source alpha, seven decor
  // sprites are mirrored.
  const auto doc = document("lShouyeEasy");
  // Taken from the document and not the built nodes, so this pins down what the map file asks for
  // and says nothing about how the engine applies it.
  EXPECT_EQ(countField(doc["root"], "blend"), 30);
  EXPECT_EQ(countField(doc["root"], "mirror"), 7);
}

TEST_F(PalaceMaps, TheLightMapHoldsEveryNodeWhereItsTablesPutIt) {
  auto map = load("lShouyeEasy2");
  checkCommon(map, kRootOrder);
  // The total is 1 + 12 + 43 + 55 = 111 nodes. The name index further down adds up to the same
  // number: 49 nodes under repeated names plus 62 single ones.
  EXPECT_EQ(kinds(map.root.get()),
            (std::map<std::string, int>{{"root", 1}, {"image", 12}, {"button", 43}, {"sprite", 55}}));

  qv::utils::NodeMap index;
  qv::utils::parseNode(map.root.get(), index);
  for (const auto& f : kLightFrames) {
    engine::Node* frame = index.get(f.frame);
    ASSERT_NE(frame, nullptr) << f.frame;
    EXPECT_EQ(frame->getTag(), f.tag) << f.frame;
    EXPECT_EQ(missingImage(frame), f.image) << f.frame;
    expectPlaced(frame, f.centre, {0.5f, 0.5f}, f.size, f.frame);
    // Frame heights are not uniform, with 268, 269 and 273 in the table, so the content size is
    // checked as well as the recorded one.
    EXPECT_FLOAT_EQ(frame->getContentSize().height, f.size.height) << f.frame;
  }
  // Special buildings, logo and steps have the same columns and the same checks, so they are
  // joined and go through one loop.
  std::vector<RootRow> rootRows(std::begin(kLightSpecials), std::end(kLightSpecials));
  rootRows.insert(rootRows.end(), std::begin(kLightSteps), std::end(kLightSteps));
  for (const auto& r : rootRows) {
    engine::Node* n = index.get(r.name);
    ASSERT_NE(n, nullptr) << r.name;
    // Lookup by name would also find a node nested deeper, where its position would be relative to
    // another parent, so the parent is checked before the placement.
    EXPECT_EQ(n->getParent(), map.root.get()) << r.name;
    EXPECT_EQ(n->getTag(), r.tag) << r.name;
    EXPECT_EQ(missingImage(n), r.image) << r.name;
    expectPlaced(n, r.position, r.anchor, r.size, r.name);
  }
  checkTables(index, kLightBuildings, std::size(kLightBuildings), kLightFigures, kLightPlates, std::size(kLightPlates));

  // The index: seven repeated names and 62 single ones, the root among them.
  std::map<std::string, std::size_t> lists;
  std::size_t singles = 0;
  for (const auto& [name, nodes] : index.byName) {
    // rfind with start 0 can match only at the beginning, so this skips names that start with two
    // underscores, such as "__missing_image". parseNode doesn't drop them as walk does, and they
    // would upset both counts.
    if (name.empty() || name.rfind("__", 0) == 0) continue;  // the engine's own parts
    if (nodes.size() > 1)
      lists[name] = nodes.size();
    else
      ++singles;
  }
  EXPECT_EQ(lists, (std::map<std::string, std::size_t>{{"btnNpc", 24},
                                                       {"cat", 8},
                                                       {"moon", 5},
                                                       {"tree", 4},
                                                       {"flowertree", 3},
                                                       {"flowertree_0", 3},
                                                       {"tree_0", 2}}));
  EXPECT_EQ(singles, 62u);
  EXPECT_EQ(index.get("Layer"), map.root.get());

  // The second export form: the last node built under each name.
  ASSERT_FALSE(map.nodes.empty());
  // Compares the two handles, so the entry must be the root object itself and not a second node
  // with its name.
  EXPECT_EQ(map.nodes.at("Layer"), map.root);
  // Tags show which of several namesakes was kept. For btnNpc it is 298, the last row of
  // kLightFigures.
  const std::map<std::string, int> lastBuilt = {{"btnNpc", 298}, {"moon", 295},       {"tree", 300},
                                                {"cat", 843},    {"flowertree", 839}, {"flowertree_0", 835},
                                                {"tree_0", 786}};
  for (const auto& [name, tag] : lastBuilt) EXPECT_EQ(map.nodes.at(name)->getTag(), tag) << name;

  // Tags are all distinct; the third figure of Davuduzi's frame stands exactly
  // at its middle.
  std::vector<engine::Node*> all;
  walk(map.root.get(), all);
  std::set<int> tags;
  for (auto* n : all) {
    if (n == map.root.get()) continue;
    // insert reports false in second when the tag is already in the set, so the message names the
    // later of the two nodes. The root is left out and its tag is not compared.
    EXPECT_TRUE(tags.insert(n->getTag()).second) << n->getName() << " " << n->getTag();
  }
  // Index 3 is the fourth figure overall, after one in borderXinxiu and two in borderDavuduzi. The
  // 134 is half the frame's width of 268; only x is tested here, and the table puts y at 128.
  EXPECT_FLOAT_EQ(index.all("btnNpc")[3]->getPositionX(), 134);
  EXPECT_EQ(missingImage(index.get("borderChuner")), "shouye2/davuduzi_bg");
  EXPECT_EQ(missingImage(index.get("btnChuner")), missingImage(index.get("btnDavuduzi")));
  for (const char* special : kSpecials) {
    // In this map btnShenmota also keeps its x as a fraction of the width, where the rich map has
    // btnGongzhudian alone.
    const bool percent = std::string(special) == "btnGongzhudian" || std::string(special) == "btnShenmota";
    EXPECT_EQ(engine::ui::LayoutComponent::getLayoutComponent(*index.get(special))->percentPositionXEnabled, percent)
        << special;
  }
  const auto doc = document("lShouyeEasy2");
  EXPECT_EQ(countField(doc["root"], "blend"), 9);
  EXPECT_EQ(countField(doc["root"], "mirror"), 6);
}

// Guards against a loader that hands out one cached tree, where a change made through one map
// would show in the other.
TEST_F(PalaceMaps, TwoLoadsGiveTwoTreesWithNoNodeInCommon) {
  for (const char* name : {"lShouyeEasy", "lShouyeEasy2"}) {
    auto a = load(name);
    auto b = load(name);
    std::vector<engine::Node*> na, nb;
    walk(a.root.get(), na);
    walk(b.root.get(), nb);
    // Equal sizes come first: an empty second tree would share no node with the first and pass the
    // loop below without testing anything.
    ASSERT_EQ(na.size(), nb.size()) << name;
    std::set<engine::Node*> first(na.begin(), na.end());
    // Both results are still alive here, so an equal address can only mean a shared node and not
    // memory freed by one load and used again by the next.
    for (auto* n : nb) EXPECT_EQ(first.count(n), 0u) << name;
  }
}

}  // namespace
