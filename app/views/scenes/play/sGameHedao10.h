#pragma once
// The play screen of mode 11, the tap-group mode, in a normal game, and the
// base of its weekly scenes. A first tap highlights the group of equal tiles
// around a tile, a second tap inside it merges the group on that cell, the
// tiles above fall and new ones drop in. The scene has no board animator:
// every model event goes through the event batcher (TapBoard), and each
// handler reports when its part of the show is over, so one step is played
// batch after batch: highlight, merge, fall, bookkeeping, "IDLE".
//
// Input: a tap sets `pause` and goes to the model; the "IDLE" of the step
// (or the end of a group's highlight) clears it. Taps while `pause` is set,
// while taps are off, between two cell buttons or off the board are dropped.

#include <map>
#include <memory>
#include <string>

#include "app/views/plugins/pluginHedao10Tip.h"
#include "app/views/scenes/play/DaojuDelegateOnModel.h"
#include "app/views/scenes/play/GameBaseScene.h"
#include "app/views/scenes/play/TapBoard.h"
#include "app/views/scenes/play/tapGroupShow.h"

class mGameHedao10;

class sGameHedao10;
extern template class DaojuDelegateOnModel<sGameHedao10>;

class sGameHedao10 : public GameBaseScene, public DaojuDelegateOnModel<sGameHedao10>, public Hedao10TipHost {
 public:
  sGameHedao10();
  ~sGameHedao10() override;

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
  void attemptToUseDaoju() override;
  void onDaojuReallyUsed(long long itemId) override;

  // One cell's button (or a scripted tap).
  void onCellTouched(CellPoint cell);
  // --- Hedao10TipHost -------------------------------------------------------------
  void showNextMoveTip() override;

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
  bool anyValidOperation = false;
  std::shared_ptr<mGameHedao10> game;
  TapBoard& board() { return board_; }
  // Tile keys that came onto the board since the last collection check.
  std::map<int, TilePtr> merges;

  static constexpr const char* kHighlightImage = "lotus";

 protected:
  // Height factor of the cell buttons and the row band.
  virtual double cellButtonHeight() const { return 1.75; }
  virtual double rowBand() const { return 30; }
  void buildBoard();
  void registerHandlers();
  void playVoice(const mTile& tile);
  pluginHedao10Tip* tip() const;

  // The handlers, one per event.
  void onNewTile(const TapEvent& e);
  void onGameOverEvent(const TapEvent& e);

  TapBoard board_;
  tapGroupShow show_;
  std::shared_ptr<GameSceneLinks::CharIllustrated> illustrated_;
  bool started_ = false;
};
