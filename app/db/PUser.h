#pragma once

// A local player (table PUser). The current player's row has isCur = 1.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/libs/persistent/Persistent.h"

class PItem;
class PGuanka;
class PItemOperQueue;

class PUser : public persistent::Persistent<PUser> {
 public:
  static constexpr const char* kClassName = "PUser";
  static std::span<const persistent::Attr<PUser>> attributes();

  std::optional<std::int64_t> id;
  std::optional<std::string> name;
  std::optional<std::int64_t> isCur = 0;
  std::optional<std::string> username;
  std::optional<std::string> password;
  std::optional<std::int64_t> uid = 0;
  std::optional<std::string> ktuser;
  std::optional<std::string> usertype;
  std::optional<std::int64_t> archiveTS = 0;
  std::optional<std::string> checkinHistory;
  std::optional<std::string> kvstore;

  // Owned rows: every row whose puser_id is this player's key.
  std::vector<PItem> pitems() const;
  std::vector<PGuanka> pguankas() const;
  std::vector<PItemOperQueue> pitemoperqueues() const;
  // Attaches the objects to this player; they are saved, with this player's
  // key as their owner, right after this player is saved.
  void setPitems(std::vector<PItem> items);
  void setPguankas(std::vector<PGuanka> guankas);
  void setPitemoperqueues(std::vector<PItemOperQueue> ops);
};

namespace PUserInit {
// Declares the class on the connection "sqlite3" to the file and runs the
// table's schema steps (failures ignored). False when the file cannot be opened.
bool init(const std::string& path);
}  // namespace PUserInit
