#pragma once
// The player's and the build's settings, each under a fixed key of the
// settings store (so each persists in the database). Used through the class.

#include <optional>
#include <string>

class mPlayerSettings {
 public:
  static void enableForum(bool on);  // "kForumEnabled", default true
  static bool isForumEnabled();
  static void enableOldEnding(bool on);  // "kOldEndingEnabled", default true
  static bool isOldEndingEnabled();
  static void enableAchievement(bool on);  // "kAchievementEnabled", default true
  static bool isAchievementEnabled();
  // Stored as the record {"scene": name} under "kMainSceneWhich".
  static void setMainScene(const std::string& name);
  static std::string getMainSceneWhich();           // "sMainEasy" when unset
  static void showRankInGame(bool on);              // "kShowRankInGame"
  static std::optional<bool> isRankShowedInGame();  // absent (off) when unset
  static void showNamecardInGame(bool on);          // "kShowNamecardInGame"
  static std::optional<bool> isNamecardShowedInGame();
  static void enableShowNamecardInGame(bool on);  // "kEnableShowCardnameInGame", default true
  static bool isShowNamecardEnabledInGame();
};
