#pragma once
// The swipe scene of weekly-normal games (every swipe mode with weekly games
// but 7, 10 and 11): its own cell background, and the score reaches the
// leaderboard first only while the weekly game is valid. A stored weekly
// game of an earlier week is dropped before the model begins, so the week
// starts a new game.

#include "app/views/scenes/play/sGame.h"

class sGameWkNormal : public sGame {
 public:
  std::string getGameType() const override;
  std::optional<std::string> getCellBackgroundImage(CellPoint cell) override;
  bool _canReportScoreBeforeEnterRank() override;
  void createMGame() override;
};
