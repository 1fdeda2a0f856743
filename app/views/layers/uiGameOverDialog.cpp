/*
 * Gives the item-carrying game-over dialogs their window-sized view, their backdrop and their
 * replay tap. closing_ is the shared latch: leaving the scene sets it, and a replay tap tests it
 * before being counted or passed on.
 */
#include "app/views/layers/uiGameOverDialog.h"

#include "app/libs/umeng/umeng.h"
#include "app/views/kit/qvui.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"

void uiGameOverDialog::afterCreate() {
  QVView::afterCreate();
  updateSize(engine::Director::getInstance()->getWinSize());
}

void uiGameOverDialog::onExit() {
  closing_ = true;
  QVView::onExit();
}

void uiGameOverDialog::addBackdrop() {
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  qv::ui::addToCenter(qv::ui::newButtonForSize(getContentSize()), this);
  qv::ui::addToCenter(qv::ui::newLayerColor(visible, engine::Color4B{0, 0, 0, 180}), this);
}

void uiGameOverDialog::onReplayTapped() {
  if (closing_) return;
  umeng::useDaojuTipOnGameOver("replay");
  // Holds the dialog until the callback has returned, since the callback may remove it.
  auto keep = getPtr();
  if (onReplay_) onReplay_();
}
