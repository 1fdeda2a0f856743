/*
 * Keeps a JSON map for the archive in step with the settings store. Writes and removals go to
 * both, and reads try the map first. Incoming archives pass through the same set as local writes.
 */
#include "app/utilities/cloudKV.h"

#include "app/db/GlobalSwitch.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvUtils.h"
#include "app/utilities/qvLog.h"

cloudKV& cloudKV::getInstance() {
  static cloudKV instance;
  return instance;
}

void cloudKV::init() { map_ = nlohmann::json::object(); }

void cloudKV::set(const std::string& key, const nlohmann::json& value) {
  qv::log::debug("cloudKV.set", key, value);
  if (value.is_null()) {
    remove(key);
    return;
  }
  if (key.empty() || !GlobalSwitch::hasJsonForm(value)) {
    // Refused (and logged) by the settings store; the cloud map stays in step.
    GlobalSwitch::set(key, value);
    return;
  }
  map_[key] = value;
  GlobalSwitch::set(key, value);
}

nlohmann::json cloudKV::get(const std::string& key, const nlohmann::json& fallback) const {
  if (auto found = map_.find(key); found != map_.end()) return *found;
  return GlobalSwitch::get(key, fallback);
}

nlohmann::json cloudKV::accum(const std::string& key, double delta, double base) {
  // The base serves as the fallback when neither store has the key.
  nlohmann::json next = qv::utils::accumulated(get(key, base), delta, base, "cloudKV", key);
  set(key, next);
  return next;
}

void cloudKV::remove(const std::string& key) {
  if (qv::log::enabled(qv::log::kDebug)) qv::log::debug("cloudKV.remove " + key);
  map_.erase(key);
  GlobalSwitch::set(key);
}

void cloudKV::clear() {
  qv::log::debug("cloudKV.clear");
  // The settings store is untouched, so get still finds values there.
  map_ = nlohmann::json::object();
}

void cloudKV::deserialize(const nlohmann::json& map) {
  if (map.is_object()) {
    // Merges rather than replaces: keys missing from the incoming map keep their values, and a
    // null value removes its key.
    for (const auto& [k, v] : map.items()) set(k, v);
  } else if (!map.is_null()) {
    qv::log::error("cloudKV - deserialize of a value that is not a record", map);
  }
  // Sent even when the input was null or not a record, so listeners waiting for it still go on.
  uifunc::dispatchEvent("onCloudKVDeserialized");
}
