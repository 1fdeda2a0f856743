#pragma once
// The process-wide expiring cache: entries with a life in seconds (-1
// forever) on the device's wall clock, found expired when read.

#include <any>
#include <cstdint>
#include <string>
#include <unordered_map>

class TimedCache {
 public:
  static constexpr int kForever = -1;

  static TimedCache& getInstance();

  // Creates the entry or gives the existing one the new value and life and
  // restarts its set time; gives the key.
  const std::string& set(const std::string& key, std::any value, int life);
  // No entry: the fallback. A live entry: its value. An expired entry is
  // removed and nothing is given (an empty std::any, not the fallback).
  std::any get(const std::string& key, std::any fallback = {});
  // The live value as T, or nothing (no entry, expired, or of another type).
  template <class T>
  const T* getAs(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end() || expired(it->second)) {
      get(key);
      return nullptr;
    }
    return std::any_cast<T>(&it->second.v);
  }
  void remove(const std::string& key) { entries_.erase(key); }
  void cleanAll() { entries_.clear(); }
  bool contains(const std::string& key) const { return entries_.count(key) > 0; }

 private:
  struct TCacheElem {
    std::any v;
    int life = kForever;
    std::int64_t now = 0;  // set time, whole seconds of the wall clock
  };
  TimedCache() = default;
  static bool expired(const TCacheElem& e);

  std::unordered_map<std::string, TCacheElem> entries_;
};
