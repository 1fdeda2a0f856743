#pragma once

#include <memory>
#include <string>

#include "app/model/boards/mTapConverge.h"

// The board model of mode 7 played as a cold-palace game: the score counts the
// taps that changed the board, and the best is the fewest such taps over all
// finished games (9999: none yet). The lines, convergence, later rounds,
// random tile and game-over test are those of mTapConverge; the first round
// merges the first nearest tile (in the order of the lines) that has a
// partner, merges score nothing, and nothing is saved or undone. The best is
// reported through Request::reportScoreLG by `save`, which the scene calls
// when it plays "gameover".
class mGameLGHuanghou : public mTapConverge {
 public:
  // The game type handed by the scene is not used.
  static std::shared_ptr<mGameLGHuanghou> create(std::shared_ptr<mGuanka> guanka, int rows, int cols,
                                                 std::string gameType = {});
  ~mGameLGHuanghou() override;

  void begin();
  void load();
  void reset();
  // One tap on cell pos = (row, column); off the board or on a taken cell
  // nothing but "stepDone", "onBatchDone".
  void onCellTouched(CellPoint pos);
  // Reports the best (the fewest taps) for the mode.
  void save();

 protected:
  mGameLGHuanghou(std::shared_ptr<mGuanka> guanka, int rows, int cols);
  bool chooseFirstRound(const Nearest& near, Merge& m) override;
};
