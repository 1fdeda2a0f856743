/*
 * Stores values with their set time and checks their age on reading, so an unread expired entry
 * stays in memory.
 */
#include "app/utilities/TimedCache.h"

#include "app/utilities/TimeService.h"

TimedCache& TimedCache::getInstance() {
  static TimedCache cache;
  return cache;
}

const std::string& TimedCache::set(const std::string& key, std::any value, int life) {
  auto& e = entries_[key];
  e.v = std::move(value);
  e.life = life;
  e.now = TimeService::getCurrentTime();
  // Refers to the map's own key, valid until that entry is erased.
  return entries_.find(key)->first;
}

bool TimedCache::expired(const TCacheElem& e) {
  // Set at 100 with life 10, an entry expires at 110.
  return e.life != kForever && TimeService::getCurrentTime() >= e.now + e.life;
}

std::any TimedCache::get(const std::string& key, std::any fallback) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  if (!expired(it->second)) return it->second.v;
  entries_.erase(it);
  return {};
}
