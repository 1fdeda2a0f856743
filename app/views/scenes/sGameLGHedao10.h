#pragma once
// The cold-palace game of mode 11, the tap-group mode, on the frame: the
// model mGameLGHedao10 counts the merges as the moves, and its best is the
// fewest moves of a finished game (9999 while there is none). Every entry
// deals a new board; no saved game, no items, no collection, no tip, no
// unlock tests. The board and its animations are the tap-group scene's
// (TapBoard, tapGroupShow); the game ends in the cold-palace panel.
//
// Input: a tap sets `pause` and goes to the model; the step's "IDLE" (or the
// end of a group's highlight) clears it. Taps while `pause` is set or while
// taps are off are dropped.

#include <memory>
#include <string>

#include "app/views/scenes/GameBaseScene.h"
#include "app/views/scenes/TapBoard.h"
#include "app/views/scenes/tapGroupShow.h"

class mGameLGHedao10;

class sGameLGHedao10 : public GameBaseScene {
 public:
  static constexpr const char* kHighlightImage = "lenggong/lenggong_yuyinger_diwen";

  sGameLGHedao10();
  ~sGameLGHedao10() override;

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

  // One cell's button (or a scripted tap).
  void onCellTouched(CellPoint cell);

  int rows = 5;
  int cols = 5;
  double scale = 0.8;
  bool pause = false;
  bool _touchEnabled = false;
  std::shared_ptr<mGameLGHedao10> game;
  TapBoard& board() { return board_; }

 private:
  void buildBoard();
  void registerHandlers();
  void onGameOverEvent(const TapEvent& e);

  TapBoard board_;
  tapGroupShow show_;
  bool started_ = false;
};
