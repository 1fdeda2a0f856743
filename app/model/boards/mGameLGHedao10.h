#pragma once

#include <memory>
#include <string>

#include "app/model/boards/mTapGroup.h"

// The board model of mode 11 played as a cold-palace game: the score counts
// the merges of the game, and the best is the fewest merges of a finished
// game (9999: none yet). States, taps, flood fill, merge, gravity and refill
// and the game-over test are those of mTapGroup; there are no items, no
// hint, no undo and no saved game. The entries of its "move" payload are the
// moved or new tiles themselves with the cells they came from (a new tile
// comes from row 0 or above); `entered` marks the new ones as well.
class mGameLGHedao10 : public mTapGroup {
 public:
  // The game type handed by the scene is not used.
  static std::shared_ptr<mGameLGHedao10> create(std::shared_ptr<mGuanka> guanka, int rows, int cols,
                                                std::string gameType = {});
  ~mGameLGHedao10() override;

  void begin();
  void reset();
  // Both report the best (the fewest merges) through Request::reportScoreLG.
  void reportScore();
  void save();

 protected:
  mGameLGHedao10(std::shared_ptr<mGuanka> guanka, int rows, int cols);
  void _load();
  void enterIdle(bool noCheckGameOver) override;
  void enterMerging() override;
  void _checkIfGameOver() override;
};
