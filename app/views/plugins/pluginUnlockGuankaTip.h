#pragma once
// The next-level label of a game scene: "解锁" + the next character's name +
// "还需" + the points still needed + "分", written into the rich-text line of
// the score panel. The target is the level nextUnlockByScoreGuanka names for
// the game's level row (none in the tutorial); with the empress's level as
// the target the line stays empty. The text is written on score changes
// only: it stays as it was when a change reaches or passes the target.
//
// The frame binds it onto every game scene when the scene is made
// (unlockSceneLinks), with the scene's mode and level row.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/components/Component.h"
#include "app/model/rules/jxUtils.h"
#include "engine/ui/RichText.h"

class pluginUnlockGuankaTip : public Component {
 public:
  static constexpr const char* kName = "pluginUnlockGuankaTip";

  pluginUnlockGuankaTip(int gamemode = -1, jxUtils::GuankaConf conf = nullptr);

  jxUtils::GuankaConf hasNextGuanka() const;
  void setUnlockGuankaTipLabel(std::shared_ptr<engine::ui::RichText> label);
  void refreshUnlockGuankaTipOnScoreUpdate(long long score);
  void refreshUnlockGuankaTipOnNewGuankaUnlock();

  const std::optional<std::string>& fmt() const { return fmt_; }
  long long score2unlock() const { return score2unlock_; }

 protected:
  std::vector<std::string> _exportedMethods() override {
    return {"hasNextGuanka", "setUnlockGuankaTipLabel", "refreshUnlockGuankaTipOnScoreUpdate",
            "refreshUnlockGuankaTipOnNewGuankaUnlock"};
  }

 private:
  void recompute();

  int gamemode_;
  jxUtils::GuankaConf conf_;
  std::weak_ptr<engine::ui::RichText> lbl_;
  std::optional<std::string> fmt_;
  long long score2unlock_ = 0;
};
