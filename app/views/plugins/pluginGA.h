#pragma once
// Turns what happens in a game scene into reports of the secondary analytics
// channel (ga): the level's kind and name are taken from the host when bound.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/components/Component.h"

class AnalyticsHost;

class pluginGA : public Component {
 public:
  static constexpr const char* kName = "pluginGA";
  pluginGA();

  void gaOnEnter();
  void gaOnExit();
  void gaOnGameOver(long long score);
  void gaOnUnlockGodness();
  void gaOnUnlockGuanka();
  void gaOnUseDaoju(long long itemId);
  void gaOnClick(const std::string& click);
  void gaOnReplay();
  void gaOnUnlockCharIllustrated(int index);

  // Whether the player counts as newly installed (the player model answers;
  // false until it is set).
  static std::function<bool()>& isNewlyInstalled();

  // State taken from the host.
  int gamemode = -1;
  std::string gameType;
  std::optional<std::string> levelKind;  // absent for an unknown game type
  std::string levelName;
  double beginTS = 0;

 protected:
  std::vector<std::string> _exportedMethods() override;
  void onBind_() override;

 private:
  bool newlyInstalled() const;
  const std::string& kind() const;
};
