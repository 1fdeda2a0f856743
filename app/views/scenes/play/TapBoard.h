#pragma once
// The board view that every tap scene plays its model's batched events on:
// the event batcher, the sprite pool, the sprite map (cell -> sprite, owning
// nothing), the tile sprites with their name cards and the clock on which
// every handler's report of done is timed.
//
// Reports run on the board's own clock node, never on a tile sprite: an
// item's reset of a tile (which stops the sprite's actions) cannot swallow a
// report the batcher waits for. A replay (`clearForReplay`) clears the
// batcher, stops the clock and takes every pooled sprite off the board, so
// reports of the old game never arrive and the model's "delete" events of the
// old board find nothing left to free.

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/model/boards/mTile.h"
#include "app/model/boards/umBridge.h"
#include "app/model/rules/tapSceneRules.h"

namespace engine {
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace engine
class GameConf;
class mBoardModel;
class SpritePool;
class uiGrid;

using TapEvent = umBridge::EventPtr;
class TileEvent;

class TapBoard {
 public:
  using EventPtr = umBridge::EventPtr;

  TapBoard();
  ~TapBoard();

  // The tile payload of a model event (an empty one when it carries none).
  static const TileEvent& payload(const TapEvent& e);

  // A board widget of the geometry's boxes, anchored at its centre, with an
  // invisible button "cell_R_C" over every cell (`buttonHeight` cell
  // heights high, see tapSceneRules::cellButtonSize) whose tap calls onTap.
  static std::shared_ptr<uiGrid> createGrid(const tapSceneRules::Geometry& g, double buttonHeight,
                                            std::function<void(CellPoint)> onTap);

  // Closes a batch at each "onBatchDone" and subscribes the batcher to the
  // model's events, in the order given.
  void listenTo(mBoardModel& model, std::span<const char* const> events);

  // The board widget (the clock goes onto it) and what the tile sprites show.
  void attach(uiGrid* grid, GameConf* gameconf, double scale, bool namecards);

  std::shared_ptr<umBridge> bridge;
  uiGrid* grid() const { return grid_; }
  SpritePool& pool() { return *pool_; }

  // Reports the event done now (seconds <= 0) or after that long, unless
  // the board was cleared in between.
  void done(const EventPtr& event, float seconds = 0);
  // Runs fn after that long on the board's clock, unless cleared in between.
  void after(float seconds, std::function<void()> fn);

  // A tile sprite showing the tile, scaled, rotation 0, with its name card
  // when asked for; it is not on the board yet.
  std::shared_ptr<engine::Sprite> createUiTile(const TilePtr& tile);
  // createUiTile, added at the cell's centre and mapped there.
  engine::Sprite* addTile(const TilePtr& tile, CellPoint at);

  engine::Sprite* at(CellPoint cell) const;
  // fn(row, column, sprite or null) for every cell of a rows x cols board.
  void traverse(int rows, int cols, const std::function<void(int, int, engine::Sprite*)>& fn) const;
  // The sprite of the cell back in its place, upright and at the board's
  // scale, its actions stopped (the reports run on the clock, not on it).
  void resetSprite(CellPoint cell);
  void put(CellPoint cell, engine::Sprite* sprite);
  // Unmaps and gives the sprite of the cell (null when none).
  engine::Sprite* take(CellPoint cell);
  // Returns a sprite and its children to the pool, off the board. `onMarker`
  // hears when the max-tile marker went with it.
  void freeSprite(engine::Sprite* sprite);
  std::function<void()> onMarkerFreed;

  // --- the steps of the animators (tapConvergeShow, tapGroupShow) -------------
  // Whether the event can be played: the board widget is there and, with
  // `needsTile`, the event names a tile. When not, it is reported done now.
  bool playable(const EventPtr& event, bool needsTile = true);
  // The sprite now stands for a copy of the tile at the cell and is mapped
  // there (where it is on screen is the caller's).
  void settle(engine::Sprite* sprite, const TilePtr& tile, CellPoint cell);
  // The tiles' sprites leave their cells: each one's actions stopped, then
  // `play` runs on it and it is freed after `seconds`. A tile without a
  // sprite is logged as `what`.
  void mergeAway(const std::vector<TilePtr>& tiles, float seconds, const char* what,
                 const std::function<void(engine::Sprite*, const TilePtr&)>& play);
  // A merged tile: a sprite in its cell, mapped there, transparent until
  // `appear` (see mergedAppear) runs on it.
  engine::Sprite* addMerged(const TilePtr& tile, CellPoint cell);
  // The merged tile's appearance: a fade-in over 0.1 s while it pops to
  // 1.1 x and back in 0.1 s each.
  std::shared_ptr<engine::FiniteTimeAction> mergedAppear() const;

  // --- the animations both kinds of tap board share ---------------------------
  // A new or restored tile: a sprite in its cell popping to 1.1 x and back
  // in 0.05 s each; reported after the pop.
  engine::Sprite* popIn(const EventPtr& event, const TilePtr& tile);
  // The sprite of the tile's cell shrinks to 0 in 0.05 s and is freed;
  // reported then (at once when the cell is empty).
  void shrinkAway(const EventPtr& event, const TilePtr& tile);
  // The sprites of two tiles (given at their new cells) change places in
  // `seconds`, without easing; the map swaps at once; reported when both end.
  void swap(const EventPtr& event, const TilePtr& a, const TilePtr& b, float seconds);
  // The max-tile marker: the shown one goes; for a tile, a button "levelmenu/
  // maomao" on its sprite, bottom centre at 75 % of its width, letting
  // touches through, toasting its line when tapped, popping in.
  void moveMarker(const TilePtr& tile);
  // The score floater on the top-right corner of a cell (none for 0).
  void showFloater(long long delta, CellPoint cell);

  static constexpr const char* kMarkerImage = "levelmenu/maomao";
  static constexpr const char* kMarkerToast = "朕只跟在当前最高级铲屎官的身边";

  // The replay: see above.
  void clearForReplay();
  // On exit: everything back to the pool and the pool released.
  void release();

  const std::map<std::string, engine::Sprite*>& uitiles() const { return uitiles_; }
  double scale() const { return scale_; }

  static constexpr const char* kMarkerName = "maxcat";
  static constexpr const char* kHighlightName = "highlight";

 private:
  uiGrid* grid_ = nullptr;
  GameConf* gameconf_ = nullptr;
  double scale_ = 1;
  bool namecards_ = false;
  std::unique_ptr<SpritePool> pool_;
  std::map<std::string, engine::Sprite*> uitiles_;
  std::shared_ptr<engine::Node> clock_;
  std::shared_ptr<int> generation_;
};
