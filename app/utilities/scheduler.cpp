/*
 * Builds one-shot and counted timers on the engine's repeating entries: their callbacks hold their
 * own handle and cancel themselves through unscheduleGlobal.
 */
#include "app/utilities/scheduler.h"

#include <memory>

#include "engine/Director.h"

namespace scheduler {
namespace {

engine::Scheduler& globalScheduler() { return engine::Director::getInstance()->getScheduler(); }

}  // namespace

Handle scheduleGlobal(std::function<void(float dt)> fn, float interval) {
  return globalScheduler().scheduleGlobal(std::move(fn), interval);
}

Handle scheduleUpdateGlobal(std::function<void(float dt)> fn) { return scheduleGlobal(std::move(fn), 0.f); }

void unscheduleGlobal(Handle handle) {
  // Handles of 0 or below stop here, so the 0 from a switched-off qvmonitor::load can be passed
  // in.
  if (handle > 0) globalScheduler().unschedule(handle);
}

Handle performWithDelayGlobal(std::function<void()> fn, float delay) {
  // The handle is known only after the engine returns it, so the callback captures a shared cell
  // that is filled afterwards.
  auto self = std::make_shared<Handle>(0);
  *self = globalScheduler().scheduleGlobal(
      [self, fn = std::move(fn)](float) {
        unscheduleGlobal(*self);
        if (fn) fn();
      },
      delay);
  return *self;
}

Handle scheduleForCount(std::function<void()> fn, int count, float interval, std::function<void()> done) {
  auto self = std::make_shared<Handle>(0);
  auto calls = std::make_shared<int>(0);
  *self = globalScheduler().scheduleGlobal(
      [self, calls, count, fn = std::move(fn), done = std::move(done)](float) {
        // With count 3 and interval 2, fn runs at about 2, 4 and 6 seconds and done at 8.
        if (*calls < count) {
          ++*calls;
          if (fn) fn();
          return;
        }
        unscheduleGlobal(*self);
        if (done) done();
      },
      interval);
  return *self;
}

}  // namespace scheduler
