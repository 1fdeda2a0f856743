/*
 * A check-in streak is held as a last date plus one drawn lot per day, and judged by local
 * calendar days of the server time. init loads the stored record and reloads it on the cloud
 * event; deserialize checks a record whole before taking it, then refreshStatus drops a finished
 * or broken streak. checkin draws a lot, saves the record to the cloud map and starts the upload.
 * Lots are kept sorted by id, because the stored progress refers to them by position.
 */
#include "app/model/player/mCheckInRecord.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "app/components/behavior/Event.h"
#include "app/configs/ConfigManager.h"
#include "app/model/services/serviceValues.h"
#include "app/net/Request.h"
#include "app/utilities/TimeService.h"
#include "app/utilities/cloudKV.h"
#include "app/utilities/qvDatetime.h"
#include "app/utilities/qvLog.h"
#include "engine/Random.h"

namespace {

qv::datetime::DateObj localDate(double millis) {
  // Milliseconds become whole seconds, rounded down.
  return qv::datetime::createDateObj(static_cast<std::int64_t>(std::floor(millis / 1000.0)));
}

bool sameDay(const qv::datetime::DateObj& a, const qv::datetime::DateObj& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Local midnight of the date moved by `days` days, as a Unix time.
std::time_t midnight(const qv::datetime::DateObj& d, int days) {
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  // The day may run past the month's end: mktime turns January 32 into February 1.
  tm.tm_mday = d.day + days;
  // Lets the library decide on daylight saving time, so the result is midnight even when a day
  // between has 23 or 25 hours.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

}  // namespace

mCheckInRecord& mCheckInRecord::getInstance() {
  // Allocated once and not destroyed at exit, so the reference stays usable during shutdown.
  static mCheckInRecord* instance = new mCheckInRecord();
  return *instance;
}

void mCheckInRecord::init() {
  events_ = static_cast<components::Event*>(addComponent(components::Event::kName));
  total_ = 7;
  // Needed before loading, because deserialize leaves the streak as it is when no record is
  // stored.
  startOver();
  sortLots();
  deserialize(cloudKV::getInstance().get(kCloudKey));
  // Without this a second init would leave two listeners, each reloading the record.
  if (reload_ != 0) uifunc::removeListener(reload_);
  reload_ = uifunc::addListener("onCloudKVDeserialized", [](const qv::QvEvent&) {
    getInstance().deserialize(cloudKV::getInstance().get(kCloudKey));
  });
}

void mCheckInRecord::sortLots() {
  lots_.clear();
  for (const auto& [id, row] : ConfigManager::getInstance().getAllCheckinresConfs()) lots_.push_back(row);
  // Lot index i means lots_[i - 1] in this order, so a configuration row with a lower id shifts
  // what stored indexes point to.
  std::sort(lots_.begin(), lots_.end(), [](const auto& a, const auto& b) { return a->id() < b->id(); });
}

void mCheckInRecord::deserialize(const nlohmann::json& record) {
  if (record.is_null()) return;
  bool readable = record.is_object();
  // Values are gathered in locals, so a record refused halfway leaves the current streak
  // untouched.
  std::optional<double> date;
  std::vector<int> progress;
  if (readable && record.contains("date") && !record["date"].is_null()) {
    std::optional<long long> ms = services::wholeNumber(record["date"]);
    readable = ms && *ms >= 0;
    if (readable) date = static_cast<double>(*ms);
  }
  if (readable && record.contains("progress")) {
    const nlohmann::json& list = record["progress"];
    // The JSON writer may give an empty list as an empty record.
    readable = list.is_array() || (list.is_object() && list.empty());
    for (const nlohmann::json& v : list.is_array() ? list : nlohmann::json::array()) {
      std::optional<long long> lot = services::wholeNumber(v);
      // The upper limit doesn't depend on the lots loaded; an index beyond them is accepted here
      // and gives nullptr in lotConf.
      if (!lot || *lot < 1 || *lot > 1000) {
        readable = false;
        break;
      }
      progress.push_back(static_cast<int>(*lot));
    }
  }
  if (!readable) {
    qv::log::error("mCheckInRecord - unreadable check-in record, ignored", record);
    return;
  }
  date_ = date;
  progress_ = std::move(progress);
  if (events_) events_->dispatchEvent(kStateChanged);
  refreshStatus();
}

nlohmann::json mCheckInRecord::serialize() const {
  nlohmann::json record{{"progress", progress_}};
  // Written as a whole number, the form deserialize accepts. An empty streak has no date entry.
  if (date_) record["date"] = static_cast<long long>(*date_);
  return record;
}

// Later days exclude the first day's lot but may repeat others. One value fewer is drawn and the
// excluded one is stepped over: with 5 lots and first lot 2, draws 1, 2, 3, 4 become 1, 3, 4, 5.
int mCheckInRecord::drawLot() const {
  const int n = static_cast<int>(lots_.size());
  if (progress_.empty() || n < 2) return engine::random::uniformInt(1, std::max(1, n));
  const int first = progress_.front();
  const int r = engine::random::uniformInt(1, n - 1);
  return r >= first ? r + 1 : r;
}

// The caller has to ask canCheckInToday first: a second call on the same day adds another progress
// entry.
void mCheckInRecord::checkin() {
  if (lots_.empty()) sortLots();
  if (lots_.empty()) {
    qv::log::error("mCheckInRecord::checkin - no lots to draw, nothing recorded");
    return;
  }
  date_ = TimeService::getServerTime();
  progress_.push_back(drawLot());
  // Saved before the upload is requested, so the record is in the cloud map even when there is no
  // request handler.
  cloudKV::getInstance().set(kCloudKey, serialize());
  if (events_) events_->dispatchEvent(kStateChanged);
  if (Request::getHandler()) {
    Request::uploadCloudArchiveForce();
  } else {
    qv::log::error("mCheckInRecord::checkin - no request handler for the archive upload");
  }
}

void mCheckInRecord::refreshStatus() {
  // A full streak stays visible for the rest of its last day and is cleared once that day is over.
  if (progressIndex() >= total_ && !hasCheckedInToday()) {
    startOver();
  } else if (hasInterrupted()) {
    startOver();
  }
}

bool mCheckInRecord::hasCheckedInToday() const {
  return date_ && sameDay(localDate(*date_), localDate(TimeService::getServerTime()));
}

bool mCheckInRecord::hasCheckedInYesterday() const {
  if (!date_) return false;
  // Steps by calendar day rather than by 24 hours, so a check-in at 23:59 counts as yesterday two
  // minutes later.
  const std::time_t next = midnight(localDate(*date_), 1);
  return sameDay(qv::datetime::createDateObj(next), localDate(TimeService::getServerTime()));
}

bool mCheckInRecord::hasInterrupted() const {
  if (!date_) return false;
  const double now = TimeService::getServerTime();
  // A server time before the last check-in also counts as broken.
  if (now < *date_) return true;
  // A whole day was missed: after a check-in on the 10th this is false on the 11th and true from
  // the 12th.
  return midnight(localDate(*date_), 2) <= midnight(localDate(now), 0);
}

bool mCheckInRecord::canCheckInToday() const {
  if (!date_) return true;
  // After a longer gap this is false until refreshStatus clears the date.
  return hasCheckedInYesterday() && !hasCheckedInToday();
}

int mCheckInRecord::progressAt(int n) const {
  if (n < 1 || n > progressIndex()) return 0;
  return progress_[static_cast<std::size_t>(n - 1)];
}

std::shared_ptr<const CheckinresConf> mCheckInRecord::lotConf(int index) const {
  if (index < 1 || index > static_cast<int>(lots_.size())) return nullptr;
  return lots_[static_cast<std::size_t>(index - 1)];
}

// Changes memory alone. The stored record stays until the next checkin, and loading it again lets
// refreshStatus drop it again.
void mCheckInRecord::startOver() {
  date_.reset();
  progress_.clear();
}
