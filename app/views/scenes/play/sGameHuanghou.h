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

#include "app/views/scenes/play/DaojuDelegateOnModel.h"
#include "app/views/scenes/play/GameBaseScene.h"
#include "app/views/scenes/play/TapBoard.h"
#include "app/views/scenes/play/tapConvergeShow.h"

class mGame3;

class sGameHuanghou;
extern template class DaojuDelegateOnModel<sGameHuanghou>;

class sGameHuanghou : public GameBaseScene, public DaojuDelegateOnModel<sGameHuanghou> {
 public:
  sGameHuanghou();
  ~sGameHuanghou() override;

  void onEnterTransitionDidFinish() override;
  void onExit() override;

  // --- hooks of the frame -------------------------------------------------------
  std::string getGameType() const override;
  void createMGame() override;
  std::shared_ptr<QVView> createDaojuHM() override;
  std::shared_ptr<QVView> createDaojuHDH() override;
  std::shared_ptr<QVView> createDaojuJH() override;
  void _enableTouchOrSwipeEvents(bool on) override { _touchEnabled = on; }
  bool _canReportScoreBeforeEnterRank() override { return true; }
  void reportScoreForRank() override;
  void onReplay(const std::string& reason = "") override;
  virtual void _onReplay();
  void onBack() override;
  void onDaojuReallyUsed(long long itemId) override;

  // One point's button (or a scripted tap).
  void onCellTouched(CellPoint point);

  // --- item button delegate --------------------------------------------------------
  void traverse(const TraverseFn& fn) override;
  engine::Sprite* getTileAt(CellPoint cell) const override { return board_.at(cell); }
  void resetTileAt(int x, int y) override;
  uiGrid* getUiGrid() const override { return uigrid.get(); }
  int gamemode() const override { return gamemode_; }
  bool hasOnDaojuRunOut() const override { return true; }
  void onDaojuRunOut(int itemId) override { GameBaseScene::onDaojuRunOut(itemId); }

  // --- fields -------------------------------------------------------------------
  int rows = 5;
  int cols = 5;
  double scale = 0.8;
  bool pause = false;
  bool _touchEnabled = false;
  bool inplay = false;
  bool anyValidOperation = false;
  bool isNewGame = false;
  std::shared_ptr<mGame3> game;
  TapBoard& board() { return board_; }

 protected:
  void buildLattice();
  void registerHandlers();
  void onMerged(const TileEvent& merge, engine::Sprite* made, float delay);
  void onGameOverEvent(const TapEvent& e);

  TapBoard board_;
  tapConvergeShow show_;
  std::shared_ptr<GameSceneLinks::CharIllustrated> illustrated_;
  bool started_ = false;
};
