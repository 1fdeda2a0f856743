/*
 * Draws a bar from two nine-slice sprites and moves its fill at once or in timed steps. create
 * builds the sprites and hooks the exit event; setPercentage either calls show directly or
 * schedules a global timer that calls it on each tick. show changes the fill's width and
 * percentage_ together. steppers_ holds the handles of running timers until they finish or
 * stopStepping cancels them.
 */
#include "app/views/controls/uiProgress.h"

#include <algorithm>
#include <cmath>

#include "app/configs/kvq.h"
#include "app/utilities/scheduler.h"
#include "app/views/kit/qvui.h"
#include "engine/ui/Scale9Sprite.h"

std::shared_ptr<uiProgress> uiProgress::create(const std::string& bgImage, const std::string& fillImage, float minw,
                                               engine::Size size) {
  auto bar = std::make_shared<uiProgress>();
  bar->minw_ = minw;
  bar->setContentSize(size);
  engine::Node* bg = qv::ui::addToCenter(qv::ui::newScale9Sprite(bgImage, size), bar.get());
  bg->setName("bg");
  auto fill = qv::ui::newScale9Sprite(fillImage, {minw, size.height});
  fill->setName("progress");
  bar->progress_ = qv::ui::addToRelNode(fill, bar.get(), kvq::AP_CL, bg, kvq::AP_CL);
  bar->percentage_ = 0;
  // The bar keeps this handler, so a strong pointer in it would keep the bar alive.
  std::weak_ptr<engine::Node> weak = bar;
  bar->setNodeEventHandler([weak](std::string_view event) {
    if (event != engine::kNodeEventExit) return;
    if (auto self = std::static_pointer_cast<uiProgress>(weak.lock())) self->stopStepping();
  });
  return bar;
}

uiProgress::~uiProgress() { stopStepping(); }

void uiProgress::stopStepping() {
  for (int h : steppers_) scheduler::unscheduleGlobal(h);
  steppers_.clear();
}

void uiProgress::show(double p) {
  const engine::Size size = getContentSize();
  // With a width of 200 and minw_ 10, 30 % gives 60, while 2 % gives 10 instead of 4; percentage_
  // still becomes 2.
  const engine::Size fill{std::max(static_cast<float>(size.width * p / 100.0), minw_), size.height};
  if (auto* s9 = dynamic_cast<engine::ui::Scale9Sprite*>(progress_)) {
    s9->setPreferredSize(fill);
  } else if (progress_) {
    progress_->setContentSize(fill);
  }
  percentage_ = p;
}

void uiProgress::setPercentage(double p, bool animate) {
  if (!animate) {
    show(p);
    return;
  }
  // From 10 to 15 the step is 2 and steps is floor(5 / 2) + 1 = 3, so the ticks show 10, 12 and
  // 14.
  const double from = percentage_;
  const double step = p < from ? -2.0 : 2.0;
  // The values from, from + step, ... as far as the last one not past p.
  const int steps = static_cast<int>(std::floor(std::abs(p - from) / 2.0)) + 1;
  auto done = std::make_shared<int>(0);
  // Shared with the callback, because the handle is known only after scheduleGlobal has returned.
  auto handle = std::make_shared<int>(0);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  *handle = scheduler::scheduleGlobal(
      [weak, from, step, steps, done, handle](float) {
        auto self = std::static_pointer_cast<uiProgress>(weak.lock());
        if (!self) {
          scheduler::unscheduleGlobal(*handle);
          return;
        }
        self->show(from + step * (*done)++);
        if (*done >= steps) {
          scheduler::unscheduleGlobal(*handle);
          auto& list = self->steppers_;
          list.erase(std::remove(list.begin(), list.end(), *handle), list.end());
        }
      },
      0.01f);
  steppers_.push_back(*handle);
}
