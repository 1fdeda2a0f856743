/*
 * Passes the settings layer's calls on to the static functions of PermKV, through one shared
 * object without state of its own.
 */
#include "app/model/PermKVTableLayer.h"

#include "app/db/PermKV.h"

PermKVTableLayer& PermKVTableLayer::shared() {
  static PermKVTableLayer layer;
  return layer;
}

bool PermKVTableLayer::set(const std::string& key, const nlohmann::json& value) { return PermKV::set(key, value); }

void PermKVTableLayer::remove(const std::string& key) { PermKV::remove(key); }

std::map<std::string, nlohmann::json> PermKVTableLayer::allKVs() {
  std::map<std::string, nlohmann::json> out;
  nlohmann::json all = PermKV::allKVs();
  // Anything but an object gives an empty map.
  if (all.is_object())
    for (auto& [k, v] : all.items()) out.emplace(k, v);
  return out;
}
