#pragma once
// The game-over dialog of weekly-skill games: a short message, the red
// button "重新开始" (the replay callback) and the blue button "我要自救",
// which closes the dialog so the player can still use the item carried into
// the game (the dismiss callback, then the dialog goes). No items and no gold
// counter. Built when it enters the scene; once it is closing, no tap does
// anything more.

#include <functional>
#include <string>

#include "app/QVView.h"
#include "app/model/boards/mTile.h"

class DaojuiosConf;

class uiGameOverNormal : public QVView {
 public:
  uiGameOverNormal(TilePtr maxTile, std::string gameType)
      : maxTile_(std::move(maxTile)), gameType_(std::move(gameType)) {}

  void setOnReplayCallback(std::function<void()> fn) { onReplay_ = std::move(fn); }
  void setOnUseDaojuCallback(std::function<void(const DaojuiosConf&)> fn) { onUse_ = std::move(fn); }
  void setOnDismissCallback(std::function<void()> fn) { onDismiss_ = std::move(fn); }
  void show() {}
  // The dismiss callback (when set), then the dialog goes.
  void onQuit();
  void onReplayTapped();

  engine::Node* panel() const { return panel_; }
  const TilePtr& maxTile() const { return maxTile_; }
  bool isClosing() const { return closing_; }

 protected:
  void afterCreate() override;
  void setupUiOnEnterDidFinish() override;
  void onExit() override;

 private:
  TilePtr maxTile_;
  std::string gameType_;
  std::function<void()> onReplay_;
  std::function<void(const DaojuiosConf&)> onUse_;
  std::function<void()> onDismiss_;
  engine::Node* panel_ = nullptr;
  bool closing_ = false;
};
