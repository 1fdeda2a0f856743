#pragma once
// The frame both cold-palace tap scenes (sGameLGHedao10, sGameLGHuanghou)
// stand on: the game type and its hooks (no items, no report before the
// leaderboard), the level's analytics on creation, the entry in the order
// the two share (rule table, sheets, board, model, handlers, heads-up,
// first batch, music), the game over into the cold-palace panel, the replay
// through the restart confirmation, the way back and the exit that keeps
// nothing. Each scene gives its board, its model and its handlers.
//
// Input: a tap sets `pause` and goes to the model; the scene's handlers
// clear it. The finished board stays closed until a replay.

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "app/views/scenes/play/GameBaseScene.h"
#include "app/views/scenes/play/TapBoard.h"

class mBoardModel;

class coldPalaceTapScene : public GameBaseScene {
 public:
  void afterCreate() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;

  // --- hooks of the frame -------------------------------------------------------
  std::string getGameType() const override;
  void _enableTouchOrSwipeEvents(bool on) override { _touchEnabled = on; }
  bool _canReportScoreBeforeEnterRank() override { return false; }
  bool _getGameConfigDaojuAllowed() override { return false; }
  void onReplay(const std::string& reason = "") override;
  // The new board after a confirmed replay.
  virtual void _onReplay() = 0;
  void onBack() override;

  // One cell's button (or a scripted tap): through the gate to the model.
  void onCellTouched(CellPoint cell);

  int rows = 5;
  int cols = 5;
  double scale = 0.8;
  bool pause = false;
  bool _touchEnabled = false;
  TapBoard& board() { return board_; }

 protected:
  // The board widget with its cell buttons and what stands on the cells.
  virtual void buildBoard() = 0;
  // The batcher's handlers, and the model listened to.
  virtual void registerHandlers() = 0;
  // The model's first batch.
  virtual void beginGame() = 0;
  virtual void tapModel(CellPoint cell) = 0;
  // Reports the best (the fewest moves, this game's among them).
  virtual void saveBest() = 0;

  // The board widget: rows x cols boxes with the cold palace's bands,
  // centred 20 points below the middle of the scene; `buttonHeight` cell
  // heights per cell button.
  void createGrid(double buttonHeight);
  // A handler that does fn and reports the event done at once.
  void reportNow(const char* name, std::function<void(coldPalaceTapScene&, const TileEvent&)> fn);
  void onGameOverEvent(const TapEvent& e);
  // The handlers both scenes register alike ("delete", "score", "bestscore",
  // "onBatchDone", "gameover"), then the batcher subscribed to the model's
  // events (TapBoard::listenTo).
  void registerSharedHandlers(mBoardModel& model, std::span<const char* const> events);

  TapBoard board_;
  bool started_ = false;
};
