#pragma once
// The cloud map: key-value pairs that travel inside the cloud archive and are
// written through to the settings store. It starts empty at every start, so an
// archive carries only the pairs set or received in the current run; reads fall
// back to GlobalSwitch.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class cloudKV {
 public:
  static cloudKV& getInstance();

  // Empties the cloud map.
  void init();
  // Puts the pair into the cloud map and through GlobalSwitch::set (memory and
  // database). A null value is a removal.
  void set(const std::string& key, const nlohmann::json& value);
  // The cloud map's value (also a stored false), else the settings store's,
  // else the fallback.
  nlohmann::json get(const std::string& key, const nlohmann::json& fallback = nullptr) const;
  // get(key, base) + delta written back with set; gives the new value.
  nlohmann::json accum(const std::string& key, double delta, double base = 0);
  // Removes the key from the cloud map and from the settings store.
  void remove(const std::string& key);
  // Empties the cloud map only.
  void clear();
  // The cloud map itself, a JSON record (the archive's field "cloudKV").
  const nlohmann::json& serialize() const { return map_; }
  // Writes every pair of a downloaded map into the cloud map and the settings
  // store, then sends "onCloudKVDeserialized" on the global bus.
  void deserialize(const nlohmann::json& map);

 private:
  cloudKV() = default;
  nlohmann::json map_ = nlohmann::json::object();
};
