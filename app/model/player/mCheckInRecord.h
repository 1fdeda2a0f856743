#pragma once
// The seven-day check-in streak: which days are done, the fortune lot each
// day drew, and whether today can be checked in. Kept in the cloud map under
// "checkin7" as {date: server time of the last check-in in milliseconds,
// progress: [lot index of day 1, day 2, ...]}. Days are local calendar days of
// the server time (TimeService); a day ends at local midnight.

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/components/GameObject.h"
#include "app/utilities/GlobalEventBus.h"

class CheckinresConf;
namespace components {
class Event;
}

class mCheckInRecord : public GameObject {
 public:
  static constexpr const char* kCloudKey = "checkin7";
  static constexpr const char* kStateChanged = "onCheckinStateChanged";

  static mCheckInRecord& getInstance();

  // The event component, an empty streak, the stored record, the sorted lots
  // and the reload on "onCloudKVDeserialized". Calling it again starts over.
  void init();
  // Takes a stored record (an unreadable one is logged and changes nothing),
  // tells the listeners and restarts a finished or broken streak.
  void deserialize(const nlohmann::json& record);
  nlohmann::json serialize() const;

  // Records a check-in now: the date, a drawn lot, the record saved, the
  // listeners told and the archive uploaded at once.
  void checkin();
  void refreshStatus();
  bool hasCheckedInToday() const;
  bool hasCheckedInYesterday() const;
  bool hasInterrupted() const;
  bool canCheckInToday() const;

  int total() const { return total_; }
  int progressIndex() const { return static_cast<int>(progress_.size()); }
  // The lot index of day n (from 1), 0 when the day is not done.
  int progressAt(int n) const;
  // The lot row at a lot index (from 1), or nullptr.
  std::shared_ptr<const CheckinresConf> lotConf(int index) const;
  void startOver();

  components::Event* events() const { return events_; }

 private:
  mCheckInRecord() = default;
  void sortLots();
  int drawLot() const;

  int total_ = 7;
  std::optional<double> date_;
  std::vector<int> progress_;
  std::vector<std::shared_ptr<const CheckinresConf>> lots_;
  components::Event* events_ = nullptr;
  uifunc::ListenerHandle reload_ = 0;
};
