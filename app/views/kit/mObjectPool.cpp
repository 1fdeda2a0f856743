/*
 * Reuses objects built by a caller's create function and cleaned by an optional reset function. An
 * object goes from avail_ to inuse_ when asked for and to backup_ when handed back; backup_
 * refills avail_ only once that is empty, so returned objects wait until the current batch is used
 * up. Clearing ends the pool for good: later requests give null and returned objects are refused.
 */
#include "app/views/kit/mObjectPool.h"

#include <algorithm>
#include <utility>

#include "app/utilities/qvLog.h"
#include "engine/Random.h"

mObjectPool::mObjectPool(CreateFn fncreate, ResetFn fnreset)
    : fncreate_(std::move(fncreate)), fnreset_(std::move(fnreset)) {}

std::shared_ptr<mObjectPool> mObjectPool::create(CreateFn fncreate, ResetFn fnreset) {
  return std::make_shared<mObjectPool>(std::move(fncreate), std::move(fnreset));
}

mObjectPool::~mObjectPool() = default;

mObjectPool::Object mObjectPool::make(const Args& args) {
  // A missing create function and one that returns null end the same way, with an error and a null
  // result.
  Object obj = fncreate_ ? fncreate_(*this, args) : nullptr;
  if (!obj) qv::log::error("mObjectPool - create function gave no object");
  return obj;
}

void mObjectPool::preload(int n, const Args& args) {
  if (cleared_) {
    qv::log::warn("mObjectPool::preload - pool already cleared");
    return;
  }
  for (int i = 0; i < n; ++i) {
    Object obj = make(args);
    // Failed creations are skipped, so fewer than n objects may be added; an n of 0 or below adds
    // none.
    if (obj) avail_.push_back(std::move(obj));
  }
}

mObjectPool::Object mObjectPool::createObj(const Args& args) {
  if (cleared_) {
    qv::log::warn("mObjectPool::create - pool already cleared");
    return nullptr;
  }
  // With avail_ empty and 3 objects in backup_, the swap makes those 3 available and leaves
  // backup_ empty.
  if (avail_.empty() && !backup_.empty()) std::swap(avail_, backup_);
  Object obj;
  if (!avail_.empty()) {
    // The pick is random, so reuse follows no fixed order; four objects draw an index from 0 to 3.
    const int at = engine::random::uniformInt(0, static_cast<int>(avail_.size()) - 1);
    obj = std::move(avail_[static_cast<std::size_t>(at)]);
    avail_.erase(avail_.begin() + at);
  } else {
    obj = make(args);
    if (!obj) return nullptr;
  }
  inuse_.push_back(obj);
  if (qv::log::enabled(qv::log::kDebug))
    qv::log::debug("mObjectPool::create inuse:", inuse_.size(), ", avail:", avail_.size(), ", backup:", backup_.size());
  return obj;
}

bool mObjectPool::isInUse(const engine::Node* object) const {
  return std::any_of(inuse_.begin(), inuse_.end(), [object](const Object& o) { return o.get() == object; });
}

bool mObjectPool::takeBack(engine::Node* object, bool logCounts) {
  if (!object) {
    qv::log::error("mObjectPool::remove - no object given");
    return false;
  }
  if (cleared_) {
    qv::log::debug("mObjectPool::remove - pool cleared, object left alone");
    return false;
  }
  auto it = std::find_if(inuse_.begin(), inuse_.end(), [object](const Object& o) { return o.get() == object; });
  if (it == inuse_.end()) {
    qv::log::warn("mObjectPool::remove - object not in use in this pool, left alone");
    return false;
  }
  // Moved out of inuse_ before the reset runs, so a reset that hands the same object back finds it
  // not in use and is refused.
  Object obj = std::move(*it);
  inuse_.erase(it);
  if (fnreset_) fnreset_(*obj);
  backup_.push_back(std::move(obj));
  if (logCounts && qv::log::enabled(qv::log::kDebug))
    qv::log::debug("mObjectPool::remove inuse:", inuse_.size(), ", avail:", avail_.size(), ", backup:", backup_.size());
  return true;
}

bool mObjectPool::removeObj(engine::Node* object) { return takeBack(object, true); }

// Differs from removeObj only in leaving the counts out of the debug log.
bool mObjectPool::recycle(engine::Node* object) { return takeBack(object, false); }

void mObjectPool::reset(engine::Node* object) {
  // Runs the reset function alone: the object stays in whichever set it is in, and neither
  // membership nor clearing is checked.
  if (object && fnreset_) fnreset_(*object);
}

void mObjectPool::clear() {
  // Set before anything is released, so takeBack refuses objects handed back during the release.
  cleared_ = true;
  // Moved out first: releasing an object may run its exit handler, which may
  // hand it back to this pool while the sets are being dropped.
  std::vector<Object> drop;
  drop.reserve(avail_.size() + backup_.size() + inuse_.size());
  for (auto* set : {&avail_, &backup_, &inuse_}) {
    for (auto& o : *set) drop.push_back(std::move(o));
    set->clear();
  }
  drop.clear();
}
