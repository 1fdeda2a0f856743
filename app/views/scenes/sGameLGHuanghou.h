#pragma once
// The cold-palace game of mode 7, the empress's lattice, on the frame: the
// model mGameLGHuanghou counts the taps that changed the board as the moves,
// and its best is the fewest moves of a finished game (9999 while there is
// none). Every entry deals a new board; no saved game, no items, no god
// killer, no collection, no max-tile marker, no floaters. The lattice's
// animations are the tap-converge scene's (TapBoard, tapConvergeShow) with
// the cold palace's shorter, uneased slides; the game ends in the
// cold-palace panel.
//
// Input: a tap sets `pause` and goes to the model; the step's "stepDone"
// clears it. After a game over the lattice stays closed until a replay.

#include <memory>
#include <string>

#include "app/views/scenes/GameBaseScene.h"
#include "app/views/scenes/TapBoard.h"
#include "app/views/scenes/tapConvergeShow.h"

class mGameLGHuanghou;

class sGameLGHuanghou : public GameBaseScene {
 public:
  sGameLGHuanghou();
  ~sGameLGHuanghou() override;

  void afterCreate() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;

  // --- hooks of the frame -------------------------------------------------------
  std::string getGameType() const override;
  void createMGame() override;
  void __enableTouchOrSwipeEvents(bool on) override { _touchEnabled = on; }
  bool __canReportScoreBeforeEnterRank() override { return false; }
  bool __getGameConfigDaojuAllowed() override { return false; }
  void onReplay(const std::string& reason = "") override;
  void _onReplay();
  void onBack() override;

  // One point's button (or a scripted tap).
  void onCellTouched(CellPoint point);
  // The point under a position in world space (0, 0 off the lattice).
  CellPoint tilerc(engine::Vec2 worldPoint) const;

  int rows = 5;
  int cols = 5;
  double scale = 0.8;
  bool pause = false;
  bool _touchEnabled = false;
  bool inplay = false;
  std::shared_ptr<mGameLGHuanghou> game;
  TapBoard& board() { return board_; }

 private:
  void buildLattice();
  void registerHandlers();
  void onGameOverEvent(const TapEvent& e);

  TapBoard board_;
  tapConvergeShow show_;
  bool started_ = false;
};
