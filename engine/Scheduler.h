#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// The frame scheduler. Every entry is a callback with an interval (0 = every
// frame), an optional first delay and an optional number of calls. Entries
// are global (target nullptr) or belong to a target (usually a Node, which
// pauses its entries while it is off the running scene and cancels them when
// it goes). Handles are positive integers, never reused in a run.
//
// Time advances only through update(dt) (Director::tick), so a timeline is
// exact: with interval 1.0, ten updates of 0.1 fire exactly once. An update
// longer than the interval fires once per elapsed interval. Entries added
// during an update first run in the next update; cancelling (even the running
// entry, from inside its own callback) takes effect at once. A cancelled
// callback is destroyed only after its entry has left the lists, so it may
// hold the last reference to a node whose destructor cancels or schedules.
class Scheduler {
 public:
  using Callback = std::function<void(float dt)>;
  // times = kForever repeats until cancelled.
  static constexpr unsigned kForever = 0;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The general form. The callback receives the time since its previous call
  // (every-frame entries: the frame's dt; interval entries: the interval).
  int schedule(Callback callback, const void* target, float interval, unsigned times = kForever, float delay = 0.f,
               bool paused = false);
  // A global repeating entry (interval 0 = every frame).
  int scheduleGlobal(Callback callback, float interval, bool paused = false) {
    return schedule(std::move(callback), nullptr, interval, kForever, 0.f, paused);
  }
  // One call after delay seconds.
  int scheduleOnce(Callback callback, const void* target, float delay) {
    return schedule(std::move(callback), target, 0.f, 1, delay);
  }

  void unschedule(int handle);
  void unscheduleAllForTarget(const void* target);
  void unscheduleAll();
  bool isScheduled(int handle) const;

  // Paused targets keep their entries but no time passes for them. A target
  // paused before it schedules anything starts its new entries paused.
  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  // Multiplies every dt (1 by default).
  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }

  void update(float dt);

  // Live entries (for tests and benchmarks).
  std::size_t size() const;

 private:
  struct Entry {
    int handle = 0;
    const void* target = nullptr;
    Callback callback;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned remaining = 0;  // 0 = forever
    bool paused = false;
    bool dead = false;
    bool delayDone = false;
  };
  void fire(Entry& e, float dt);
  void purge();

  std::vector<Entry> entries_;
  std::vector<Entry> pending_;
  std::vector<const void*> pausedTargets_;
  int nextHandle_ = 1;
  int updating_ = 0;
  bool needsPurge_ = false;
  float timeScale_ = 1.f;
};

}  // namespace engine
