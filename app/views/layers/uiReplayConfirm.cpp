/*
 * Fills a pop-up dialog with a framed panel, a title and two buttons, then starts its pop-in. All
 * of it happens in afterCreate(), on top of the base class: buildFrame() comes before the use of
 * content(), and popIn() comes last, when the content is complete. The buttons reach the dialog
 * through a weak pointer.
 */
#include "app/views/layers/uiReplayConfirm.h"

#include "app/configs/kvq.h"
#include "app/utilities/qvColor.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "engine/ui/Button.h"

void uiReplayConfirm::afterCreate() {
  uiPopDialog::afterCreate();
  buildFrame({kWidth, kHeight});
  auto panel = uifunc::cliplayer9("levelui/tankuang", {kWidth, kHeight}, "shallow");
  panel->setName("panel");
  qv::ui::btnExtends(panel);
  qv::ui::addToCenter(panel, content());

  qv::ui::LabelParams p;
  p.text = kTitle;
  p.font = kvq::FONT_LANTY;
  p.size = 33;
  p.color = qv::color::c4b(0x68402a);
  auto title = qv::ui::newTTFLabel(p);
  title->setName("lblTitle");
  qv::ui::addToRelAp(title, content(), kvq::AP_TC, engine::Vec2{0.5f, 0.8f});

  // A strong pointer here would make a cycle, dialog to button to callback to dialog, and the
  // dialog would never be freed.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  qv::ui::ButtonParams hold;
  hold.normal = "levelmenu/btn_wocaibuyao_1";
  hold.pressed = "levelmenu/btn_wocaibuyao_2";
  hold.plist = true;
  hold.cb = [weak](auto*, auto, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<uiReplayConfirm>(weak.lock())) self->onDismiss();
  };
  auto holdon = qv::ui::newButton(hold);
  holdon->setName("btnHoldon");
  btnHoldon_ = holdon.get();
  qv::ui::ButtonParams again;
  again.normal = "levelmenu/btn_chongxinkaiju_1";
  again.pressed = "levelmenu/btn_chongxinkaiju_2";
  again.plist = true;
  again.cb = [weak](auto*, auto, const std::any&) {
    if (auto self = std::dynamic_pointer_cast<uiReplayConfirm>(weak.lock())) self->onReplay();
  };
  auto replay = qv::ui::newButton(again);
  replay->setName("btnReplay");
  btnReplay_ = replay.get();
  auto row = QVLayout::createWithItems({holdon, replay}, QVLayout::VerCen, 40);
  qv::ui::addToRelAp(row, content(), kvq::AP_CC, engine::Vec2{0.5f, 0.4f});
  popIn(true);
}

void uiReplayConfirm::onReplay() {
  // A tap during the dismissal must not restart the game.
  if (isDismissing()) return;
  // The action is expected to dismiss the dialog, which may drop its last other reference.
  auto keep = getPtr();
  if (cbOnReplay_) cbOnReplay_();
}
