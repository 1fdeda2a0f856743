#pragma once
// What the power-up item buttons and the god killer call on the game scene
// they work on (the item button delegate). Every game scene that shows item
// buttons implements it: the swipe scenes over their board animator and
// model, the tap scenes over their own board views.
//
// The buttons keep the scene as a plain pointer: they are children of the
// scene and go with it. The tile-swap button keeps its own `scaleSpTile`,
// made of resetTileAt and getTileAt.
//
// Besides these calls the scene answers the four events each button raises
// on its own event component (payload: the item id), and the buttons hear
// the global bus events named in daojuEvents below.
//
// Cells are (x = row from 1 at the top, y = column from 1 at the left).

#include <functional>

#include "app/model/boards/mTile.h"
#include "engine/Types.h"

namespace engine {
class Sprite;
}
class uiGrid;

class DaojuDelegate {
 public:
  virtual ~DaojuDelegate() = default;
  using TraverseFn = std::function<void(int x, int y, engine::Sprite* sprite)>;

  // fn(x, y, sprite) for every cell, rows from 1, in each row columns from 1;
  // the sprite is null for an empty cell.
  virtual void traverse(const TraverseFn& fn) = 0;
  // The cell under a world point (it may lie outside the board).
  virtual CellPoint tilerc(engine::Vec2 worldPoint) const = 0;
  // The tile sprite at a cell, or null.
  virtual engine::Sprite* getTileAt(CellPoint cell) const = 0;
  // The model tile at a cell, or null.
  virtual TilePtr getmTileAt(CellPoint cell) const = 0;
  // A tile stands there and its deletable flag is set.
  virtual bool canDeleteTile(CellPoint cell) const = 0;
  // Deletes the tile as one undoable step (the score drops by its score).
  virtual void deleteTile(CellPoint cell) = 0;
  // Removes a god tile (the god killer); the swipe scenes make the same
  // model call as deleteTile.
  virtual void deleteTileNoSaving(CellPoint cell) = 0;
  // Stops the sprite's actions and puts back its cell position, rotation 0,
  // the board scale and its z order; nothing for an empty cell.
  virtual void resetTileAt(int x, int y) = 0;
  // Undoes the last step.
  virtual void resetToPrevState() = 0;
  // Swaps two model tiles as one undoable step.
  virtual void switchTiles(const TilePtr& a, const TilePtr& b) = 0;
  // A point of a cell at an anchor, in the board's space.
  virtual engine::Vec2 tilepos(CellPoint cell, engine::Vec2 anchor) const = 0;
  // The board node, where effects are added.
  virtual uiGrid* getUiGrid() const = 0;
  virtual int gamemode() const = 0;

  // The in-level purchase for an item that ran out. A delegate that answers
  // false to hasOnDaojuRunOut has none: the button then shows its run-out
  // toast instead.
  virtual bool hasOnDaojuRunOut() const { return false; }
  virtual void onDaojuRunOut(int /*itemId*/) {}
};

// Event names between the game scenes and the item buttons.
namespace daojuEvents {
// Raised by a button on its own event component, payload the item id, in
// this order for a use: attempt, clicked, used, cancelled (a cancelled use
// leaves out "used").
inline constexpr const char* kAttemptToUseDaoju = "attemptToUseDaoju";
inline constexpr const char* kOnDaojuClicked = "onDaojuClicked";
inline constexpr const char* kOnDaojuUsed = "onDaojuUsed";
inline constexpr const char* kOnDaojuCancelled = "onDaojuCancelled";
// Global bus: {usable, itemid} switches a button's usability.
inline constexpr const char* kMakeDaojuUsable = "MakeDaojuUsable";
// Global bus: {num, itemid} sets a fixed-count button's count.
inline constexpr const char* kSetDaojuNum = "setDaojuNum";
// Global bus: the board's tile scale (a number).
inline constexpr const char* kSetTileScale = "SetTileScale";
// Global bus: a delay in seconds (a number).
inline constexpr const char* kSetResetTilesDelayTime = "setResetTilesDelayTime";
// kvq::EVT_TRIGGER_DAOJU_OUTSIDE {id} and kvq::EVT_ON_DAOJU_USED (the item
// id) also travel on the bus; kvq::EVT_DAOJU_HIDE and kvq::EVT_DAOJU_SHOW go
// on the scene's own event component only.
}  // namespace daojuEvents
