#include "app/views/scenes/meta/sUiKitSample.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/configs/kvq.h"
#include "app/utilities/qvColor.h"
#include "app/views/controls/QVGridLayout.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"

namespace sUiKitSample {

namespace {

engine::Node::Ptr label(const std::string& text, float size, unsigned colour) {
  return qv::ui::newTTFLabel(text, kvq::FONT_YUES, size, qv::color::c4b(colour));
}

}  // namespace

engine::ScenePtr create() {
  auto scene = engine::Scene::create();
  scene->setName("sUiKitSample");
  const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
  scene->setContentSize(screen);
  auto background = qv::ui::newLayerColor(screen, qv::color::c4b(0xF3E9D2));
  qv::ui::addToCenter(background, scene.get());

  // Title and a row of the four themed buttons.
  qv::ui::addToRelAp(label("界面组件示例", 48, 0x68402A), scene.get(), kvq::AP_TC, kvq::AP_TC, {0, -40});
  auto themed = QVLayout::createWithItems({uifunc::btnWhiteBlue("确定", nullptr), uifunc::btnBlue("取消", nullptr)},
                                          QVLayout::VerCen, 20);
  qv::ui::addToRelAp(themed, scene.get(), kvq::AP_TC, kvq::AP_TC, {0, -130});
  auto themed2 = QVLayout::createWithItems({uifunc::btnRed("删除", nullptr), uifunc::btnBrown("返回", nullptr)},
                                           QVLayout::VerCen, 20);
  qv::ui::addToRelAp(themed2, scene.get(), kvq::AP_TC, kvq::AP_TC, {0, -210});

  // A column of two-state buttons (first on top, so the list is reversed),
  // next to a vertical label.
  std::vector<engine::Node::Ptr> column = {uifunc::btnt(nullptr, {}, "排行榜", engine::Size{220, 70}),
                                           uifunc::btnt(nullptr, {}, "商店", engine::Size{220, 70}),
                                           uifunc::btn2it(nullptr, {}, "yuanbao", "元宝", engine::Size{220, 120})};
  std::reverse(column.begin(), column.end());
  auto buttons = QVLayout::createWithItems(column, QVLayout::HorCen, 16);
  qv::ui::addToRelAp(buttons, scene.get(), kvq::AP_TL, kvq::AP_TL, {60, -310});
  qv::ui::VerticalLabelParams vp;
  vp.text = "后宫群芳";
  vp.size = 40;
  vp.color = qv::color::c4b(0xAF3634);
  qv::ui::addToRelAp(qv::ui::newVerticalLabel(vp), scene.get(), kvq::AP_TR, kvq::AP_TR, {-60, -320});

  // A framed panel holding a grid of portraits: no art in this build, so each
  // is the labelled square of its name.
  auto panel = uifunc::cliplayer9("levelui/tankuang", {640, 420}, "shallow");
  qv::ui::addToRelAp(panel, scene.get(), kvq::AP_BC, kvq::AP_BC, {0, 236});
  std::vector<engine::Node::Ptr> portraits;
  for (const char* name : {"tile/1", "tile/2", "tile/3", "tile/4", "tile/5", "tile/6", "tile/7", "tile/8"})
    portraits.push_back(qv::ui::newSprite(name));
  auto grid = QVGridLayout::create(portraits, 2, 4, {20, 20});
  qv::ui::addToCenter(grid, panel.get());

  // A caption row under the panel: the gold amount next to a spread label row.
  auto gold = uifunc::createKillGodGoldUi(128);
  auto captions = QVLayout::create()->setItemsArea({label("第一关", 30, 0x333333), gold, label("最高分", 30, 0x333333)},
                                                   QVLayout::VerCen, engine::Size{640, 60}, true);
  qv::ui::addToRelAp(captions, scene.get(), kvq::AP_BC, kvq::AP_BC, {0, 110});
  auto strip = uifunc::dlayer(uifunc::tipCloseHere(), engine::Color4B{0x68, 0x40, 0x2A, 255});
  qv::ui::addToRelAp(strip, scene.get(), kvq::AP_BC, kvq::AP_BC, {0, 40});
  return scene;
}

}  // namespace sUiKitSample
