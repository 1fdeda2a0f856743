#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/model/boards/mGame.h"

// The board model of mode 13: the two chains of mode 12 on the swipe model,
// with a preview of the next spawn ("nexttile", a tile at row 3, column 3
// that is not on the board) and an obstacle (mTileZhangai1, key 20) that the
// scene asks the model to drop. Tiles that run into the obstacle take its
// lives; the swipe model's hit test does the rest.
//
// Undo gives the obstacles their lives back: the undo snapshot shares each
// obstacle's life record, so it shows the lives after the hits; the model
// adds one life for every recorded hit of the undone step (an "onhit" or
// "onhitdead") before it replays the step, so a destroyed obstacle comes back
// with one life. The board view only shows the lives of the obstacle in the
// "unonhit" and "unonhitdead" payloads; it does not change them.
class mGame13 : public mGame {
 public:
  static std::shared_ptr<mGame13> create(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType);

  static constexpr int kObstacleKey = 20;

  // The swipe model's begin and reset, then the next spawn is drawn and shown.
  void begin() override;
  void reset(const std::optional<ResetOpts>& opts = std::nullopt) override;
  // The previewed tile; the next one is drawn and shown before it is placed.
  TilePtr _createNewTile(CellPoint cell) override;
  // The swipe model's loading; every tile of key 20 becomes an obstacle with
  // its stored life record.
  void loadLayout(const SavedLayout& layout) override;
  void _undoOperations(const UndoOps& ops) override;

  // Emits "nexttile" {preview at (3, 3)}.
  void _onNextTile();
  // Drops an obstacle on the first free cell of the shuffled candidates
  // (2,2), (2,4), (3,2), (3,4), (4,2), (4,4); "No room for Miss Black" when
  // the board is full.
  void tryAddTileZhangai1();

  // The candidate cells in their current order (shuffled at every drop, for
  // the whole process).
  static std::array<CellPoint, 6>& candidates();

 protected:
  friend class mGame;
  using mGame::mGame;
};
