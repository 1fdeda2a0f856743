/*
 * Keeps named countdowns that go through a fixed order: addTimer() stores a duration, beginTimer()
 * fixes the expiry, and only then does setCallback() accept a periodic callback. Countdowns are
 * mirrored to the cloud map and merged back on reload, while callbacks live in memory alone under
 * the same keys. Dropping a countdown does not touch its callback entry; the two are removed
 * separately.
 */
#include "app/model/player/mTimerManager.h"

#include <cmath>

#include "app/model/services/serviceValues.h"
#include "app/utilities/TimeService.h"
#include "app/utilities/cloudKV.h"
#include "app/utilities/qvLog.h"

namespace {
// Rounded down to whole seconds, the unit in which expiries are stored.
long long nowSeconds() { return static_cast<long long>(std::floor(TimeService::getServerTimeInSec())); }
}  // namespace

mTimerManager& mTimerManager::getInstance() {
  static mTimerManager instance;
  return instance;
}

void mTimerManager::init() {
  // Clearing the map would only forget the handles; the scheduler would go on calling, so each is
  // unscheduled first.
  for (const auto& [key, handle] : callbacks_) scheduler::unscheduleGlobal(handle);
  callbacks_.clear();
  timers_.clear();
  deserialize(cloudKV::getInstance().get(kCloudKey));
  if (reload_ != 0) uifunc::removeListener(reload_);
  reload_ = uifunc::addListener("onCloudKVDeserialized", [](const qv::QvEvent&) {
    getInstance().deserialize(cloudKV::getInstance().get(kCloudKey));
  });
}

// Merges by key: countdowns that the map does not mention stay as they are. A null map means
// nothing is stored and is passed over without an error.
void mTimerManager::deserialize(const nlohmann::json& map) {
  if (!map.is_object()) {
    if (!map.is_null()) qv::log::error("[mTimerManager] countdowns are not a map, ignored", map);
    return;
  }
  for (auto it = map.begin(); it != map.end(); ++it) {
    const nlohmann::json& rec = it.value();
    std::optional<long long> duration =
        rec.is_object() ? services::wholeNumber(rec.value("duration", nlohmann::json())) : std::nullopt;
    std::optional<long long> expiry;
    bool readable = duration && *duration >= 0;
    // A missing or null expiry is valid and means not begun; one that is present but not a whole
    // number makes the whole record unreadable.
    if (readable && rec.contains("expiredate") && !rec["expiredate"].is_null()) {
      expiry = services::wholeNumber(rec["expiredate"]);
      readable = expiry.has_value();
    }
    if (!readable) {
      qv::log::error("[mTimerManager] unreadable countdown, ignored", it.key(), rec);
      continue;
    }
    timers_[it.key()] = Timer{*duration, expiry};
  }
  validateAll();
}

nlohmann::json mTimerManager::serialize() const {
  nlohmann::json map = nlohmann::json::object();
  for (const auto& [key, t] : timers_) {
    nlohmann::json rec{{"duration", t.duration}};
    if (t.expiredate) rec["expiredate"] = *t.expiredate;
    map[key] = std::move(rec);
  }
  return map;
}

void mTimerManager::save() const { cloudKV::getInstance().set(kCloudKey, serialize()); }

void mTimerManager::addTimer(const std::string& key, long long duration) {
  if (hasTimer(key)) qv::log::warn("[mTimerManager]::addTimer duplicated key!", key);
  // The duplicate is only warned about: the new duration replaces the old one and the countdown
  // goes back to not begun.
  timers_[key] = Timer{duration, std::nullopt};
  save();
}

void mTimerManager::beginTimer(const std::string& key) {
  auto it = timers_.find(key);
  if (it == timers_.end()) {
    qv::log::warn("[mTimerManager]::beginTimer key not exist!", key);
    return;
  }
  // A running countdown keeps its expiry, so beginning it again cannot extend it.
  if (it->second.expiredate) {
    qv::log::warn("[mTimerManager]::beginTimer has began, ignore", key);
    return;
  }
  // Begun at 1000 with a duration of 60, it expires at 1060.
  it->second.expiredate = nowSeconds() + it->second.duration;
  save();
}

// With saveNow false the cloud map keeps the countdown until the next save, and a reload before
// that brings it back.
void mTimerManager::removeTimer(const std::string& key, bool saveNow) {
  timers_.erase(key);
  if (saveNow) save();
}

std::optional<qv::datetime::DateObj> mTimerManager::expireDate(const std::string& key) const {
  auto it = timers_.find(key);
  if (it == timers_.end()) {
    qv::log::warn("[mTimerManager]::expireDate key not exists!", key);
    return std::nullopt;
  }
  if (!it->second.expiredate) {
    qv::log::warn("[mTimerManager] timer not begin! ignore", key);
    return std::nullopt;
  }
  return qv::datetime::createDateObj(*it->second.expiredate);
}

// Three answers: no value when the countdown is missing or not begun, otherwise whether the expiry
// has passed. With an expiry of 1060 it is false at 1060.0 and true at 1060.5.
std::optional<bool> mTimerManager::isExpired(const std::string& key) const {
  auto it = timers_.find(key);
  if (it == timers_.end() || !it->second.expiredate) {
    qv::log::warn("mTimerManager::isExpired timer not began", key);
    return std::nullopt;
  }
  return static_cast<double>(*it->second.expiredate) < TimeService::getServerTimeInSec();
}

void mTimerManager::setCallback(const std::string& key, Callback callback, float interval) {
  auto it = timers_.find(key);
  if (it == timers_.end()) {
    qv::log::warn("[mTimerManager]::setCallback plz addTimer first! ", key);
    return;
  }
  if (!it->second.expiredate) {
    qv::log::warn("[mTimerManager]::setCallback plz beginTimer first! ", key);
    return;
  }
  // Unschedules the earlier callback before its handle is overwritten; after that nothing could
  // stop it.
  removeCallback(key);
  if (interval <= 0) interval = 1.0f;
  callbacks_[key] = scheduler::scheduleGlobal(
      [key, callback = std::move(callback)](float) {
        std::optional<qv::datetime::DateObj> expiry = getInstance().expireDate(key);
        if (expiry && callback) callback(*expiry);
      },
      interval);
}

void mTimerManager::removeCallback(const std::string& key) {
  auto it = callbacks_.find(key);
  if (it == callbacks_.end()) return;
  scheduler::unscheduleGlobal(it->second);
  callbacks_.erase(it);
}

// Drops only begun countdowns whose expiry has passed; those not begun have no expiry and stay.
// Saves only when something was dropped, so a plain check writes nothing.
void mTimerManager::validateAll() {
  const double now = TimeService::getServerTimeInSec();
  bool removed = false;
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->second.expiredate && static_cast<double>(*it->second.expiredate) < now) {
      it = timers_.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  if (removed) save();
}
