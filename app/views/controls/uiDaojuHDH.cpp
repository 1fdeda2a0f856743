/*
 * Deletes one tapped tile per use, in two phases split by picking_. _onUse opens the band, the
 * catcher and the cancel control; _onConfirmToUse turns a tap into a cell and has the scene delete
 * its tile. After that picking_ is false, so further taps and the cancel control do nothing until
 * the delayed step consumes the copy and calls onCancel, the exit both endings share.
 */
#include "app/views/controls/uiDaojuHDH.h"

#include "app/configs/kvq.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/uifunc.h"
#include "app/views/scenes/play/DaojuDelegate.h"

uiDaojuHDH::uiDaojuHDH(DaojuDelegate* scene, std::optional<long long> fixedNum) : uiDaoju(kvq::ITEMID_HDH, fixedNum) {
  setDelegate(scene);
  usable_ = true;
}

void uiDaojuHDH::afterCreate() {
  uiDaoju::afterCreate();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  addListener(daojuEvents::kSetResetTilesDelayTime, [weak](const qv::QvEvent& e) {
    auto self = std::dynamic_pointer_cast<uiDaojuHDH>(weak.lock());
    // A payload that is not a number sets the delay back to 0.
    if (self) self->setResetTilesDelayTime(e.json().is_number() ? e.json().get<float>() : 0.f);
  });
}

void uiDaojuHDH::_onUse() {
  uiDaoju::_onUse();
  picking_ = true;
  _showTopMask();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  _showCatcher([weak](engine::Vec2 p) {
    if (auto self = std::dynamic_pointer_cast<uiDaojuHDH>(weak.lock())) self->_onConfirmToUse(p);
  });
  _showControls(uifunc::btn2it(
      [weak](auto*, auto, const std::any&) {
        auto self = std::dynamic_pointer_cast<uiDaojuHDH>(weak.lock());
        if (self && self->picking_) self->onCancel();
      },
      {}, "levelui/wrong", "取消"));
  _wobbleTiles();
  TOAST("选择一个要消除的人物~");
}

void uiDaojuHDH::_onConfirmToUse(engine::Vec2 point) {
  DaojuDelegate* scene = getDelegate();
  if (!picking_ || !scene) return;
  const CellPoint cell = scene->tilerc(point);
  // This miss and the refusal below return with picking_ still set, so the player can go on to tap
  // another tile.
  if (!scene->getTileAt(cell)) return;
  if (!scene->canDeleteTile(cell)) {
    TOAST("不可以删除这个哟~");
    return;
  }
  // Cleared before the deletion, so a second tap during the delay cannot delete another tile for
  // the same copy.
  picking_ = false;
  scene->deleteTile(cell);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  _later(
      [weak] {
        auto self = std::dynamic_pointer_cast<uiDaojuHDH>(weak.lock());
        if (!self) return;
        // The use is recorded first, which keeps onDaojuUsed ahead of the onDaojuCancelled that
        // onCancel raises.
        self->_onRealUse();
        self->onCancel();
      },
      resetDelay_);
}

void uiDaojuHDH::onCancel() {
  if (!inUse_) return;
  picking_ = false;
  uiDaoju::onCancel();
  _hideTopMask();
  _hideControls();
  _resetTiles();
}
