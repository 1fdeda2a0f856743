#pragma once
// Turns what happens on a screen into Umeng reports. Bound to a host with a
// level record it knows the level's names, reports the play state once, and
// keeps two counters for the god-unlock statistics in the settings store
// (failures and power-up uses, per game mode, while the god is still locked
// and the game is not the cold palace).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/components/Component.h"

class GuankaiosConf;
class mGuanka;
class AnalyticsHost;

class pluginUM : public Component {
 public:
  static constexpr const char* kName = "pluginUM";
  static constexpr const char* kFunnelKey = "pluginUM::umMarkFirstTimeEnterGame";
  pluginUM();

  // The first-time funnel; these two use no plug-in state and are called on
  // the class by screens that do not bind it.
  static void umOnFirstTimeEnterGame(const std::string& step);
  static void enableOnEnterGameStat(bool flag);

  void umOnGodnessUnlocked(int gamemode, long long score);
  void umOnNewGame();
  void umOnReplay();
  void umOnGameOver();
  void umOnDaojuReallyUsed(long long itemId);
  void umRecordPageClicks(const std::string& page);
  void umOnUnlockCharIllustrated(int index);
  void umOnCheckin(const std::string& which);
  void umOnBuyYifu(const std::string& which);
  void umOnChangeYifu(const std::string& which);

  // State taken from a host with a level record.
  std::shared_ptr<mGuanka> guanka;
  std::shared_ptr<const GuankaiosConf> conf;
  int gamemode = -1;
  std::string failuresKey;    // "kFailuresToUnlockGodness_%d"
  std::string daojuUsageKey;  // "kDaojuUsageToUnlockGodness_%d"
  bool counting = false;
  std::string longLevelName;   // ename "_" readable game type
  std::string shortLevelName;  // ename

 protected:
  std::vector<std::string> _exportedMethods() override;
  void onBind_() override;

 private:
  AnalyticsHost* host_ = nullptr;
};
