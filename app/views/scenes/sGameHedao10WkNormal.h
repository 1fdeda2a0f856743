#pragma once
// The tap-group scene of mode 11 in weekly-normal games: the weekly
// persistence, the weekly music, and the score report before the
// leaderboard only while this week's game is valid.

#include "app/views/scenes/sGameHedao10.h"

class sGameHedao10WkNormal : public sGameHedao10 {
 public:
  std::string getGameType() const override;
  bool __canReportScoreBeforeEnterRank() override;
  void createMGame() override;
};
