/*
 * Turns a list of kinds and actions into a menu panel on the running scene. afterCreate loads the
 * button's layout and binds its tap to onDisplay, which builds a new panel from menus_ each time,
 * placing captions and tap areas by cellOf. An entry has to be added before the tap that is to
 * show it, and the order of adding fixes its cell.
 */
#include "app/views/controls/nBottomMenu.h"

#include "app/configs/kvq.h"
#include "app/utilities/qvColor.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/nSwitch.h"
#include "app/views/controls/uiBottomMenu.h"
#include "app/views/kit/qvui.h"
#include "engine/Director.h"

std::string nBottomMenu::caption(int kind) {
  switch (kind) {
    case mtBack: return "回宫";
    case mtReplay: return "重玩";
    case mtEnding: return "异闻";
    case mtGod: return "神魔";
    case mtHelp: return "帮助";
    case mtHuanghou: return "皇后";
    case mtHeti2: return "合体二";
    case mtForum: return "社区";
    case mtRanksNm: return "普通排行";
    case mtHuangzi: return "皇子";
    case mtLenggong: return "冷宫";
    case mtRanksLg: return "冷宫排行";
    case mtShop: return "商店";
    default: return "";
  }
}

// k counts from 1, so 1 is taken off before dividing; otherwise the fifth entry would slip into
// the second row. Entry 1 is at {0.9, 0.9}, entry 5 at {0.1, 0.9}, and entry 7 (row 2, column 2)
// at {0.7, 0.7}.
engine::Vec2 nBottomMenu::cellOf(int k) {
  const int r = (k - 1) / 5 + 1;
  const int c = (k - 1) % 5 + 1;
  return {0.9f - (c - 1) * 0.2f, 0.9f - (r - 1) * 0.2f};
}

void nBottomMenu::afterCreate() {
  QVView::afterCreate();
  // The generated layout of the menu button (newCSNode's loader, without
  // its stop on a missing layout: the button is then simply absent).
  std::optional<qv::ui::CSLayout> loaded = qv::ui::createLayout("lLevelMenu");
  engine::Node::Ptr layout = loaded ? loaded->root : nullptr;
  if (!layout) {
    qv::log::error("nBottomMenu - layout lLevelMenu not found");
    updateSize(engine::Size{0, 0});
    return;
  }
  updateSize(layout->getContentSize());
  qv::ui::addToCenter(layout, this);
  auto* button = dynamic_cast<engine::ui::Widget*>(layout->findDescendantByTag(100));
  if (!button) {
    qv::log::error("nBottomMenu - the menu button (tag 100) is missing");
    return;
  }
  // The button sits inside this view, so a strong pointer in its callback would form a cycle and
  // keep both alive.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  qv::ui::bindbuttonhandler(button, [weak](engine::ui::Widget*, auto, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<nBottomMenu>(weak.lock())) self->onDisplay();
  });
}

// Kinds are not checked for duplicates: one added twice takes two cells.
void nBottomMenu::addMenu(int kind, std::function<void()> action) { menus_.push_back({kind, std::move(action)}); }

std::shared_ptr<uiBottomMenu> nBottomMenu::onDisplay() {
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) {
    qv::log::error("nBottomMenu - no running scene");
    return nullptr;
  }
  auto panel = QVView::make<uiBottomMenu>();
  engine::Node* area = panel->getPlaceArea();
  std::weak_ptr<uiBottomMenu> weakPanel = panel;
  int k = 0;
  for (const Entry& entry : menus_) {
    // k advances before the mtNull test, which is how an empty entry keeps its cell.
    const engine::Vec2 at = cellOf(++k);
    if (entry.kind == mtNull) continue;
    qv::ui::LabelParams p;
    p.text = caption(entry.kind);
    p.font = kvq::FONT_YUES;
    p.size = 60;
    p.color = qv::color::c4b(0xFFFCDE);
    p.maxwidth = 1;
    auto label = qv::ui::newTTFLabel(p);
    label->setName("menu_" + std::to_string(k));
    const engine::Size ls = label->getContentSize();
    qv::ui::addToRelAp(label, area, kvq::AP_CC, at);
    auto action = entry.action;
    auto button = qv::ui::newButtonForSize({ls.width * 1.5f, ls.height * 2.f},
                                           [action, weakPanel](engine::ui::Widget*, auto, const std::any&) {
                                             // The action runs first and may itself remove the
                                             // panel, hence the weak pointer and the check.
                                             if (action) action();
                                             if (auto open = weakPanel.lock()) open->onQuit();
                                           });
    button->setName("btnMenu_" + std::to_string(k));
    qv::ui::addToRelAp(button, area, kvq::AP_CC, at);
  }
  // The switches stand where cells 19 and 20 would be, so up to 18 entries keep clear of them.
  auto music = QVView::make<nMusicSwitch>();
  music->setName("nMusicSwitch");
  qv::ui::addToRelAp(music, area, kvq::AP_CC, engine::Vec2{0.3f, 0.3f});
  auto effect = QVView::make<nEffectSwitch>();
  effect->setName("nEffectSwitch");
  qv::ui::addToRelAp(effect, area, kvq::AP_CC, engine::Vec2{0.1f, 0.3f});
  qv::ui::addToCenter(panel, scene);
  panel->setGlobalZOrder(20);
  return panel;
}
