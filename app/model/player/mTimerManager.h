#pragma once
// Named countdowns kept in the cloud map under "kTimerManager": key ->
// {duration (seconds), expiredate (Unix time in seconds, absent until the
// countdown is begun)}. Times are server times (TimeService).

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvDatetime.h"
#include "app/utilities/scheduler.h"

class mTimerManager {
 public:
  static constexpr const char* kCloudKey = "kTimerManager";
  using Callback = std::function<void(const qv::datetime::DateObj& expiry)>;

  static mTimerManager& getInstance();

  // No countdowns and no callbacks, the stored map merged, and the reload on
  // "onCloudKVDeserialized". Calling it again starts over.
  void init();
  // Writes each readable countdown of the map over the one of the same key,
  // then drops the begun countdowns that have expired.
  void deserialize(const nlohmann::json& map);
  nlohmann::json serialize() const;

  void addTimer(const std::string& key, long long duration);
  void beginTimer(const std::string& key);
  bool hasTimer(const std::string& key) const { return timers_.count(key) > 0; }
  void removeTimer(const std::string& key, bool save);
  std::optional<qv::datetime::DateObj> expireDate(const std::string& key) const;
  std::optional<bool> isExpired(const std::string& key) const;
  // Calls back every `interval` seconds with the expiry date, in place of any
  // earlier callback of the key.
  void setCallback(const std::string& key, Callback callback, float interval = 1.0f);
  void removeCallback(const std::string& key);
  void validateAll();

 private:
  struct Timer {
    long long duration = 0;
    std::optional<long long> expiredate;
  };
  mTimerManager() = default;
  void save() const;

  std::map<std::string, Timer> timers_;
  std::map<std::string, scheduler::Handle> callbacks_;
  uifunc::ListenerHandle reload_ = 0;
};
