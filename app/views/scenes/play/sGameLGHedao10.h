#pragma once
// The cold-palace game of mode 11, the tap-group mode: the model
// mGameLGHedao10 counts the merges as the moves, and its best is the fewest
// moves of a finished game (9999 while there is none). Every entry deals a
// new board; no saved game, no items, no collection, no tip, no unlock
// tests. The board's animations are the tap-group scene's (tapGroupShow);
// the frame is the cold palace's (coldPalaceTapScene). A step's "IDLE" (or
// the end of a group's highlight) opens the board again.

#include <memory>

#include "app/views/scenes/play/coldPalaceTapScene.h"
#include "app/views/scenes/play/tapGroupShow.h"

class mGameLGHedao10;

class sGameLGHedao10 : public coldPalaceTapScene {
 public:
  static constexpr const char* kHighlightImage = "lenggong/lenggong_yuyinger_diwen";

  sGameLGHedao10();
  ~sGameLGHedao10() override;

  void createMGame() override;
  void _onReplay() override;

  std::shared_ptr<mGameLGHedao10> game;

 protected:
  void buildBoard() override;
  void registerHandlers() override;
  void beginGame() override;
  void tapModel(CellPoint cell) override;
  void saveBest() override;

 private:
  tapGroupShow show_;
};
