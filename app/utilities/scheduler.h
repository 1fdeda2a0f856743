#pragma once
// The global scheduler helpers and the timer shortcuts SCHEDULE_DELAY and
// SCHEDULE_INT over them. Every entry lives on the director's
// scheduler, tied to no node: a callback keeps running across scene changes
// until its owner cancels it (a scene cancels its own in onExit). Intervals
// and delays are in seconds; time moves only through Director::tick(dt).

#include <functional>
#include <utility>

namespace scheduler {

using Handle = int;

// Calls fn every interval seconds (0: every frame) with the time since its
// previous call, until cancelled.
Handle scheduleGlobal(std::function<void(float dt)> fn, float interval);
// Calls fn every frame.
Handle scheduleUpdateGlobal(std::function<void(float dt)> fn);
// Cancels an entry; an unknown or finished handle does nothing.
void unscheduleGlobal(Handle handle);
// Calls fn once, delay seconds from now: a repeating entry that cancels
// itself on its first firing and then calls fn.
Handle performWithDelayGlobal(std::function<void()> fn, float delay);
// Calls fn once per interval, count times; on the next firing after the last
// call it cancels itself and calls done (when given). With a count of 0, done
// comes at the first firing and fn never runs.
Handle scheduleForCount(std::function<void()> fn, int count, float interval, std::function<void()> done = {});

}  // namespace scheduler

// --- timers ------------------------------------------------------------------
// fn once after delay seconds on the global scheduler; the handle cancels it.
inline scheduler::Handle SCHEDULE_DELAY(std::function<void()> fn, float delay) {
  return scheduler::performWithDelayGlobal(std::move(fn), delay);
}
// fn every interval seconds (0: every frame) until cancelled.
inline scheduler::Handle SCHEDULE_INT(std::function<void(float)> fn, float interval) {
  return scheduler::scheduleGlobal(std::move(fn), interval);
}
