#pragma once
// The swipe scene of mode 5, on the one-cell-step model mGameThrees. Tiles of
// keys 11 and 12 carry a heart bubble (tag 513) instead of a name card.

#include "app/views/scenes/play/sGame.h"

class sGame5 : public sGame {
 public:
  static constexpr int kHeartTag = 513;
  static constexpr const char* kHeartImage = "qipao_heart";
  static bool hasHeart(int key) { return key == 11 || key == 12; }

  void createMGame() override;
  std::shared_ptr<engine::Sprite> createUiTile(const TilePtr& tile) override;
  void removeTile(engine::Node* sprite) override;
};
