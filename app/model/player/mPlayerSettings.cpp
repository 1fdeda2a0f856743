/*
 * Reads and writes single settings through GlobalSwitch, with no copy held here, so each getter
 * sees what the store holds at that moment. The getters check the type of the stored value and
 * fall back to a default, or to an absent result, when it does not fit.
 */
#include "app/model/player/mPlayerSettings.h"

#include <nlohmann/json.hpp>

#include "app/db/GlobalSwitch.h"

namespace {
// Gives no value for a missing or non-boolean entry, which lets each caller pick its own default
// and keeps "never set" apart from a stored false.
std::optional<bool> readFlag(const char* key) {
  const auto v = GlobalSwitch::get(key);
  if (v.is_boolean()) return v.get<bool>();
  return std::nullopt;
}
}  // namespace

void mPlayerSettings::enableForum(bool on) { GlobalSwitch::set("kForumEnabled", on); }
bool mPlayerSettings::isForumEnabled() { return readFlag("kForumEnabled").value_or(true); }
void mPlayerSettings::enableOldEnding(bool on) { GlobalSwitch::set("kOldEndingEnabled", on); }
bool mPlayerSettings::isOldEndingEnabled() { return readFlag("kOldEndingEnabled").value_or(true); }
void mPlayerSettings::enableAchievement(bool on) { GlobalSwitch::set("kAchievementEnabled", on); }
bool mPlayerSettings::isAchievementEnabled() { return readFlag("kAchievementEnabled").value_or(true); }

void mPlayerSettings::setMainScene(const std::string& name) {
  GlobalSwitch::set("kMainSceneWhich", nlohmann::json{{"scene", name}});
}
std::string mPlayerSettings::getMainSceneWhich() {
  const auto v = GlobalSwitch::get("kMainSceneWhich");
  // The type checks come before the reads, so a record of another shape yields the default scene
  // instead of an exception.
  if (v.is_object() && v.contains("scene") && v["scene"].is_string()) return v["scene"].get<std::string>();
  return "sMainEasy";
}

void mPlayerSettings::showRankInGame(bool on) { GlobalSwitch::set("kShowRankInGame", on); }
std::optional<bool> mPlayerSettings::isRankShowedInGame() { return readFlag("kShowRankInGame"); }
void mPlayerSettings::showNamecardInGame(bool on) { GlobalSwitch::set("kShowNamecardInGame", on); }
std::optional<bool> mPlayerSettings::isNamecardShowedInGame() { return readFlag("kShowNamecardInGame"); }
// The key's spelling differs from the method name; setter and getter must share it exactly, or the
// getter would keep answering true.
void mPlayerSettings::enableShowNamecardInGame(bool on) { GlobalSwitch::set("kEnableShowCardnameInGame", on); }
bool mPlayerSettings::isShowNamecardEnabledInGame() { return readFlag("kEnableShowCardnameInGame").value_or(true); }
