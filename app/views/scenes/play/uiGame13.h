#pragma once
// Mode 13's board animator: the next spawn previewed on a lotus beside the
// board (in the middle of the room left of it, the preview sized to fit), and the obstacle's lives: a hit shows a bubble and a shake, a last
// hit a burst of particles before the model's delete takes the sprite.
// Undone hits show the lives the model gives back (the model restores them;
// the view does not add to them).

#include <memory>

#include "app/views/scenes/play/uiGame.h"

class uiGame13 : public uiGame {
 public:
  static constexpr int kPreviewTag = 1025;
  // The least distance of the preview to the screen's edge and the board.
  static constexpr float kPreviewMargin = 5;

  static std::shared_ptr<uiGame13> create() { return std::shared_ptr<uiGame13>(new uiGame13()); }
  ~uiGame13() override;

  void setGame(const std::shared_ptr<mGame>& game) override;
  // While an item's use mode runs the scene hides the lotus and its preview.
  void hideNextTileUi();
  void showNextTileUi();
  engine::Node* spLotus() const { return lotus_.lock().get(); }

 protected:
  uiGame13() = default;
  void onNewTile(const TilePtr& tile) override;

 private:
  void onNextTile(const TilePtr& tile);
  void onHit(const TilePtr& tile);
  void onHitDead(const TilePtr& tile, const std::string& direction);
  void showLives(const TilePtr& tile);

  std::weak_ptr<engine::Node> lotus_;
  // The width the preview may take on the screen: the room left of the board.
  float previewRoom_ = 0;
  std::vector<std::pair<std::string, std::string>> own_;  // name, handle
  std::weak_ptr<mGame> listened_;                         // the model that holds own_
};
