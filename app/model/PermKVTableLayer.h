#pragma once
// The settings table of the local database as the permanent layer of the
// settings store. Start-up hands it to GlobalSwitch::setPermKV once the
// database is open.

#include "app/model/GlobalSwitch.h"

class PermKVTableLayer : public PermKVLayer {
 public:
  static PermKVTableLayer& shared();

  bool set(const std::string& key, const nlohmann::json& value) override;
  void remove(const std::string& key) override;
  std::map<std::string, nlohmann::json> allKVs() override;
};
