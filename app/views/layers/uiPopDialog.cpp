/*
 * Gives derived dialogs a frame with an animated entrance and exit. A derived class calls
 * buildFrame() first, fills the content layer, then calls popIn(); the outside catcher gets its
 * handler when the entrance ends. Taps go through onDismiss(), while dismiss() runs the exit and
 * removes the dialog.
 */
#include "app/views/layers/uiPopDialog.h"

#include "app/views/kit/qvui.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"

void uiPopDialog::buildFrame(engine::Size contentSize) {
  updateSize(engine::Director::getInstance()->getWinSize());
  const engine::Size size = getContentSize();
  auto dimmer = qv::ui::newLayerColor(size, engine::Color4B{0, 0, 0, 255});
  // Opacity and scale start at zero because popIn() animates both from their current values.
  dimmer->setOpacity(0);
  dimmer->setName("dimmer");
  dimmer_ = dimmer.get();
  qv::ui::addTo(dimmer, this);
  auto catcher = qv::ui::newFSButton();
  catcher->setName("catcher");
  catcher_ = catcher.get();
  qv::ui::addTo(catcher, this);
  auto content = qv::ui::newLayer(contentSize);
  content->setName("content");
  content->setScale(0);
  content_ = qv::ui::addToCenter(content, this);
}

void uiPopDialog::popIn(bool closeOnOutsideTap, std::function<void()> onDone) {
  // No content means buildFrame() has not run, so there is nothing to animate and onDone is not
  // called.
  if (!content_) return;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  dimmer_->runAction(engine::FadeTo::create(kGrow, kDimAlpha));
  content_->runAction(
      engine::Sequence::create({engine::ScaleTo::create(kGrow, 1.1f), engine::ScaleTo::create(kSettle, 1.f),
                                engine::CallFunc::create([weak, closeOnOutsideTap, onDone = std::move(onDone)] {
                                  // The sequence holds a weak pointer and checks it at the end, so
                                  // the action does not keep the dialog alive.
                                  auto self = std::dynamic_pointer_cast<uiPopDialog>(weak.lock());
                                  if (!self) return;
                                  self->poppedIn_ = true;
                                  if (closeOnOutsideTap)
                                    qv::ui::bindbuttonhandler(self->catcher_, [weak](auto*, auto, const std::any&) {
                                      if (auto me = std::dynamic_pointer_cast<uiPopDialog>(weak.lock()))
                                        me->onDismiss();
                                    });
                                  if (onDone) onDone();
                                })}));
}

void uiPopDialog::onDismiss() {
  if (cbOnDismiss_) {
    // The action may remove the dialog, so a reference is held while it runs. It replaces
    // dismiss() and must call it itself if the dialog is to leave.
    auto keep = getPtr();
    cbOnDismiss_();
    return;
  }
  dismiss();
}

void uiPopDialog::dismiss() {
  if (dismissing_) return;
  dismissing_ = true;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto remove = [weak] {
    if (auto self = weak.lock(); self && self->getParent()) self->removeFromParent();
  };
  if (!content_) {
    remove();
    return;
  }
  // Stopping the entrance also cancels its final callback, so the catcher is not bound and onDone
  // does not run. Dismissed after 0.15 s, the content shrinks from about 0.825 to 0.
  content_->stopAllActions();
  dimmer_->stopAllActions();
  dimmer_->runAction(engine::FadeTo::create(kShrink, 0));
  content_->runAction(
      engine::Sequence::create({engine::ScaleTo::create(kShrink, 0.f), engine::CallFunc::create(remove)}));
}
