#pragma once
// The settings store: switches, counters, flags and small records any part of
// the game reads and writes by key. Reads use the memory layer (a map lookup);
// every ordinary write goes at once to memory and to the permanent layer (the
// settings table of the database). Keys written with setMem stay in memory for
// the run only.
//
// Values are nlohmann::json: texts, numbers, truth values, records, lists (a
// point is the record {"x", "y"}). A JSON null stands for "no value".

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "app/utilities/qvLog.h"

// The permanent layer: the settings table store implements it.
class PermKVLayer {
 public:
  virtual ~PermKVLayer() = default;
  // Stores one pair; false when the write failed (the failure is the layer's
  // to log).
  virtual bool set(const std::string& key, const nlohmann::json& value) = 0;
  // Deletes the key's row when there is one.
  virtual void remove(const std::string& key) = 0;
  // Every stored pair, decoded by its kind.
  virtual std::map<std::string, nlohmann::json> allKVs() = 0;
};

// The memory layer. The game uses the one process-wide map, MemKV::shared();
// tests may make their own.
class MemKV {
 public:
  static MemKV& shared();

  // A null value removes the key.
  void set(const std::string& key, nlohmann::json value);
  nlohmann::json get(std::string_view key, const nlohmann::json& fallback = nullptr) const;
  // The stored value or nullptr: the read without a copy.
  const nlohmann::json* find(std::string_view key) const;
  void remove(std::string_view key);
  void clear() { map_.clear(); }
  std::size_t size() const { return map_.size(); }
  // The whole map as one JSON record (for debugPrint and tests).
  nlohmann::json toJson() const;
  void debugPrint() const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, nlohmann::json, Hash, std::equal_to<>> map_;
};

class GlobalSwitch {
 public:
  // The memory layer's value for the key, else the fallback. Throws
  // qv::AssertionError "Set memKV first!" when no memory layer is set.
  static nlohmann::json get(std::string_view key, const nlohmann::json& fallback = nullptr);
  // Typed read: the stored value as T, else the fallback; a stored value that
  // does not decode as T is logged and gives the fallback.
  template <class T>
  static T get(std::string_view key, const T& fallback);
  // Typed read with no fallback copy: true/false for a stored truth value.
  static bool getBool(std::string_view key, bool fallback);

  // Writes the pair to memory and then to the permanent layer. A null value
  // removes the key from both. A value with no JSON text (a number that is
  // not finite, a text that is not UTF-8) is refused with a logged error and
  // changes nothing; so is an empty key or a key that is not UTF-8. Gives
  // false when refused or when the permanent layer refused the write: the
  // value then stays in memory, the player is told once, and every later
  // write tries the key again until it is stored.
  static bool set(const std::string& key, const nlohmann::json& value);
  // Removes the key from memory and from the permanent layer.
  static bool set(const std::string& key) { return set(key, nullptr); }
  // get(key, base) + delta written back with set; gives the new value.
  static nlohmann::json accum(const std::string& key, double delta, double base = 0);

  // Memory only: a value sets, null removes; the database is not touched.
  static void setMem(const std::string& key, const nlohmann::json& value);
  static void setMem(const std::string& key) { setMem(key, nullptr); }
  // The same read as get, without the layer check.
  static nlohmann::json getMem(std::string_view key, const nlohmann::json& fallback = nullptr);

  static void setMemKV(MemKV* layer);
  static void setPermKV(PermKVLayer* layer);
  static MemKV* memKV();
  static PermKVLayer* permKV();

  // Copies every pair of the permanent layer into memory.
  static void loadFromDb();
  // Empties memory; the database keeps its pairs.
  static void clearMem();
  static void debugPrint();

  // True when the value can be written as JSON text exactly.
  static bool hasJsonForm(const nlohmann::json& value);

 private:
  static MemKV& checkedMem();
};

template <class T>
T GlobalSwitch::get(std::string_view key, const T& fallback) {
  const nlohmann::json* stored = checkedMem().find(key);
  if (!stored || stored->is_null()) return fallback;
  try {
    if constexpr (std::is_same_v<T, bool>) {
      if (!stored->is_boolean()) throw nlohmann::json::type_error::create(302, "not a truth value", stored);
    } else if constexpr (std::is_arithmetic_v<T>) {
      if (!stored->is_number()) throw nlohmann::json::type_error::create(302, "not a number", stored);
    }
    return stored->get<T>();
  } catch (const nlohmann::json::exception& e) {
    qv::log::error("GlobalSwitch - stored value does not decode", std::string(key), stored->dump(), e.what());
    return fallback;
  }
}
