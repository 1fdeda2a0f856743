#pragma once

// One setting of the settings store's permanent copy (table PKVStore): the
// key as text, the value as JSON text and the value's type name.

#include <optional>
#include <span>
#include <string>

#include "app/libs/persistent/Persistent.h"

class PKVStore : public persistent::Persistent<PKVStore> {
 public:
  static constexpr const char* kClassName = "PKVStore";
  static std::span<const persistent::Attr<PKVStore>> attributes();

  std::optional<std::int64_t> id;
  std::optional<std::string> key;
  std::optional<std::string> value;
  std::optional<std::string> vtype;
};

namespace PKVStoreInit {
bool init(const std::string& path);
}  // namespace PKVStoreInit
