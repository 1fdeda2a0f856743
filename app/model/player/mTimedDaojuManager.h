#pragma once
// Time-limited copies of the three power-ups. Each gain goes into the batch
// that expires one day later (to the minute); the batches travel in the cloud
// map under "kTimedDaojus": expiry time (decimal text of a Unix time in
// seconds) -> item id (decimal text) -> count. Spending takes from the
// earliest batch first. Times are server times (TimeService).

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/components/GameObject.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvDatetime.h"

namespace components {
class Event;
}

class mTimedDaojuManager : public GameObject {
 public:
  static constexpr const char* kCloudKey = "kTimedDaojus";

  static mTimedDaojuManager& getInstance();

  // The event component, no batches, the stored map merged, and the reload
  // on "onCloudKVDeserialized". Calling it again starts over.
  void init();
  // Merges a map of batches (expired batches and empty counts dropped first).
  // A batch and item held both here and in the map keep the larger count:
  // a downloaded copy of the same gains is not added on top of them.
  void deserialize(const nlohmann::json& map);
  nlohmann::json serialize() const;

  void gain(long long itemid, long long num);
  long long count(long long itemid) const;
  void consume(long long itemid, long long num);
  // The earliest expiry among batches holding the item, or none.
  std::optional<qv::datetime::DateObj> expireDate(long long itemid) const;
  void validate();
  void forceValidate();

  components::Event* events() const { return events_; }

 private:
  using Batch = std::map<std::string, long long>;  // item id text -> count
  mTimedDaojuManager() = default;

  // A map read from outside, with unreadable keys and values dropped (logged).
  static std::map<std::string, Batch> readMap(const nlohmann::json& map);
  static void dropInvalid(std::map<std::string, Batch>& batches);
  void save() const;

  std::map<std::string, Batch> batches_;
  components::Event* events_ = nullptr;
  uifunc::ListenerHandle reload_ = 0;
};
