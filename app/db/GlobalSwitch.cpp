/*
 * Keeps settings in a memory map backed by an optional permanent layer. A write is checked first,
 * then goes to memory, then to the permanent layer; reads stop at memory. A key whose permanent
 * write failed joins a waiting set, which later writes go through again. At start-up the memory
 * layer must be set before loadFromDb or any checked read or write, and the permanent layer before
 * loadFromDb if its pairs are to be loaded. The layers and the waiting set are shared by all
 * callers without a lock.
 */
#include "app/db/GlobalSwitch.h"

#include <cmath>
#include <iterator>
#include <set>

#include "app/db/PKVStore.h"
#include "app/db/WriteFailureNotice.h"

#include "app/utilities/AssertionError.h"
#include "app/utilities/qvUtils.h"

namespace {

// Neither layer is owned: the setters store just the address, so a layer must outlive its use here
// or be replaced by nullptr first.
MemKV* gMem = nullptr;
PermKVLayer* gPerm = nullptr;

// Keys whose permanent write failed: memory holds their value, and the next
// write through the store tries them again.
std::set<std::string>& unsaved() {
  static std::set<std::string> keys;
  return keys;
}

// Writes the failed keys again; those that now go through are done.
void retryUnsaved() {
  // Callers make sure gPerm is set. The value comes from memory as it is now, not as it was when
  // the write failed; a key memory no longer holds has its row removed instead. erase returns the
  // next iterator, so the loop goes on safely after dropping a key.
  for (auto it = unsaved().begin(); it != unsaved().end();) {
    const nlohmann::json* v = gMem ? gMem->find(*it) : nullptr;
    bool ok = true;
    if (v == nullptr || v->is_null()) {
      gPerm->remove(*it);
    } else {
      ok = gPerm->set(*it, *v);
    }
    it = ok ? unsaved().erase(it) : std::next(it);
  }
}

}  // namespace

MemKV& MemKV::shared() {
  static MemKV layer;
  return layer;
}

void MemKV::set(const std::string& key, nlohmann::json value) {
  // Because null removes, the map never holds a null, and a null result from a read can only come
  // from the fallback.
  if (value.is_null()) {
    remove(key);
  } else {
    map_.insert_or_assign(key, std::move(value));
  }
}

nlohmann::json MemKV::get(std::string_view key, const nlohmann::json& fallback) const {
  const nlohmann::json* v = find(key);
  return v ? *v : fallback;
}

// The pointer stays good while other keys are added, but not after this key is removed or the map
// is cleared.
const nlohmann::json* MemKV::find(std::string_view key) const {
  auto found = map_.find(key);
  return found == map_.end() ? nullptr : &found->second;
}

void MemKV::remove(std::string_view key) {
  // Looks up first and erases by iterator, since erasing directly by string_view needs C++23.
  if (auto found = map_.find(key); found != map_.end()) map_.erase(found);
}

nlohmann::json MemKV::toJson() const {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [k, v] : map_) out[k] = v;
  return out;
}

void MemKV::debugPrint() const { qv::log::debug("MemKV", toJson()); }

MemKV& GlobalSwitch::checkedMem() {
  if (!gMem) throw qv::AssertionError("Set memKV first!");
  return *gMem;
}

nlohmann::json GlobalSwitch::get(std::string_view key, const nlohmann::json& fallback) {
  return checkedMem().get(key, fallback);
}

bool GlobalSwitch::getBool(std::string_view key, bool fallback) { return get<bool>(key, fallback); }

bool GlobalSwitch::hasJsonForm(const nlohmann::json& value) {
  switch (value.type()) {
    // dump writes NaN and infinity as null, so such a number would come back as no value.
    case nlohmann::json::value_t::number_float: return std::isfinite(value.get<double>());
    case nlohmann::json::value_t::string:
      // dump throws on text that is not valid UTF-8, which makes it the test here.
      try {
        (void)value.dump();
        return true;
      } catch (const nlohmann::json::exception&) {
        return false;
      }
    case nlohmann::json::value_t::array:
    case nlohmann::json::value_t::object:
      for (const auto& [k, v] : value.items()) {
        if (!hasJsonForm(v)) return false;
        // For a list, items() gives the positions as keys, so keys are tested for records only.
        if (value.is_object() && !hasJsonForm(nlohmann::json(k))) return false;
      }
      return true;
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded: return false;
    default: return true;
  }
}

bool GlobalSwitch::set(const std::string& key, const nlohmann::json& value) {
  MemKV& mem = checkedMem();
  if (key.empty()) {
    qv::log::error("GlobalSwitch - set with an empty key");
    return false;
  }
  if (!hasJsonForm(nlohmann::json(key))) {
    // The settings table keeps keys as text: one that is not UTF-8 could not
    // be written or read back.
    qv::log::error("GlobalSwitch - key is not UTF-8 text, not stored");
    return false;
  }
  if (value.is_null()) {
    mem.remove(key);
    if (gPerm) {
      // Dropped from the waiting set first, so that the retry below handles other keys only.
      unsaved().erase(key);
      gPerm->remove(key);
      if (!unsaved().empty()) retryUnsaved();
    }
    return true;
  }
  if (!hasJsonForm(value)) {
    // Memory and the database would disagree after a restart: change neither.
    qv::log::error("GlobalSwitch - value has no JSON form, not stored", key);
    return false;
  }
  // Memory comes first: the game sees the new value even if the permanent write fails, and a retry
  // of this same key already picks up the new value.
  mem.set(key, value);
  if (!gPerm) return true;
  WriteFailureNotice::checkDisk(PKVStore::connection());
  if (!unsaved().empty()) retryUnsaved();
  if (!gPerm->set(key, value)) {
    unsaved().insert(key);
    WriteFailureNotice::failed("setting " + key);
    return false;
  }
  unsaved().erase(key);
  // Success is reported only once nothing waits: if "a" failed earlier and "b" is stored now, the
  // report is held back until "a" goes through.
  if (unsaved().empty()) WriteFailureNotice::succeeded();
  return true;
}

nlohmann::json GlobalSwitch::accum(const std::string& key, double delta, double base) {
  nlohmann::json next = qv::utils::accumulated(get(key, base), delta, base, "GlobalSwitch", key);
  set(key, next);
  return next;
}

// The memory-only operations go straight to the memory layer: the one set
// at start-up, or the process-wide map before that.
void GlobalSwitch::setMem(const std::string& key, const nlohmann::json& value) {
  (gMem ? *gMem : MemKV::shared()).set(key, value);
}

nlohmann::json GlobalSwitch::getMem(std::string_view key, const nlohmann::json& fallback) {
  return (gMem ? *gMem : MemKV::shared()).get(key, fallback);
}

void GlobalSwitch::setMemKV(MemKV* layer) {
  gMem = layer;
  qv::log::infof("GlobalSwitch - setMemKV %s", layer ? "OK" : "INVALID");
}

void GlobalSwitch::setPermKV(PermKVLayer* layer) {
  gPerm = layer;
  // Waiting keys belong to the previous layer; kept, they would be written into the new one.
  unsaved().clear();
  qv::log::infof("GlobalSwitch - setPermKV %s", layer ? "OK" : "INVALID");
}

MemKV* GlobalSwitch::memKV() { return gMem; }
PermKVLayer* GlobalSwitch::permKV() { return gPerm; }

void GlobalSwitch::loadFromDb() {
  MemKV& mem = checkedMem();
  if (gPerm) {
    // Loaded pairs replace equal keys in memory; other keys already there stay.
    for (auto& [k, v] : gPerm->allKVs()) mem.set(k, std::move(v));
  }
  qv::log::info("GlobalSwitch - loadFromDb OK");
}

void GlobalSwitch::clearMem() {
  if (gMem) gMem->clear();
}

void GlobalSwitch::debugPrint() {
  if (gMem) gMem->debugPrint();
}
