/*
 * Counts the spawn requests of the base model in roundCd and lets only every fourth one through.
 */
#include "app/model/boards/mGame6.h"

std::shared_ptr<mGame6> mGame6::create(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType) {
  return make<mGame6>(std::move(guanka), rows, cols, std::move(gameType));
}

void mGame6::begin() {
  mGameThrees::begin();
  // Set after the base call, so spawns requested during it cannot shift the cycle.
  roundCd = 1;
}

void mGame6::reset(const std::optional<ResetOpts>& opts) {
  mGameThrees::reset(opts);
  roundCd = 1;
}

void mGame6::quickreset() {
  mGameThrees::quickreset();
  roundCd = 1;
}

void mGame6::_addRandomCell() {
  // From 1, three calls raise the count to 2, 3 and 4 without a tile; the fourth spawns, stopping
  // early on a full board.
  if (roundCd < kCycle) {
    ++roundCd;
    return;
  }
  roundCd = 1;
  for (int i = 0; i < kTilesPerSpawn && grid->cellsAvailable(); ++i) mGameThrees::_addRandomCell();
}
