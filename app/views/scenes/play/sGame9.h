#pragma once
// The prince's scene (mode 9) on the swipe scene: its own board geometry and
// heads-up (gold won and the best), no items and no game-over orchestration.
// Every merge whose result scores pays that score in gold at once; the
// game's score is the gold won. One coin cell spins every 5 s. Game over
// opens the prince's panel. A game left after its end is replaced by a new
// one before it is saved and reported, so the next visit neither shows the
// panel again nor counts the game's gold a second time.

#include "app/utilities/scheduler.h"
#include "app/views/scenes/play/sGame.h"

class sGame9 : public sGame {
 public:
  static constexpr float kSpinInterval = 5.f;

  void onEnterTransitionDidFinish() override;
  void onExit() override;
  std::shared_ptr<QVView> createDaojuHM() override { return nullptr; }
  std::shared_ptr<QVView> createDaojuHDH() override { return nullptr; }
  std::shared_ptr<QVView> createDaojuJH() override { return nullptr; }
  bool _getGameConfigDaojuAllowed() override { return false; }
  void setCurScore(long long n) override;
  void setBestScore(long long n) override { _setBestScore(n); }
  void onMerge(const TilePtr& merged, const TilePtr& target, const TilePtr& moving) override;
  void onGameOver(const TilePtr& tile) override;
  void _onReplay(const std::string& reason) override;

  // The cell-image sprites, one per cell (not kept alive here).
  std::vector<std::weak_ptr<engine::Node>> cellimages;
  bool isGameOver() const { return over_; }

 protected:
  gameSceneRules::BoardGeometry boardGeometry() const override;
  void bindGameOverRoad() override {}
  void setupHud() override { setupUIAroundHuangzi(); }

 private:
  void spinOneCell();
  scheduler::Handle spinTimer_ = 0;
  bool over_ = false;
};
