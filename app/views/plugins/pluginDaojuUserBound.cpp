/*
 * Answers an item button from two stocks, the timed copies and the user's inventory, and keeps the
 * button in step with both. Nothing is cached: getNum and onDaojuReallyUsed read the stocks
 * afresh, and both look at the timed one first so that the number shown and the copy spent agree.
 * Update events lead to setupUi on the button. The inventory listener lives between the enter and
 * exit hooks, with user_ and handle_ remembering where it was placed.
 */
#include "app/views/plugins/pluginDaojuUserBound.h"

#include <fmt/printf.h>

#include "app/QVView.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/player/mTimedDaojuManager.h"
#include "app/model/rules/busfunc.h"
#include "app/net/Request.h"
#include "app/views/controls/uiTimedDaojuLabel.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "app/views/plugins/DaojuCountHost.h"
#include "app/views/scenes/play/DaojuDelegate.h"

std::string pluginDaojuUserBound::runOutTip(const std::string& name) {
  return fmt::sprintf(kvq::DAOJU_RUNOUT_TIP, name);
}

void pluginDaojuUserBound::onBind_() {
  DaojuCountHost* host = button();
  if (!host) return;
  std::weak_ptr<Component> weak = weak_from_this();
  host->view().addListener(kvq::EVT_TIMED_DAOJU_UPDATED, [weak](const qv::QvEvent&) {
    auto self = std::static_pointer_cast<pluginDaojuUserBound>(weak.lock());
    if (self && self->button()) self->button()->setupUi();
  });
  // Runs after the listener is added, so an update event raised from here on reaches the button.
  mTimedDaojuManager::getInstance().validate();
}

long long pluginDaojuUserBound::getNum() const {
  DaojuCountHost* host = button();
  if (!host) return 0;
  const long long timed = mTimedDaojuManager::getInstance().count(host->getItemId());
  // With 2 timed copies and 5 in the inventory the result is 2; once the timed ones are gone it is
  // 5.
  if (timed > 0) return timed;
  return CurUser ? CurUser->countForItemid(host->getItemId()) : 0;
}

void pluginDaojuUserBound::onDaojuReallyUsed() {
  DaojuCountHost* host = button();
  if (!host) return;
  auto& timed = mTimedDaojuManager::getInstance();
  // The count that picks the stock is read after validate, not before it.
  timed.validate();
  if (timed.count(host->getItemId()) > 0) {
    timed.consume(host->getItemId(), 1);
  } else {
    Request::costItem(host->getItemId(), 1);
  }
}

void pluginDaojuUserBound::onDaojuRunout() {
  DaojuCountHost* host = button();
  if (!host) return;
  // A scene with its own run-out handling takes over completely, and the toast is skipped.
  if (DaojuDelegate* scene = host->getDelegate(); scene && scene->hasOnDaojuRunOut()) {
    scene->onDaojuRunOut(host->getItemId());
    return;
  }
  auto row = busfunc::getItemConfByItemid(host->getItemId());
  TOAST(runOutTip(row ? row->text("name") : ""));
}

void pluginDaojuUserBound::onDaojuEnterTransitionDidFinish() {
  DaojuCountHost* host = button();
  // A filled handle_ means the listener is already in place, so a repeated enter does not add a
  // second one.
  if (!host || !CurUser || !handle_.empty()) return;
  // The listener must later come off the same user it was put on, even if CurUser has changed by
  // then.
  user_ = CurUser;
  std::weak_ptr<Component> weak = weak_from_this();
  const int itemid = host->getItemId();
  handle_ = CurUser->addEventListener(kvq::EVT_ITEM_UPDATED, [weak, itemid](const qv::QvEvent& e) {
    const nlohmann::json& data = e.json();
    if (!data.is_object() || data.value("itemid", 0LL) != itemid) return;
    auto self = std::static_pointer_cast<pluginDaojuUserBound>(weak.lock());
    if (self && self->button()) self->button()->setupUi();
  });
}

void pluginDaojuUserBound::onDaojuExit() {
  // Also reached through onUnbind_. The cleared handle_ makes a second run do nothing, and a user
  // that is already gone needs no removal.
  if (auto user = user_.lock(); user && !handle_.empty()) user->removeEventListener(kvq::EVT_ITEM_UPDATED, handle_);
  handle_.clear();
  user_.reset();
}

void pluginDaojuUserBound::onUiSetup() {
  DaojuCountHost* host = button();
  if (!host) return;
  engine::Node& node = host->view();
  // Removed before the count is checked, so rebuilds do not stack cards and the last timed copy
  // takes its card with it.
  node.removeChildByTag(kTagCard);
  if (mTimedDaojuManager::getInstance().count(host->getItemId()) <= 0) return;
  auto card = QVView::make<uiTimedDaojuLabel>(host->getItemId());
  card->setTag(kTagCard);
  qv::ui::addToRelAp(card, &node, kvq::AP_CC, engine::Vec2{0.5f, 0.f}, {0, 5});
}

QV_REGISTER_COMPONENT(pluginDaojuUserBound)
