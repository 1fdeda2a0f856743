/*
 * Shows a yes/no question over the running scene and runs an action on yes. The nodes are built
 * when the enter transition has finished, and text_ is read only then, so setText must come
 * before; the action is looked up at the tap and may be set later. Both buttons end in onQuit.
 */
#include "app/views/layers/uiDialogConfirm.h"

#include <fmt/format.h>

#include "app/configs/kvq.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/uiDialog.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"

uiDialogConfirm::uiDialogConfirm() = default;

void uiDialogConfirm::afterCreate() { updateSize(engine::Director::getInstance()->getWinSize()); }

bool uiDialogConfirm::show() {
  auto* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene) {
    qv::log::error("uiDialogConfirm - no running scene");
    return false;
  }
  qv::ui::addToCenter(getPtr(), scene);
  return true;
}

void uiDialogConfirm::setupUiOnEnterDidFinish() {
  QVView::setupUiOnEnterDidFinish();
  const engine::Size size = getContentSize();
  // Nothing below the dialog hears a touch.
  qv::ui::addToCenter(qv::ui::newButtonForSize(size), this);
  auto bg = qv::ui::newLayerColor(engine::Director::getInstance()->getVisibleSize(), engine::Color4B{0, 0, 0, 180});
  bg_ = qv::ui::addToCenter(bg, this);

  auto panel = uiDialog::create({540, 256});
  panel->setName("btnHoldon");
  btnHoldon_ = qv::ui::addToCenter(panel, bg_);
  qv::ui::addToCenter(qv::ui::newButtonForSize(panel->getContentSize()), btnHoldon_);
  // Measured from the panel, not taken from the 540 asked for, because uiDialog grows to its frame
  // image if that is larger. At 540 the text wraps at 486.
  const engine::Size ps = btnHoldon_->getContentSize();

  engine::ui::RichText::Style style;
  style.font = kvq::FONT_YUES;
  style.fontSize = 30;
  style.lineSpacing = 5;
  style.wrapWidth = ps.width * 0.9f;
  // text_ goes in as it is, so markup inside it is read as rich text.
  auto lbl = engine::ui::RichText::create(fmt::format("<div fontcolor=#000000>{}</div>", text_), style);
  lbl->setName("lbl");
  lbl_ = lbl.get();
  qv::ui::addToRelAp(lbl, btnHoldon_, kvq::AP_CC, engine::Vec2{0.5f, 0.7f});

  // The buttons live under this dialog; a strong pointer in their callbacks would keep it alive
  // after removal.
  std::weak_ptr<engine::Node> self = weak_from_this();
  auto confirm = uifunc::btnRed("确定", [self](engine::ui::Widget*, auto, const std::any&) {
    if (auto d = std::dynamic_pointer_cast<uiDialogConfirm>(self.lock())) d->onConfirm();
  });
  confirm->setName("btnConfirm");
  auto cancel = uifunc::btnBrown("取消", [self](engine::ui::Widget*, auto, const std::any&) {
    if (auto d = std::dynamic_pointer_cast<uiDialogConfirm>(self.lock())) d->onQuit();
  });
  cancel->setName("btnCancel");
  auto row = QVLayout::createWithItems({cancel, confirm}, QVLayout::VerBtm, 60);
  qv::ui::addToRelAp(row, btnHoldon_, kvq::AP_BC, engine::Vec2{0.5f, 0.15f});
}

// The action runs while the dialog is still on screen. It may remove the dialog itself, which is
// why onQuit checks for a parent.
void uiDialogConfirm::onConfirm() {
  auto keep = getPtr();  // the action may drop the last other reference
  if (cbOnConfirm_) cbOnConfirm_();
  onQuit();
}

void uiDialogConfirm::onQuit() {
  if (getParent()) removeFromParent();
}
