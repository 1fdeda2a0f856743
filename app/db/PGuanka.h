#pragma once

// A player's record of one level (table PGuanka).

#include <optional>
#include <span>
#include <string>

#include "app/libs/persistent/Persistent.h"

class PUser;

class PGuanka : public persistent::Persistent<PGuanka> {
 public:
  static constexpr const char* kClassName = "PGuanka";
  static std::span<const persistent::Attr<PGuanka>> attributes();
  // A cold-palace best of this many moves means no finished game yet; a
  // column left NULL reads as it too.
  static constexpr std::int64_t kNoColdPalaceResult = 9999;

  std::optional<std::int64_t> id;
  std::optional<std::int64_t> itemid;
  std::optional<std::int64_t> unlocked;
  std::optional<std::int64_t> godUnlocked;
  std::optional<std::int64_t> hisBestScoreNm;
  std::optional<std::int64_t> hisBestScoreLg = kNoColdPalaceResult;
  std::optional<std::int64_t> wkyBestScoreNm;
  std::optional<std::int64_t> wkyBestScoreLg = kNoColdPalaceResult;
  std::optional<std::string> savedNm;
  std::optional<std::int64_t> gamemode;
  std::optional<std::string> ktuser;
  std::optional<std::string> savedWkSkill;
  std::optional<std::string> daojusWkSkill;
  std::optional<std::string> savedWkNormal;
  std::optional<std::int64_t> wkyBestScoreSk;
  // Declared without a column: nothing sets it.
  std::optional<std::int64_t> score;
  std::optional<std::int64_t> puser_id;

  std::optional<PUser> puser() const;
  void setPuser(const PUser& owner);
};

namespace PGuankaInit {
bool init(const std::string& path);
}  // namespace PGuankaInit
