#pragma once
// The game-over dialog of weekly-skill games: a short message, the red
// button "重新开始" (the replay callback) and the blue button "我要自救",
// which closes the dialog so the player can still use the item carried into
// the game (the dismiss callback, then the dialog goes). No items and no gold
// counter. Built when it enters the scene; once it is closing, no tap does
// anything more.

#include <functional>
#include <string>

#include "app/model/boards/mTile.h"
#include "app/views/layers/uiGameOverDialog.h"

class uiGameOverNormal : public uiGameOverDialog {
 public:
  uiGameOverNormal(TilePtr maxTile, std::string gameType)
      : maxTile_(std::move(maxTile)), gameType_(std::move(gameType)) {}

  void setOnDismissCallback(std::function<void()> fn) { onDismiss_ = std::move(fn); }
  // The dismiss callback (when set), then the dialog goes.
  void onQuit();

  const TilePtr& maxTile() const { return maxTile_; }

 protected:
  void setupUiOnEnterDidFinish() override;

 private:
  TilePtr maxTile_;
  std::string gameType_;
  std::function<void()> onDismiss_;
};
