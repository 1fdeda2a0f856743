#pragma once

#include <memory>
#include <string>

#include "app/model/boards/mGameThrees.h"

// The board model of mode 6: the one-cell-step model that spawns four tiles
// after every fourth valid swipe instead of one after each. The place in the
// cycle (`roundCd`) starts at 1 with every game and is kept neither in the
// saved game nor in the undo record.
class mGame6 : public mGameThrees {
 public:
  static std::shared_ptr<mGame6> create(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType);

  static constexpr int kCycle = 4;
  static constexpr int kTilesPerSpawn = 4;
  int roundCd = 1;

  void begin() override;
  void reset(const std::optional<ResetOpts>& opts = std::nullopt) override;
  void quickreset() override;
  void _addRandomCell() override;

 protected:
  friend class mGame;
  using mGameThrees::mGameThrees;
};
