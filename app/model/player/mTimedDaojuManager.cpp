/*
 * Keeps counts of time-limited power-ups in batches keyed by expiry time, in memory and in the
 * cloud map. Gains and merges from the cloud first drop what has expired, then change the batches,
 * save the whole map and announce the update. Spending also saves but sends no event. Queries read
 * the batches as they are without checking the clock, so expired copies are counted until
 * validate() or another cleaning call removes them.
 */
#include "app/model/player/mTimedDaojuManager.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/model/services/serviceValues.h"
#include "app/utilities/TimeService.h"
#include "app/utilities/cloudKV.h"
#include "app/utilities/qvLog.h"

namespace {

constexpr long long kFirstDaoju = 101001001;
constexpr long long kLastDaoju = 101001003;

double nowSeconds() { return TimeService::getServerTimeInSec(); }

// The batch key of a gain made now: the local date and time one day later,
// seconds dropped.
std::string expiryKeyForNow() {
  // Built from calendar fields rather than by adding 86400 seconds, so the local time of day is
  // kept. A gain on 31 January at 14:30:45 sets day 32, which mktime normalises to 1 February
  // 14:30:00.
  const qv::datetime::DateObj d = qv::datetime::dateByOSTime(nowSeconds());
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day + 1;
  tm.tm_hour = d.hour;
  tm.tm_min = d.minute;
  tm.tm_sec = 0;
  // -1 lets mktime work out whether daylight saving applies on the target day.
  tm.tm_isdst = -1;
  return std::to_string(static_cast<long long>(std::mktime(&tm)));
}

}  // namespace

mTimedDaojuManager& mTimedDaojuManager::getInstance() {
  // Allocated and never deleted, so the manager outlives the destruction of static objects at
  // exit.
  static mTimedDaojuManager* instance = new mTimedDaojuManager();
  return *instance;
}

void mTimedDaojuManager::init() {
  events_ = static_cast<components::Event*>(addComponent(components::Event::kName));
  batches_.clear();
  deserialize(cloudKV::getInstance().get(kCloudKey));
  // Without this a second init() would leave the earlier listener in place and each reload would
  // run twice.
  if (reload_ != 0) uifunc::removeListener(reload_);
  reload_ = uifunc::addListener("onCloudKVDeserialized", [](const qv::QvEvent&) {
    mTimedDaojuManager& self = getInstance();
    // The merge cleans only the incoming map, so the local batches are cleaned first; otherwise
    // its save would write expired ones back.
    self.validate();
    self.deserialize(cloudKV::getInstance().get(kCloudKey));
  });
}

// Keys are parsed and written back as decimal text, so entries match those made by gain() and
// stoll can read every expiry later. One bad item costs only that item, a bad expiry the whole
// batch. Counts of 0 are let through here and removed by dropInvalid().
std::map<std::string, mTimedDaojuManager::Batch> mTimedDaojuManager::readMap(const nlohmann::json& map) {
  std::map<std::string, Batch> out;
  if (map.is_null()) return out;
  if (!map.is_object()) {
    qv::log::error("mTimedDaojuManager - timed items are not a map, ignored", map);
    return out;
  }
  for (auto b = map.begin(); b != map.end(); ++b) {
    std::optional<long long> expiry = services::wholeNumber(nlohmann::json(b.key()));
    if (!expiry || *expiry <= 0 || !b.value().is_object()) {
      qv::log::error("mTimedDaojuManager - unreadable batch, dropped", b.key(), b.value());
      continue;
    }
    Batch batch;
    for (auto i = b.value().begin(); i != b.value().end(); ++i) {
      std::optional<long long> itemid = services::wholeNumber(nlohmann::json(i.key()));
      std::optional<long long> count = services::wholeNumber(i.value());
      if (!itemid || *itemid < kFirstDaoju || *itemid > kLastDaoju || !count || *count < 0) {
        qv::log::error("mTimedDaojuManager - unreadable timed item, dropped", b.key(), i.key(), i.value());
        continue;
      }
      batch[std::to_string(*itemid)] = *count;
    }
    out[std::to_string(*expiry)] = std::move(batch);
  }
  return out;
}

void mTimedDaojuManager::dropInvalid(std::map<std::string, Batch>& batches) {
  const double now = nowSeconds();
  for (auto b = batches.begin(); b != batches.end();) {
    // Strictly less: a batch whose expiry equals the current time is still kept.
    if (static_cast<double>(std::stoll(b->first)) < now) {
      b = batches.erase(b);
      continue;
    }
    for (auto i = b->second.begin(); i != b->second.end();) {
      i = i->second <= 0 ? b->second.erase(i) : std::next(i);
    }
    // A batch is erased once its last item is gone, so no empty batches are left behind.
    b = b->second.empty() ? batches.erase(b) : std::next(b);
  }
}

void mTimedDaojuManager::deserialize(const nlohmann::json& map) {
  if (map.is_null()) return;
  std::map<std::string, Batch> incoming = readMap(map);
  dropInvalid(incoming);
  // With nothing usable left after cleaning, there is neither a save nor an event.
  if (incoming.empty()) return;
  for (const auto& [expiry, batch] : incoming) {
    Batch& mine = batches_[expiry];
    for (const auto& [itemid, count] : batch) {
      // A new entry starts at 0, so max() takes the incoming count as it is; with 3 held and 2
      // incoming, 3 stay.
      long long& held = mine[itemid];
      held = std::max(held, count);
    }
  }
  save();
  uifunc::dispatchEvent(kvq::EVT_TIMED_DAOJU_UPDATED);
}

nlohmann::json mTimedDaojuManager::serialize() const {
  nlohmann::json map = nlohmann::json::object();
  for (const auto& [expiry, batch] : batches_) {
    nlohmann::json items = nlohmann::json::object();
    for (const auto& [itemid, count] : batch) items[itemid] = count;
    map[expiry] = std::move(items);
  }
  return map;
}

void mTimedDaojuManager::save() const { cloudKV::getInstance().set(kCloudKey, serialize()); }

void mTimedDaojuManager::gain(long long itemid, long long num) {
  if (itemid < kFirstDaoju || itemid > kLastDaoju || num <= 0) {
    qv::log::error("mTimedDaojuManager::gain - not a power-up or no copies, ignored", itemid, num);
    return;
  }
  validate();
  // Gains made within the same minute share a key and add up: 2 and then 3 copies give one batch
  // of 5.
  batches_[expiryKeyForNow()][std::to_string(itemid)] += num;
  save();
  uifunc::dispatchEvent(kvq::EVT_TIMED_DAOJU_UPDATED);
}

long long mTimedDaojuManager::count(long long itemid) const {
  const std::string key = std::to_string(itemid);
  long long n = 0;
  for (const auto& [expiry, batch] : batches_) {
    if (auto it = batch.find(key); it != batch.end()) n += it->second;
  }
  return n;
}

// Takes copies batch by batch in key order, which is time order as long as the expiry texts have
// equally many digits. With batches of 2 and 3, consuming 4 empties the first and leaves 1 in the
// second. If there are too few, all are taken and the shortfall is only logged, so callers that
// need the full amount must check count() first. A negative number counts as 0.
void mTimedDaojuManager::consume(long long itemid, long long num) {
  const std::string key = std::to_string(itemid);
  long long owed = std::max(0LL, num);
  for (auto& [expiry, batch] : batches_) {
    if (owed == 0) break;
    auto it = batch.find(key);
    if (it == batch.end() || it->second <= 0) continue;
    const long long take = std::min(owed, it->second);
    // An entry used up stays in the batch at 0 until the next cleaning, which is why the lookups
    // here and in expireDate() skip such counts.
    it->second -= take;
    owed -= take;
  }
  if (owed > 0) qv::log::debug("mTimedDaojuManager::consume not enough item to consume!", owed);
  save();
}

std::optional<qv::datetime::DateObj> mTimedDaojuManager::expireDate(long long itemid) const {
  const std::string key = std::to_string(itemid);
  std::optional<long long> earliest;
  for (const auto& [expiry, batch] : batches_) {
    auto it = batch.find(key);
    if (it == batch.end() || it->second <= 0) continue;
    const long long t = std::stoll(expiry);
    if (!earliest || t < *earliest) earliest = t;
  }
  if (!earliest) return std::nullopt;
  return qv::datetime::createDateObj(*earliest);
}

// Cleans memory only; the cloud map follows with the next save().
void mTimedDaojuManager::validate() { dropInvalid(batches_); }

void mTimedDaojuManager::forceValidate() {
  validate();
  // Sent even if nothing was dropped, so listeners refresh in any case.
  uifunc::dispatchEvent(kvq::EVT_TIMED_DAOJU_UPDATED);
}
