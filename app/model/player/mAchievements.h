#pragma once
// Turns play events into achievements: counters in the settings store moved
// by game-over, gold and item events on the global bus, and achievement keys
// that become true once a counter reaches a threshold. A key is announced
// (the banner pops up) the first time it becomes true, never again.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/utilities/GlobalEventBus.h"

class mAchievements {
 public:
  using Popup = std::function<void(const std::string& key)>;

  // Subscribes the handlers on the global bus (once; a second call does
  // nothing more).
  static void init();
  // Where announced keys go (the main screen's banner queue); until one is
  // set they are only logged.
  static void setPopup(Popup popup);
  static bool hasPopup();
  // Drops the subscriptions and the popup (tests).
  static void reset();

  static void onGameNmGameOver(const nlohmann::json& payload);
  static void onGameLgGameover(const nlohmann::json& payload);
  static void onHuangziCurGold(const nlohmann::json& payload);
  static void onHuangziTotalGold(const nlohmann::json& payload);
  static void onUseHM();
  static void onUseHDH(const nlohmann::json& payload);
  static void onUseJH(const nlohmann::json& payload);
  static void onChonghuaUseGold(const nlohmann::json& payload);
  static void onRankNmUpdate(const nlohmann::json& payload);
  static void onTesterAchieved();

 private:
  static void _report(const std::string& key);
  static void itemUsed(const nlohmann::json& payload, const char* perMode, const char* total, const char* logText);
  static void rankBits(const char* counter, int gamemode);
};
