#pragma once
// The cold-palace game of mode 7, the empress's lattice: the model
// mGameLGHuanghou counts the taps that changed the board as the moves, and
// its best is the fewest moves of a finished game (9999 while there is
// none). Every entry deals a new board; no saved game, no items, no god
// killer, no collection, no max-tile marker, no floaters. The lattice's
// animations are the tap-converge scene's (tapConvergeShow) with the cold
// palace's shorter, uneased slides; the frame is the cold palace's
// (coldPalaceTapScene). A step's "stepDone" opens the lattice again.

#include <memory>

#include "app/views/scenes/play/coldPalaceTapScene.h"
#include "app/views/scenes/play/tapConvergeShow.h"

class mGameLGHuanghou;

class sGameLGHuanghou : public coldPalaceTapScene {
 public:
  sGameLGHuanghou();
  ~sGameLGHuanghou() override;

  void createMGame() override;
  void _onReplay() override;
  // The point under a position in world space (0, 0 off the lattice).
  CellPoint tilerc(engine::Vec2 worldPoint) const;

  bool inplay = false;
  std::shared_ptr<mGameLGHuanghou> game;

 protected:
  void buildBoard() override;
  void registerHandlers() override;
  void beginGame() override;
  void tapModel(CellPoint point) override;
  void saveBest() override;

 private:
  tapConvergeShow show_;
};
