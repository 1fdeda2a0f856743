/*
 * Asks the host to show the next-move tip after kDelay without a reset. Each reset starts the wait
 * afresh, until a tip has been shown; then beginTipTimer has to rearm it.
 */
#include "app/views/plugins/pluginHedao10Tip.h"

#include <memory>

#include "app/components/GameObject.h"

pluginHedao10Tip::pluginHedao10Tip() {
  defineMethod("beginTipTimer", this, &pluginHedao10Tip::beginTipTimer);
  defineMethod("resetTipTimer", this, &pluginHedao10Tip::resetTipTimer);
}

pluginHedao10Tip::~pluginHedao10Tip() { stopTimer(); }

void pluginHedao10Tip::onBind_() { host_ = dynamic_cast<Hedao10TipHost*>(target); }

void pluginHedao10Tip::onUnbind_() {
  stopTimer();
  host_ = nullptr;
}

void pluginHedao10Tip::beginTipTimer() {
  isTipOnDisplaying = false;
  resetTipTimer();
}

void pluginHedao10Tip::resetTipTimer() {
  stopTimer();
  // While a tip is up, a reset only stops the timer.
  if (isTipOnDisplaying) return;
  std::weak_ptr<Component> weak = weak_from_this();
  timer_ = scheduler::scheduleGlobal(
      [weak](float) {
        if (auto self = std::static_pointer_cast<pluginHedao10Tip>(weak.lock())) self->onTimer();
      },
      kDelay);
}

void pluginHedao10Tip::stopTimer() {
  if (timer_) scheduler::unscheduleGlobal(timer_);
  timer_ = 0;
}

void pluginHedao10Tip::onTimer() {
  // scheduleGlobal repeats, so the timer is stopped to fire once.
  stopTimer();
  if (isTipOnDisplaying) return;
  isTipOnDisplaying = true;
  if (host_) host_->showNextMoveTip();
}

QV_REGISTER_COMPONENT(pluginHedao10Tip)
