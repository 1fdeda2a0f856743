#pragma once
// The swipe scene of mode 12, a princess game of the demon tower, on the
// model mGame12: the god is unlocked when tile 1 (the top of both chains)
// becomes the highest tile, merges play only the mode's own voice, and the
// way back leads to the demon tower. The unlock shows the god's card
// (uiUnlockGodIllustrated, named kGodCardName) through the scene's dialog
// queue.

#include "app/views/scenes/play/sGame.h"

class sGame12 : public sGame {
 public:
  static constexpr const char* kBackScene = "sMoshenTower";
  static constexpr const char* kGodCardName = "uiUnlockGodIllustrated";

  std::string getGameType() const override;
  void createMGame() override;
  void _testIfUnlockGodMode() override;
  void onMerge(const TilePtr& merged, const TilePtr& target, const TilePtr& moving) override;
  void onBack() override;
};
