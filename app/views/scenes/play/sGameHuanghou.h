#pragma once
// The play screen of mode 7, the empress, in a normal game, and the base of
// its weekly scenes. The board is a 5 x 5 lattice of points; a tap on a point
// draws the nearest tiles of its row and column towards it, merges equal ones
// there and brings a new tile. The scene has no board animator: the model's
// events go through the event batcher (TapBoard), one batch per converge
// pass, so one tap is shown pass after pass.
//
// Input: a tap sets `pause` and goes to the model; the step's "stepDone"
// clears it. Taps while `pause` is set, while taps are off or between the
// points' buttons are dropped. After a game over no "stepDone" comes: the
// lattice stays closed until a replay or an item use.

#include <memory>
#include <string>

#include "app/views/scenes/play/TapGameScene.h"
#include "app/views/scenes/play/tapConvergeShow.h"

class mGame3;

class sGameHuanghou;
extern template class DaojuDelegateOnModel<sGameHuanghou>;
extern template class TapGameScene<sGameHuanghou, mGame3>;

class sGameHuanghou : public TapGameScene<sGameHuanghou, mGame3> {
 public:
  static constexpr const char* kClassName = "sGameHuanghou";

  sGameHuanghou();
  ~sGameHuanghou() override;

  void onEnterTransitionDidFinish() override;

  // --- hooks of the frame -------------------------------------------------------
  void createMGame() override;
  void onDaojuReallyUsed(long long itemId) override;

  // One point's button (or a scripted tap).
  void onCellTouched(CellPoint point);

  // --- fields -------------------------------------------------------------------
  bool inplay = false;
  bool isNewGame = false;

 protected:
  void buildLattice();
  void registerHandlers();
  void onMerged(const TileEvent& merge, engine::Sprite* made, float delay);
  void onGameOverEvent(const TapEvent& e);
  void onReplayCleared() override { inplay = true; }
  void onLeaving() override;

  tapConvergeShow show_;
};
