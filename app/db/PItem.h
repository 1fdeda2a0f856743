#pragma once

// One kind of item (item id and state) owned by a player (table PItem).

#include <optional>
#include <span>
#include <string>

#include "app/libs/persistent/Persistent.h"

class PUser;

class PItem : public persistent::Persistent<PItem> {
 public:
  static constexpr const char* kClassName = "PItem";
  static std::span<const persistent::Attr<PItem>> attributes();

  std::optional<std::int64_t> id;
  std::optional<std::int64_t> itemid;
  std::optional<std::int64_t> num;
  std::optional<std::string> state;
  std::optional<std::int64_t> puser_id;

  // The owning player (first row with the key puser_id), or nullopt.
  std::optional<PUser> puser() const;
  void setPuser(const PUser& owner);
};

namespace PItemInit {
bool init(const std::string& path);
}  // namespace PItemInit
