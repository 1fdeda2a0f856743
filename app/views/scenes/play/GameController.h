#pragma once
// What a board animator calls on the game scene that owns it (the
// animator's controller). The swipe scenes implement it; every animator
// variant calls only these.
//
// Callbacks that a scene may leave out have an empty default here: the
// animator calls them every time, and a scene that does not care keeps the
// default.
//
// Who calls what, and when:
//   createUiTile    a sprite is needed for a model tile (new tile, undone
//                   deletion, merge result, the two tiles of an undone merge,
//                   the lottery tile); the animator places it on the board
//   removeTile      a tile sprite leaves the board (after its shrink or move)
//   operationDone   the end of every single tile animation of a step; at once
//                   on the model's "stepDone"; at once after a quick reset has
//                   started; when the lottery tile has landed
//   setCurScore     the model's "score"
//   setBestScore    the model's "bestscore" (after every score change)
//   onNewTile       a new tile's pop-in (or the lottery tile's landing) ended
//   onMerge         a merge animation starts
//   onMergeDone     a merge animation ended
//   onValidOperation  the model's "validOperation"
//   setMaxTile      "maxtile" (its new tile, or none) and "unmaxtile" (its old)
//   onNewGame       "newgame" (a fresh layout): always true
//   onGameOver      "gameover": the highest tile, or none for a resumed game
//                   that was already over
//   createParticle  0.3 of the merge time into a merge
// Cells are (x = row from 1 at the top, y = column from 1 at the left).

#include <memory>

#include "app/model/boards/mTile.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class GameConf;
class SpritePool;

class GameController {
 public:
  virtual ~GameController() = default;

  // A sprite showing the tile at the board's scale, rotation 0, with the
  // model tile kept on it (tileOfSprite reads it back). Never null.
  virtual std::shared_ptr<engine::Sprite> createUiTile(const TilePtr& tile) = 0;
  // Takes the sprite off the board and releases it (to the scene's pool).
  virtual void removeTile(engine::Node* sprite) = 0;
  // The next input may come.
  virtual void operationDone() = 0;
  virtual void setCurScore(long long n) = 0;
  virtual void setBestScore(long long n) = 0;
  virtual void onNewTile(const TilePtr& /*tile*/, engine::Sprite* /*sprite*/) {}
  virtual void onMerge(const TilePtr& /*merged*/, const TilePtr& /*target*/, const TilePtr& /*moving*/) {}
  virtual void onMergeDone(const TilePtr& /*merged*/, engine::Sprite* /*sprite*/) {}
  virtual void onValidOperation() {}
  virtual void setMaxTile(const TilePtr& tile) = 0;
  virtual void onNewGame(bool isNew) = 0;
  virtual void onGameOver(const TilePtr& tile) = 0;
  // A merge particle, detached; the animator adds it to the board. May be
  // null (no particle is then shown).
  virtual std::shared_ptr<engine::Node> createParticle() = 0;

  // Fields the animators read: the board's column count (read once, when the
  // controller is bound), and for the two-chain animator the rule table and
  // the tile scale.
  virtual int controllerCols() const = 0;
  virtual GameConf* controllerGameconf() const { return nullptr; }
  virtual double controllerScale() const { return 1.0; }
};

// The model tile a tile sprite stands for (set by createUiTile), or null.
TilePtr tileOfSprite(const engine::Node* sprite);
// Keeps the model tile on its sprite.
void setTileOfSprite(engine::Node& sprite, TilePtr tile);

// What createUiTile makes on every board: a pooled sprite of the tile's
// image (SpritePool::pooledSprite), upright at the board's tile scale, the
// model tile kept on it; with `namecard` and a name image in the rule table,
// the pooled name card ("namecard", upright at `cardScale`) anchored
// bottom-right at the middle of the tile's left edge.
std::shared_ptr<engine::Sprite> pooledTileSprite(SpritePool& pool, const GameConf& conf, const TilePtr& shown,
                                                 TilePtr kept, float scale, bool namecard, float cardScale);
