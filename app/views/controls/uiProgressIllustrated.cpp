/*
 * Keeps two values: percent_, the target the caller set, and shown_, the one the fill is drawn at.
 * An animated setPercentage starts a global timer whose ticks ask mIllustratedFill::nextStep for
 * the next value and pass it to show, until none comes back. stopTimer runs before each new target
 * takes effect, on exit and in the destructor, so a bar has at most one timer.
 */
#include "app/views/controls/uiProgressIllustrated.h"

#include "app/configs/kvq.h"
#include "app/model/screens/mIllustratedFill.h"
#include "app/views/kit/gUtils.h"
#include "app/views/kit/qvui.h"
#include "engine/ui/Scale9Sprite.h"

std::shared_ptr<uiProgressIllustrated> uiProgressIllustrated::create(float width) {
  return QVView::make<uiProgressIllustrated>(width);
}

uiProgressIllustrated::~uiProgressIllustrated() { stopTimer(); }

void uiProgressIllustrated::afterCreate() {
  QVView::afterCreate();
  setContentSize({width_, mIllustratedFill::kHeight});
  auto fill = qv::ui::newScale9Sprite("progress/jindutiao_man", {mIllustratedFill::kHeight, mIllustratedFill::kHeight});
  fill->setName("fill");
  fill_ = qv::ui::addToAp(fill, this, kvq::AP_CL, {mIllustratedFill::kInset, 0});
  auto frame = qv::ui::newScale9Sprite("progress/jindutiao_kong", {width_, mIllustratedFill::kHeight});
  frame->setName("frame");
  qv::ui::addToCenter(frame, this);
  show(0);
}

void uiProgressIllustrated::onExit() {
  stopTimer();
  QVView::onExit();
}

void uiProgressIllustrated::stopTimer() {
  // Zero stands for no timer, so a second call does nothing.
  if (timer_) scheduler::unscheduleGlobal(timer_);
  timer_ = 0;
}

void uiProgressIllustrated::show(double percent) {
  shown_ = percent;
  if (!fill_) return;
  const engine::Size size{mIllustratedFill::fillWidth(width_, percent), mIllustratedFill::kHeight};
  if (auto* nine = dynamic_cast<engine::ui::Scale9Sprite*>(fill_))
    nine->setPreferredSize(size);
  else
    fill_->setContentSize(size);
}

void uiProgressIllustrated::setPercentage(double percent, bool animated) {
  // The target counts at once: during the animation getPercentage already gives it, while
  // shownPercentage still lags behind.
  percent_ = percent;
  stopTimer();
  if (!animated) {
    show(percent);
    return;
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  timer_ = SCHEDULE_INT(
      [weak](float) {
        auto self = std::dynamic_pointer_cast<uiProgressIllustrated>(weak.lock());
        if (!self) return;
        if (auto next = mIllustratedFill::nextStep(self->shown_, self->percent_))
          self->show(*next);
        else
          self->stopTimer();
      },
      kStepInterval);
}
