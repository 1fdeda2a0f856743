/*
 * Keeps the tile sprites of a tap board: takes them from a pool, places them on the grid and finds
 * them by cell. The map uitiles_ holds plain pointers, so moving or freeing a sprite also means
 * updating it through put or take. Delayed work runs on the clock_ node, and done uses it to tell
 * the bridge that an event has finished. Call attach before adding tiles or scheduling;
 * clearForReplay and release drop work still waiting.
 */
#include "app/views/scenes/TapBoard.h"

#include <vector>

#include "app/configs/kvq.h"
#include "app/model/game/GameConf.h"
#include "app/utilities/SpritePool.h"
#include "app/utilities/qvLog.h"
#include "app/utilities/qvui.h"
#include "app/utilities/uiGrid.h"
#include "app/views/scenes/GameController.h"
#include "app/views/scenes/tapSceneRules.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

// A pooled sprite showing the frame; where the package lacks the frame, the
// labelled square of its name stands on it.
std::shared_ptr<engine::Sprite> pooledSprite(SpritePool& pool, const std::string& frame) {
  auto sprite = pool.spriteWithFrame(frame);
  if (!engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
    // A pooled sprite may still show its former picture, so that is cleared and a fixed size set
    // for the named square to be centred on.
    sprite->setTexture(engine::TexturePtr());
    sprite->setContentSize({100, 100});
    auto square = qv::ui::newSprite(frame);
    square->setName("__missing_image");
    qv::ui::addToCenter(square, sprite.get());
  }
  return sprite;
}

}  // namespace

TapBoard::TapBoard()
    : bridge(umBridge::create()), pool_(std::make_unique<SpritePool>()), generation_(std::make_shared<int>(0)) {}

TapBoard::~TapBoard() = default;

void TapBoard::attach(uiGrid* grid, GameConf* gameconf, double scale, bool namecards) {
  grid_ = grid;
  gameconf_ = gameconf;
  scale_ = scale;
  namecards_ = namecards;
  // A separate node carries the delays, so they can be stopped together without touching the
  // sprites' own actions.
  clock_ = engine::Node::create();
  clock_->setName("batchClock");
  if (grid_) grid_->addChild(clock_);
}

void TapBoard::done(const EventPtr& event, float seconds) {
  // With no delay the bridge is told at once, inside this call.
  if (seconds <= 0) {
    bridge->onEventDone(event);
    return;
  }
  // The waiting call holds the bridge weakly, so it neither keeps it alive nor uses it after it is
  // gone.
  std::weak_ptr<umBridge> weak = bridge;
  after(seconds, [weak, event] {
    if (auto b = weak.lock()) b->onEventDone(event);
  });
}

void TapBoard::after(float seconds, std::function<void()> fn) {
  // Before attach there is no clock, and the function is dropped without being run.
  if (!clock_) return;
  std::weak_ptr<int> gen = generation_;
  // The number at scheduling time is compared when the delay ends: work scheduled at 3 does
  // nothing once a replay has raised it to 4. The weak pointer covers a board that has been
  // destroyed.
  const int was = *generation_;
  clock_->runAction(engine::Sequence::create(
      {engine::DelayTime::create(seconds), engine::CallFunc::create([gen, was, fn = std::move(fn)] {
         auto g = gen.lock();
         if (g && *g == was) fn();
       })}));
}

std::shared_ptr<engine::Sprite> TapBoard::createUiTile(const TilePtr& tile) {
  auto sprite = pooledSprite(*pool_, gameconf_->tileimage(*tile));
  // Sprites come back from the pool with the state of their last use, so rotation, scale and
  // opacity are set afresh.
  sprite->setRotation(0);
  sprite->setScale(static_cast<float>(scale_));
  sprite->setOpacity(255);
  sprite->setCascadeOpacityEnabled(true);
  // The sprite gets its own copy, so later changes to the model's tile do not show through it.
  setTileOfSprite(*sprite, tile->clone());
  if (namecards_ && gameconf_->nameimage) {
    if (auto name = gameconf_->nameimage(*tile)) {
      auto card = pooledSprite(*pool_, *name);
      card->setRotation(0);
      card->setName("namecard");
      card->setAnchorPoint(kvq::AP_BR);
      card->setPosition({0, sprite->getContentSize().height / 2});
      sprite->addChild(card);
    }
  }
  return sprite;
}

engine::Sprite* TapBoard::addTile(const TilePtr& tile, CellPoint cell) {
  auto sprite = createUiTile(tile);
  grid_->addTile(sprite, {cell.x, cell.y});
  put(cell, sprite.get());
  return sprite.get();
}

engine::Sprite* TapBoard::at(CellPoint cell) const {
  auto it = uitiles_.find(tapSceneRules::cellKey(cell));
  return it == uitiles_.end() ? nullptr : it->second;
}

// A null sprite empties the cell. An occupied cell is overwritten, and the former sprite stays on
// the grid.
void TapBoard::put(CellPoint cell, engine::Sprite* sprite) {
  if (sprite) uitiles_[tapSceneRules::cellKey(cell)] = sprite;
  else uitiles_.erase(tapSceneRules::cellKey(cell));
}

// Forgets the cell but leaves the sprite on the grid; the caller then has to put it elsewhere or
// free it.
engine::Sprite* TapBoard::take(CellPoint cell) {
  auto it = uitiles_.find(tapSceneRules::cellKey(cell));
  if (it == uitiles_.end()) return nullptr;
  auto* s = it->second;
  uitiles_.erase(it);
  return s;
}

// Does not touch uitiles_, so the cell has to be cleared separately. The marker and highlight come
// off first, or they would return with the sprite on its next use.
void TapBoard::freeSprite(engine::Sprite* sprite) {
  if (!sprite) return;
  sprite->stopAllActions();
  if (sprite->getChildByName(kMarkerName)) {
    sprite->removeChildByName(kMarkerName);
    if (onMarkerFreed) onMarkerFreed();
  }
  if (sprite->getChildByName(kHighlightName)) sprite->removeChildByName(kHighlightName);
  if (pool_->owns(sprite)) pool_->remove(sprite);
  else sprite->removeFromParent();
}

void TapBoard::clearForReplay() {
  // Waiting events and delayed calls are dropped before the sprites are freed, so none of them
  // acts on the old board.
  bridge->clear();
  ++*generation_;
  if (clock_) clock_->stopAllActions();
  uitiles_.clear();
  if (!grid_) return;
  // Collected first, because freeing a sprite can change the child list being walked.
  std::vector<engine::Sprite*> sprites;
  for (const auto& child : grid_->getChildren())
    if (pool_->owns(child.get())) sprites.push_back(static_cast<engine::Sprite*>(child.get()));
  for (auto* s : sprites) freeSprite(s);
}

// Unlike clearForReplay, this leaves the bridge and the grid alone and cleans up the whole pool.
void TapBoard::release() {
  ++*generation_;
  if (clock_) clock_->stopAllActions();
  uitiles_.clear();
  pool_->cleanup();
}
