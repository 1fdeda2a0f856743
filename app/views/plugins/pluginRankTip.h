#pragma once
// The in-game label of the player's live rank. Each new best score the game
// shows is reported once through the game model; each time the service
// confirms a score report (EVT_REPORT_SCORE_SUCC, any board) the player's rank
// on this game's board is asked for and shown when it is better than the one
// shown. Modes without leaderboards (the tutorial) refuse the label.
//
// The game scene implements RankTipHost and hands it over when it binds the
// plug-in: addComponent(std::make_shared<pluginRankTip>(this)). A host that
// binds it by name must itself be a RankTipHost.

#include <memory>
#include <string>
#include <vector>

#include "app/components/Component.h"
#include "app/model/screens/mRankTip.h"
#include "app/utilities/GlobalEventBus.h"
#include "engine/ui/RichText.h"

class GuankaiosConf;

// What the plug-in needs of its game scene.
class RankTipHost {
 public:
  virtual ~RankTipHost() = default;
  virtual int rankTipGamemode() const = 0;
  // The level configuration row (its board ids), or nullptr.
  virtual std::shared_ptr<const GuankaiosConf> rankTipConf() const = 0;
  virtual std::string getGameType() const = 0;
  // The game model reports the current game's score (reportScore()).
  virtual void reportGameScore() = 0;
};

class pluginRankTip : public Component {
 public:
  static constexpr const char* kName = "pluginRankTip";
  static constexpr float kRevealSpeed = 20.f;

  explicit pluginRankTip(RankTipHost* host = nullptr);

  void setRankTipLabel(std::shared_ptr<engine::ui::RichText> label);
  void refreshRankTipLabel(long long score);

  bool supported() const { return supported_; }
  const mRankTip& state() const { return tip_; }

 protected:
  std::vector<std::string> _exportedMethods() override { return {"setRankTipLabel", "refreshRankTipLabel"}; }
  void onBind_() override;
  void onUnbind_() override;

 private:
  void refresh();
  void showRank(const nlohmann::json& answer);

  RankTipHost* givenHost_ = nullptr;
  RankTipHost* host_ = nullptr;
  int gamemode_ = 0;
  std::shared_ptr<const GuankaiosConf> conf_;
  std::string gameType_;
  mRankTip tip_;
  std::weak_ptr<engine::ui::RichText> lbl_;
  bool supported_ = false;
  uifunc::ListenerHandle listener_ = 0;
};
