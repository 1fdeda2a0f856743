#pragma once

// An item operation recorded for the cloud archive (table PItemOperQueue):
// op "acq" adds num, "syn" sets the count to num.

#include <optional>
#include <span>
#include <string>

#include "app/libs/persistent/Persistent.h"

class PUser;

class PItemOperQueue : public persistent::Persistent<PItemOperQueue> {
 public:
  static constexpr const char* kClassName = "PItemOperQueue";
  static std::span<const persistent::Attr<PItemOperQueue>> attributes();

  std::optional<std::int64_t> id;
  std::optional<std::int64_t> itemid;
  std::optional<std::int64_t> num;
  std::optional<std::string> state;
  std::optional<std::string> op;
  std::optional<std::int64_t> puser_id;

  std::optional<PUser> puser() const;
  void setPuser(const PUser& owner);
};

namespace PItemOperQueueInit {
bool init(const std::string& path);
}  // namespace PItemOperQueueInit
