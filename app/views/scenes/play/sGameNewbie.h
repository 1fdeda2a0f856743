#pragma once
// The tutorial's play screen (mode 14): the swipe scene on the board of its
// four-tile chain, steered by the tutorial control (pluginGameNewbieControl),
// with the tutorial animator (uiGame14). No score, no item bar, no menu
// button; the collection bar above the board. Merging the top tile unlocks
// mode 0 through the frame's unlock test and queues its celebration, whose
// button leads back to the main screen.
//
// Every visit starts the scripted board: binding the tutorial control drops
// the saved tutorial game before the model deals. Game over opens
// uiGameOverNewbie ("replay" runs the lesson's restart, "back2main" leaves);
// nothing is reported. Leaving saves, uploads the cloud archive when it has
// changed, and sends "OnBackToMainSceneHalfWay" while mode 0 is still locked.

#include <memory>
#include <optional>
#include <string>

#include "app/views/plugins/NewbieHost.h"
#include "app/views/scenes/play/sGame.h"

class sGameNewbie : public sGame, public NewbieHost {
 public:
  sGameNewbie();
  ~sGameNewbie() override;

  void afterCreate() override;
  void onExit() override;

  // --- hooks of the frame -------------------------------------------------------
  void createUiGame() override;
  bool _getGameConfigDaojuAllowed() override { return false; }
  bool _canReportScoreBeforeEnterRank() override { return false; }
  float boardCentreHeight() const override { return 0.4f; }
  void setupHud() override;
  void _begin() override;
  // The lesson's restart while the lesson runs, else the scene's own.
  void onReplay(const std::string& reason = "") override;

  // --- controller callbacks -------------------------------------------------------
  void setCurScore(long long n) override;
  void onMerge(const TilePtr& merged, const TilePtr& target, const TilePtr& moving) override;
  void onGameOver(const TilePtr& tile) override;

  // --- NewbieHost -----------------------------------------------------------------
  GameConf* newbieGameconf() const override { return gameconf; }
  std::shared_ptr<mGame> newbieGame() const override { return game; }
  int newbieGamemode() const override { return gamemode_; }
  void clearGameData() override;
  void newbieSwipe(const std::string& direction, std::optional<double> speed) override { onSwipe(direction, speed); }
  void newbieOwnReplay() override;
  void umOnFirstTimeEnterGame(const std::string& step) override;
  engine::Node& newbieNode() override { return *this; }
};
