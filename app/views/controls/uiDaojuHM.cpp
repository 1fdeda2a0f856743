/*
 * Asks for a confirmation before it undoes a step. _onUse opens the catcher with two buttons, and
 * both the catcher and the confirm button lead to _onConfirmToUse. waiting_ marks the time in
 * which an answer counts: a confirm or a cancel clears it, so later taps are dropped. The undo,
 * the consumption and the end of use mode then run in one call, without a delay.
 */
#include "app/views/controls/uiDaojuHM.h"

#include "app/configs/kvq.h"
#include "app/model/rules/daojuRules.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/uifunc.h"
#include "app/views/scenes/play/DaojuDelegate.h"

uiDaojuHM::uiDaojuHM(DaojuDelegate* scene, std::optional<long long> fixedNum) : uiDaoju(kvq::ITEMID_HM, fixedNum) {
  setDelegate(scene);
  usable_ = false;
}

void uiDaojuHM::afterCreate() {
  uiDaoju::afterCreate();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The payload is the id of the item that was used. The rule also gets the current flag, and a
  // payload that is not a number leaves the flag as it was.
  addListener(kvq::EVT_ON_DAOJU_USED, [weak](const qv::QvEvent& e) {
    auto self = std::dynamic_pointer_cast<uiDaojuHM>(weak.lock());
    if (!self || !e.json().is_number()) return;
    self->setUsable(daojuRules::undoUsableAfterItemUsed(e.json().get<long long>(), self->isUsable()));
  });
}

void uiDaojuHM::_onUse() {
  uiDaoju::_onUse();
  waiting_ = true;
  _showTopMask();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto confirm = [weak](auto*, auto, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<uiDaojuHM>(weak.lock())) self->_onConfirmToUse();
  };
  // The point is ignored, since a tap anywhere on the catcher means yes.
  _showCatcher([weak](engine::Vec2) {
    if (auto self = std::dynamic_pointer_cast<uiDaojuHM>(weak.lock())) self->_onConfirmToUse();
  });
  auto cancel = uifunc::btn2it(
      [weak](auto*, auto, const std::any&) {
        auto self = std::dynamic_pointer_cast<uiDaojuHM>(weak.lock());
        if (self && self->waiting_) self->onCancel();
      },
      {}, "levelui/wrong", "取消");
  cancel->setName("btnCancel");
  auto ok = uifunc::btn2it(confirm, {}, "levelui/right", "确定");
  ok->setName("btnConfirm");
  _showControls(QVLayout::createWithItems({cancel, ok}, QVLayout::VerCen, 50));
}

void uiDaojuHM::_onConfirmToUse() {
  if (!waiting_) return;
  waiting_ = false;
  // The scene call and the event listeners run other code, so this reference keeps the button
  // alive until onCancel has finished.
  auto keep = getPtr();
  // Set ahead of the undo and the events, so code they run already finds the item unusable.
  setUsable(false);
  if (DaojuDelegate* scene = getDelegate()) scene->resetToPrevState();
  uifunc::dispatchEvent(kvq::EVT_USE_HM);
  _onRealUse();
  onCancel();
}

void uiDaojuHM::onCancel() {
  if (!inUse_) return;
  waiting_ = false;
  uiDaoju::onCancel();
  _hideTopMask();
  _hideControls();
}
