/*
 * Runs a wardrobe panel that slides in from below, with tabs that choose a slot and a sideways
 * list of the user's items for it. A tab leads to showHuanzhuangType(), which reloads the list and
 * dispatches onTabSelected; the view's own listener then marks the tab and slides the panel in.
 * Touching a card equips its item and rebuilds the list. Between onEnter() and onExit() the view
 * also follows the user's item updates.
 */
#include "app/views/layers/uiHuanzhuang.h"

#include <algorithm>

#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/model/player/ItemBase.h"
#include "app/model/rules/busfunc.h"
#include "app/model/screens/mHuanzhuang.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/huanzhuangTabs.h"
#include "app/views/controls/nineSliceAt.h"
#include "app/views/controls/uiHuanzhuangItem.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/plugins/pluginUM.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/ui/ScrollView.h"

std::shared_ptr<uiHuanzhuang> uiHuanzhuang::create() { return QVView::make<uiHuanzhuang>(); }

uiHuanzhuang::~uiHuanzhuang() = default;

void uiHuanzhuang::afterCreate() {
  QVView::afterCreate();
  addComponent(components::Event::kName);
  addComponent(pluginUM::kName);
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const engine::Size size{visible.width, kHeight};
  updateSize(size);

  auto panel = framedPanelAt("levelui/tankuang", size, "shallow");
  panel->setName("panel");
  qv::ui::btnExtends(panel);  // the panel swallows its touches
  panel_ = qv::ui::addToCenter(panel, this);

  std::weak_ptr<engine::Node> weakSelf = weak_from_this();
  // The view owns tabs_, so a strong capture here would keep the view alive through its own
  // member.
  tabs_ = std::make_unique<huanzhuangTabs>(this, size.height, [weakSelf](int i) {
    if (auto self = std::dynamic_pointer_cast<uiHuanzhuang>(weakSelf.lock())) self->showHuanzhuangType(i);
  });

  auto list = engine::ui::ScrollView::create();
  list->setName("list");
  list->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
  list->setContentSize({size.width - 80.f, kCellHeight});
  list->setClippingEnabled(true);
  qv::ui::addTo(list, panel_, kvq::AP_BL, {40.f, 45.f});
  list_ = list.get();

  std::weak_ptr<engine::Node> weak = weak_from_this();
  addEventListener("onTabSelected", [weak](const qv::QvEvent& e) {
    auto self = std::dynamic_pointer_cast<uiHuanzhuang>(weak.lock());
    if (self && e.json().is_number_integer()) self->onTabSelected(e.json().get<int>());
  });
}

std::string uiHuanzhuang::addEventListener(const std::string& name, qv::QvListener handler) {
  auto* events = component<components::Event>();
  // An empty handle tells the caller that nothing was registered.
  return events ? events->addEventListener(name, std::move(handler)) : std::string();
}

engine::Node* uiHuanzhuang::tabButton(int index) const { return tabs_ ? tabs_->button(index) : nullptr; }

void uiHuanzhuang::onEnter() {
  QVView::onEnter();
  // A handle that is already set means the listener is in place, so entering again does not
  // register a second one.
  if (!CurUser || !itemHandle_.empty()) return;
  // Remembered because CurUser may be someone else by the time of onExit(), and the listener must
  // come off the user it was put on.
  user_ = CurUser;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  itemHandle_ = CurUser->addEventListener(kvq::EVT_ITEM_UPDATED, [weak](const qv::QvEvent& e) {
    const nlohmann::json& data = e.json();
    if (!data.is_object()) return;
    const long long minor = busfunc::getMinorType(data.value("itemid", 0LL));
    // Updates of other kinds of items cannot change this list, so they cause no rebuild.
    if (minor != 15 && minor != 16) return;
    if (auto self = std::dynamic_pointer_cast<uiHuanzhuang>(weak.lock())) self->reloadList();
  });
}

void uiHuanzhuang::onExit() {
  if (auto user = user_.lock(); user && !itemHandle_.empty())
    user->removeEventListener(kvq::EVT_ITEM_UPDATED, itemHandle_);
  itemHandle_.clear();
  user_.reset();
  QVView::onExit();
}

void uiHuanzhuang::setHide() {
  shown_ = false;
  // A slide still running would go on moving the panel away from the place set below.
  stopAllActions();
  setAnchorPoint(kvq::AP_TC);
  const engine::Node* parent = getParent();
  const float width = parent ? parent->getContentSize().width : getContentSize().width;
  // With the top-centre anchor the panel's upper edge lies 75 below the parent's lower edge, out
  // of sight.
  setPosition({width / 2, -75.f});
}

void uiHuanzhuang::show() {
  // The slides are relative moves, so running one twice would carry the panel too far; shown_
  // makes show() and hide() alternate.
  if (shown_) return;
  shown_ = true;
  // Overshoots and settles back by 15, a net rise of kHeight + 40, which is just what hide() takes
  // back. With a height of 300 the top goes from -75 to 280, rests at 265 and returns to -75.
  runAction(engine::Sequence::create(
      {engine::MoveBy::create(0.2f, {0, kHeight + 55.f}), engine::MoveBy::create(0.1f, {0, -15.f})}));
}

void uiHuanzhuang::hide() {
  if (!shown_) return;
  shown_ = false;
  runAction(engine::MoveBy::create(0.2f, {0, -(kHeight + 40.f)}));
}

void uiHuanzhuang::showHuanzhuangType(int index) {
  if (mHuanzhuang::slotOfTab(index) == 0) {
    qv::log::warn("uiHuanzhuang - no such tab", index);
    return;
  }
  tab_ = index;
  // reloadList() keeps the scroll offset, so going to the left first makes a newly chosen tab
  // start at its first card.
  list_->jumpToLeft();
  reloadList();
  // Dispatched after the reload, so listeners find the new tab's cards in the list.
  if (auto* events = component<components::Event>()) events->dispatchEvent("onTabSelected", index);
}

void uiHuanzhuang::onTabSelected(int index) {
  tabs_->select(index);
  show();
}

std::vector<User::ItemPtr> uiHuanzhuang::getItemsForType(long long slot) const {
  std::vector<User::ItemPtr> items;
  if (!CurUser) return items;
  for (long long id : mHuanzhuang::wardrobeItems(slot)) {
    // Items the user has no entry for are skipped; the rest keep the wardrobe's order.
    if (auto item = CurUser->getItemByItemId(id)) items.push_back(item);
  }
  return items;
}

void uiHuanzhuang::reloadList() {
  const engine::Vec2 offset = list_->getInnerContainerPosition();
  // Keeps the old cards alive until the next reload: this can run from a card's own touch handler,
  // by way of onItemTouched(), and that card must not be destroyed while its handler is on the
  // stack.
  retired_.assign(list_->getInnerContainer()->getChildren().begin(), list_->getInnerContainer()->getChildren().end());
  list_->getInnerContainer()->removeAllChildren();
  const auto items = getItemsForType(mHuanzhuang::slotOfTab(tab_));
  const engine::Size view = list_->getContentSize();
  // Never narrower than the view, so a short or empty list still fills it.
  list_->setInnerContainerSize({std::max(view.width, kCellWidth * static_cast<float>(items.size())), view.height});
  std::weak_ptr<engine::Node> weak = weak_from_this();
  float x = 0;
  for (const auto& item : items) {
    auto card = uiHuanzhuangItem::create(item, {kCellWidth, kCellHeight}, [weak](long long id) {
      if (auto self = std::dynamic_pointer_cast<uiHuanzhuang>(weak.lock())) self->onItemTouched(id);
    });
    card->setPosition({x, 0});
    list_->getInnerContainer()->addChild(card);
    x += kCellWidth;
  }
  // The same scroll offset, as far as the new list reaches.
  const float least = std::min(0.f, view.width - list_->getInnerContainerSize().width);
  // The offset runs from 0 at the left end down to view width minus content width. A view of 560
  // over 1000 of cards allows -440 to 0, so an old offset of -500 becomes -440; a list that fits
  // has 0 as both bounds.
  list_->setInnerContainerPosition({std::clamp(offset.x, least, 0.f), 0});
}

void uiHuanzhuang::onItemTouched(long long itemid) {
  auto item = CurUser ? CurUser->getItemByItemId(itemid) : nullptr;
  // Touching the item already worn neither equips it again nor counts as a change.
  if (!item || item->isEquipped()) return;
  item->equip();
  if (auto* um = component<pluginUM>()) um->umOnChangeYifu(std::to_string(itemid));
  reloadList();
}
