#include "engine/Scheduler.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace engine {
namespace {
// Sums of decimal steps (0.1 + 0.1 + ...) fall a hair short of the interval
// they add up to; treat that as reached.
constexpr double kEpsilon = 1e-6;
}  // namespace

Scheduler::Scheduler() {
  entries_.reserve(64);
  pending_.reserve(16);
}
Scheduler::~Scheduler() {
  // As in purge: the lists are empty before the callbacks go.
  std::vector<Entry> doomed = std::move(entries_);
  std::vector<Entry> doomedPending = std::move(pending_);
  entries_.clear();
  pending_.clear();
}

int Scheduler::schedule(Callback callback, const void* target, float interval, unsigned times, float delay,
                        bool paused) {
  Entry e;
  e.handle = nextHandle_++;
  e.target = target;
  e.callback = std::move(callback);
  e.interval = interval < 0 ? 0 : interval;
  e.delay = delay < 0 ? 0 : delay;
  e.delayDone = e.delay <= 0;
  e.remaining = times;
  e.paused = paused || isTargetPaused(target);
  int handle = e.handle;
  if (updating_ > 0) {
    pending_.push_back(std::move(e));
  } else {
    entries_.push_back(std::move(e));
  }
  return handle;
}

void Scheduler::unschedule(int handle) {
  for (auto* list : {&entries_, &pending_}) {
    for (Entry& e : *list) {
      if (e.handle == handle && !e.dead) {
        e.dead = true;
        needsPurge_ = true;
        if (updating_ == 0) purge();
        return;
      }
    }
  }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  // A target that goes forgets its pause too (its address may come back).
  auto pausedIt = std::find(pausedTargets_.begin(), pausedTargets_.end(), target);
  if (pausedIt != pausedTargets_.end()) pausedTargets_.erase(pausedIt);
  for (auto* list : {&entries_, &pending_}) {
    for (Entry& e : *list) {
      if (e.target == target && !e.dead) {
        e.dead = true;
        needsPurge_ = true;
      }
    }
  }
  if (updating_ == 0) purge();
}

void Scheduler::unscheduleAll() {
  for (auto* list : {&entries_, &pending_}) {
    for (Entry& e : *list) e.dead = true;
  }
  needsPurge_ = true;
  pausedTargets_.clear();
  if (updating_ == 0) purge();
}

bool Scheduler::isScheduled(int handle) const {
  for (const auto* list : {&entries_, &pending_}) {
    for (const Entry& e : *list) {
      if (e.handle == handle) return !e.dead;
    }
  }
  return false;
}

void Scheduler::pauseTarget(const void* target) {
  if (!isTargetPaused(target)) pausedTargets_.push_back(target);
  for (auto* list : {&entries_, &pending_}) {
    for (Entry& e : *list) {
      if (e.target == target) e.paused = true;
    }
  }
}

void Scheduler::resumeTarget(const void* target) {
  auto it = std::find(pausedTargets_.begin(), pausedTargets_.end(), target);
  if (it != pausedTargets_.end()) pausedTargets_.erase(it);
  for (auto* list : {&entries_, &pending_}) {
    for (Entry& e : *list) {
      if (e.target == target) e.paused = false;
    }
  }
}

bool Scheduler::isTargetPaused(const void* target) const {
  return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

std::size_t Scheduler::size() const {
  std::size_t n = 0;
  for (const auto* list : {&entries_, &pending_}) {
    for (const Entry& e : *list) n += e.dead ? 0 : 1;
  }
  return n;
}

void Scheduler::fire(Entry& e, float dt) {
  // The callback may schedule (goes to pending_) or cancel (marks dead), never
  // reallocates entries_, so e stays valid; copy nothing.
  if (e.remaining > 0 && --e.remaining == 0) {
    // Last call: mark first so isScheduled is false inside the callback.
    e.dead = true;
    needsPurge_ = true;
    Callback cb = std::move(e.callback);
    cb(dt);
    return;
  }
  e.callback(dt);
}

void Scheduler::update(float rawDt) {
  double dt = static_cast<double>(rawDt) * timeScale_;
  ++updating_;
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (e.dead || e.paused) continue;
    e.elapsed += dt;
    if (!e.delayDone) {
      if (e.elapsed + kEpsilon < e.delay) continue;
      e.elapsed -= e.delay;
      e.delayDone = true;
      fire(entries_[i], static_cast<float>(e.delay));
      if (entries_[i].dead) continue;
      if (entries_[i].interval <= 0) {
        entries_[i].elapsed = 0;
        continue;
      }
    } else if (e.interval <= 0) {
      double step = e.elapsed;
      e.elapsed = 0;
      fire(e, static_cast<float>(step));
      continue;
    }
    // Interval entries: once per elapsed interval.
    while (!entries_[i].dead && !entries_[i].paused && entries_[i].elapsed + kEpsilon >= entries_[i].interval) {
      Entry& cur = entries_[i];
      cur.elapsed -= cur.interval;
      if (cur.elapsed < 0) cur.elapsed = 0;
      fire(cur, static_cast<float>(cur.interval));
    }
  }
  --updating_;
  if (updating_ == 0) {
    if (!pending_.empty()) {
      for (Entry& p : pending_) entries_.push_back(std::move(p));
      pending_.clear();
    }
    if (needsPurge_) purge();
  }
}

void Scheduler::purge() {
  // The dead entries leave the lists before any of them is destroyed: a
  // callback may hold the last reference to a node whose destructor cancels
  // its own entries (and so purges again) or schedules new ones.
  std::vector<Entry> doomed;
  for (auto* list : {&entries_, &pending_}) {
    auto firstDead = std::stable_partition(list->begin(), list->end(), [](const Entry& e) { return !e.dead; });
    std::move(firstDead, list->end(), std::back_inserter(doomed));
    list->erase(firstDead, list->end());
  }
  needsPurge_ = false;
  doomed.clear();
}

}  // namespace engine
