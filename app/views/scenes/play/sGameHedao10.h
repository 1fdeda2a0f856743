#pragma once
// The play screen of mode 11, the tap-group mode, in a normal game, and the
// base of its weekly scenes. A first tap highlights the group of equal tiles
// around a tile, a second tap inside it merges the group on that cell, the
// tiles above fall and new ones drop in. The scene has no board animator:
// every model event goes through the event batcher (TapBoard), and each
// handler reports when its part of the show is over, so one step is played
// batch after batch: highlight, merge, fall, bookkeeping, "IDLE".
//
// Input: a tap sets `pause` and goes to the model; the "IDLE" of the step
// (or the end of a group's highlight) clears it. Taps while `pause` is set,
// while taps are off, between two cell buttons or off the board are dropped.

#include <map>
#include <memory>
#include <string>

#include "app/views/plugins/pluginHedao10Tip.h"
#include "app/views/scenes/play/TapGameScene.h"
#include "app/views/scenes/play/tapGroupShow.h"

class mGameHedao10;

class sGameHedao10;
extern template class DaojuDelegateOnModel<sGameHedao10>;
extern template class TapGameScene<sGameHedao10, mGameHedao10>;

class sGameHedao10 : public TapGameScene<sGameHedao10, mGameHedao10>, public Hedao10TipHost {
 public:
  static constexpr const char* kClassName = "sGameHedao10";

  sGameHedao10();
  ~sGameHedao10() override;

  void onEnterTransitionDidFinish() override;

  // --- hooks of the frame -------------------------------------------------------
  void createMGame() override;
  void attemptToUseDaoju() override;
  void onDaojuReallyUsed(long long itemId) override;

  // One cell's button (or a scripted tap).
  void onCellTouched(CellPoint cell);
  // --- Hedao10TipHost -------------------------------------------------------------
  void showNextMoveTip() override;

  // Tile keys that came onto the board since the last collection check.
  std::map<int, TilePtr> merges;

  static constexpr const char* kHighlightImage = "lotus";

 protected:
  // Height factor of the cell buttons and the row band.
  virtual double cellButtonHeight() const { return 1.75; }
  virtual double rowBand() const { return 30; }
  void buildBoard();
  void registerHandlers();
  void registerBoardHandlers();
  void registerGameHandlers();
  void playVoice(const mTile& tile);
  pluginHedao10Tip* tip() const;
  void onReplayConfirmed() override;
  void onReplayCleared() override { merges.clear(); }
  void onLeaving() override;

  // The handlers, one per event.
  void onNewTile(const TapEvent& e);
  void onGameOverEvent(const TapEvent& e);

  tapGroupShow show_;
};
