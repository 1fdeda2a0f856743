/*
 * Plays a model's tile events as sprite animations and tells the bridge when each is over.
 * Handlers look sprites up in the cell map, change the map at once, start the animation and then
 * call done(), whose delay runs on the clock node. attach() has to come before any of this,
 * because without a clock after() drops its function. A generation counter, raised on replay and
 * release, cancels delayed work that belongs to an earlier board. The map holds bare pointers, so
 * a sprite must leave it before it is freed.
 */
#include "app/views/scenes/play/TapBoard.h"

#include <vector>

#include <fmt/format.h>

#include "app/configs/kvq.h"
#include "app/model/boards/TileEvent.h"
#include "app/model/boards/mBoardModel.h"
#include "app/model/game/GameConf.h"
#include "app/model/rules/tapSceneRules.h"
#include "app/utilities/qvLog.h"
#include "app/views/controls/QVButton.h"
#include "app/views/kit/SpritePool.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/layers/Toast.h"
#include "app/views/scenes/play/GameController.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

// The counter is shared so that delayed functions can watch it weakly and notice that the board is
// gone.
TapBoard::TapBoard()
    : bridge(umBridge::create()), pool_(std::make_unique<SpritePool>()), generation_(std::make_shared<int>(0)) {}

// Defined here because unique_ptr needs the complete SpritePool to destroy it, and the header only
// declares that class.
TapBoard::~TapBoard() = default;

// The shared empty payload lets callers read fields without a null test. Otherwise the reference
// points into the event, so it must not outlive it.
const TileEvent& TapBoard::payload(const TapEvent& e) {
  static const TileEvent empty;
  const TileEvent* p = e ? TileEvent::of(*e) : nullptr;
  return p ? *p : empty;
}

std::shared_ptr<uiGrid> TapBoard::createGrid(const tapSceneRules::Geometry& g, double buttonHeight,
                                             std::function<void(CellPoint)> onTap) {
  auto grid = uiGrid::create(g.rows, g.cols, g.cell(), g.border());
  grid->setName("uigrid");
  grid->setAnchorPoint(kvq::AP_CC);
  const engine::Size buttonSize = tapSceneRules::cellButtonSize(g, buttonHeight);
  // One shared callback serves all the buttons; they capture the pointer by value because they
  // outlive this call.
  auto tap = std::make_shared<std::function<void(CellPoint)>>(std::move(onTap));
  grid->traverse([&](int r, int c) {
    auto button =
        qv::ui::newButtonForSize({buttonSize.width, buttonSize.height},
                                 [tap, r, c](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
                                   (*tap)({r, c});
                                 });
    button->setName(fmt::format("cell_{}_{}", r, c));
    grid->addTile(button, {r, c});
  });
  return grid;
}

void TapBoard::listenTo(mBoardModel& model, std::span<const char* const> events) {
  bridge->setBatchDoneEvent("onBatchDone");
  auto listener = bridge->listener();
  // The same listener is used for every name, so the bridge receives all of these events through
  // one channel.
  for (const char* name : events) model.addEventListener(name, listener);
}

// Grid and gameconf are borrowed and must outlive their use here. The clock is a child of the
// grid, so delayed work depends on the grid being in the running scene.
void TapBoard::attach(uiGrid* grid, GameConf* gameconf, double scale, bool namecards) {
  grid_ = grid;
  gameconf_ = gameconf;
  scale_ = scale;
  namecards_ = namecards;
  clock_ = engine::Node::create();
  clock_->setName("batchClock");
  if (grid_) grid_->addChild(clock_);
}

// With no delay the bridge is told inside this call, so callers finish their changes to the map
// first.
void TapBoard::done(const EventPtr& event, float seconds) {
  if (seconds <= 0) {
    bridge->onEventDone(event);
    return;
  }
  // A pending report does not keep the bridge alive, but it does hold the event.
  std::weak_ptr<umBridge> weak = bridge;
  after(seconds, [weak, event] {
    if (auto b = weak.lock()) b->onEventDone(event);
  });
}

void TapBoard::after(float seconds, std::function<void()> fn) {
  if (!clock_) return;
  // Work scheduled at generation 3 is skipped once a replay has raised the counter to 4, and also
  // when the board has been destroyed.
  std::weak_ptr<int> gen = generation_;
  const int was = *generation_;
  clock_->runAction(engine::Sequence::create(
      {engine::DelayTime::create(seconds), engine::CallFunc::create([gen, was, fn = std::move(fn)] {
         auto g = gen.lock();
         if (g && *g == was) fn();
       })}));
}

std::shared_ptr<engine::Sprite> TapBoard::createUiTile(const TilePtr& tile) {
  auto sprite = pooledTileSprite(*pool_, *gameconf_, tile, tile->clone(), static_cast<float>(scale_), namecards_, 1.f);
  // A pooled sprite may come back faded, for instance one freed before its merge fade-in ended.
  sprite->setOpacity(255);
  sprite->setCascadeOpacityEnabled(true);
  return sprite;
}

// Needs an attached grid. The new sprite overwrites the cell's map entry without freeing the old
// one, so callers empty the cell first. In a CellPoint x is the row and y the column.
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

void TapBoard::traverse(int rows, int cols, const std::function<void(int, int, engine::Sprite*)>& fn) const {
  // Rows and columns count from 1.
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) fn(r, c, at({r, c}));
}

void TapBoard::resetSprite(CellPoint cell) {
  auto* s = at(cell);
  if (!s || !grid_) return;
  // Running actions are stopped first, or a move or scale still under way would override the
  // values set below.
  s->stopAllActions();
  s->setRotation(0);
  s->setPosition(grid_->pos({cell.x, cell.y}));
  s->setScale(static_cast<float>(scale_));
}

// A null sprite erases the entry, so the map never holds null and loops over it may dereference
// each value.
void TapBoard::put(CellPoint cell, engine::Sprite* sprite) {
  if (sprite)
    uitiles_[tapSceneRules::cellKey(cell)] = sprite;
  else
    uitiles_.erase(tapSceneRules::cellKey(cell));
}

// The cell is free for another sprite as soon as this returns. The caller now has to settle the
// sprite elsewhere or free it.
engine::Sprite* TapBoard::take(CellPoint cell) {
  auto it = uitiles_.find(tapSceneRules::cellKey(cell));
  if (it == uitiles_.end()) return nullptr;
  auto* s = it->second;
  uitiles_.erase(it);
  return s;
}

// Does not touch the map, so take() the sprite first. Marker and highlight are removed before it
// returns to the pool, or the next tile to reuse it would show them.
void TapBoard::freeSprite(engine::Sprite* sprite) {
  if (!sprite) return;
  sprite->stopAllActions();
  if (sprite->getChildByName(kMarkerName)) {
    sprite->removeChildByName(kMarkerName);
    if (onMarkerFreed) onMarkerFreed();
  }
  if (sprite->getChildByName(kHighlightName)) sprite->removeChildByName(kHighlightName);
  if (pool_->owns(sprite))
    pool_->remove(sprite);
  else
    sprite->removeFromParent();
}

void TapBoard::clearForReplay() {
  bridge->clear();
  ++*generation_;
  if (clock_) clock_->stopAllActions();
  uitiles_.clear();
  if (!grid_) return;
  // Collected first, because freeing may remove children from the list being walked. Cell buttons
  // and the clock are not the pool's and stay on the grid.
  std::vector<engine::Sprite*> sprites;
  for (const auto& child : grid_->getChildren())
    if (pool_->owns(child.get())) sprites.push_back(static_cast<engine::Sprite*>(child.get()));
  for (auto* s : sprites) freeSprite(s);
}

void TapBoard::release() {
  // Delayed work is cancelled before the pool is cleaned up, since it may hold bare pointers to
  // these sprites.
  ++*generation_;
  if (clock_) clock_->stopAllActions();
  uitiles_.clear();
  pool_->cleanup();
}

// --- the animators' steps ----------------------------------------------------------

bool TapBoard::playable(const EventPtr& event, bool needsTile) {
  // A refused event is still reported, so the batcher does not wait for it.
  if (grid_ && (!needsTile || payload(event).tile)) return true;
  done(event);
  return false;
}

void TapBoard::settle(engine::Sprite* sprite, const TilePtr& tile, CellPoint cell) {
  // The position is set on a clone, leaving the caller's tile unchanged. The sprite's old cell is
  // not cleared here; callers take() it beforehand.
  auto copy = tile->clone();
  copy->setPosition(cell);
  setTileOfSprite(*sprite, copy);
  put(cell, sprite);
}

void TapBoard::mergeAway(const std::vector<TilePtr>& tiles, float seconds, const char* what,
                         const std::function<void(engine::Sprite*, const TilePtr&)>& play) {
  for (const auto& t : tiles) {
    // Unmapping right away lets a merged tile occupy one of these cells while the old sprites are
    // still animating.
    auto* s = t ? take(t->position()) : nullptr;
    if (!s) {
      qv::log::error(what, t ? tapSceneRules::cellKey(t->position()) : "");
      continue;
    }
    // Old actions stop before play runs, so that those play starts are kept.
    s->stopAllActions();
    play(s, t);
    // The clock is cleared with the board, so `this` is still there.
    after(seconds, [this, s] { freeSprite(s); });
  }
}

engine::Sprite* TapBoard::addMerged(const TilePtr& tile, CellPoint cell) {
  auto* s = addTile(tile, cell);
  s->setOpacity(0);
  return s;
}

std::shared_ptr<engine::FiniteTimeAction> TapBoard::mergedAppear() const {
  // ScaleTo targets are absolute, so the board scale is multiplied in: at 0.5 the tile grows to
  // 0.55 and settles at 0.5.
  const float sc = static_cast<float>(scale_);
  return engine::Spawn::create(
      {engine::FadeIn::create(0.1f),
       engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f * sc), engine::ScaleTo::create(0.1f, sc)})});
}

// --- shared animations ---------------------------------------------------------------

engine::Sprite* TapBoard::popIn(const EventPtr& event, const TilePtr& tile) {
  if (!tile || !grid_) {
    done(event);
    return nullptr;
  }
  const CellPoint cell = tile->position();
  // Whatever the cell showed goes first; an empty cell gives null, which freeSprite ignores.
  freeSprite(take(cell));
  auto* s = addTile(tile, cell);
  const float sc = static_cast<float>(scale_);
  s->runAction(
      engine::Sequence::create({engine::ScaleTo::create(0.05f, 1.1f * sc), engine::ScaleTo::create(0.05f, sc)}));
  // The two 0.05 s scalings add up to this 0.1 s.
  done(event, 0.1f);
  return s;
}

void TapBoard::shrinkAway(const EventPtr& event, const TilePtr& tile) {
  engine::Sprite* s = tile ? take(tile->position()) : nullptr;
  if (!s) {
    done(event);
    return;
  }
  s->stopAllActions();
  s->runAction(engine::ScaleTo::create(0.05f, 0.f));
  after(0.05f, [this, s] { freeSprite(s); });
  done(event, 0.05f);
}

void TapBoard::swap(const EventPtr& event, const TilePtr& a, const TilePtr& b, float seconds) {
  if (!a || !b || !grid_) {
    done(event);
    return;
  }
  // Both tiles already carry their new cells. If a moved from (1,1) to (1,2), then ca is (1,2), cb
  // is (1,1), and a's sprite is still mapped at cb.
  const CellPoint ca = a->position();
  const CellPoint cb = b->position();
  auto* sa = take(cb);  // the sprite of tile a stood where b is now
  // Both sprites are taken before either settles, or the first settle would overwrite the second
  // one's entry.
  auto* sb = take(ca);
  auto slide = [&](engine::Sprite* s, const TilePtr& t, CellPoint to) {
    if (!s) return;
    s->stopAllActions();
    s->runAction(engine::MoveTo::create(seconds, grid_->pos({to.x, to.y})));
    settle(s, t, to);
  };
  slide(sa, a, ca);
  slide(sb, b, cb);
  // With neither sprite found there is nothing to wait for, so the report is immediate.
  done(event, (sa || sb) ? seconds : 0.f);
}

void TapBoard::moveMarker(const TilePtr& tile) {
  // Every sprite is searched, because the marker travels with its sprite and no record of its cell
  // is kept.
  for (const auto& [key, s] : uitiles_)
    if (s->getChildByName(kMarkerName)) s->removeChildByName(kMarkerName);
  if (!tile) return;
  auto* s = at(tile->position());
  if (!s) return;
  qv::ui::ButtonParams params;
  params.normal = kMarkerImage;
  params.plist = true;
  params.cb = [](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
    Toast::makeText(kMarkerToast);
  };
  auto marker = qv::ui::newButton(params);
  marker->setName(kMarkerName);
  marker->setSwallowTouches(false);
  marker->setAnchorPoint(kvq::AP_BC);
  marker->setPosition({s->getContentSize().width * 0.75f, 0});
  marker->setScale(0);
  s->addChild(marker);
  // The marker is the sprite's child and inherits its scale, so these targets leave scale_ out.
  marker->runAction(
      engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.1f, 1.f)}));
}

void TapBoard::showFloater(long long delta, CellPoint cell) {
  const std::string text = tapSceneRules::floaterText(delta);
  if (text.empty() || !grid_) return;
  const auto c = tapSceneRules::floaterColor(delta);
  qv::ui::LabelParams params;
  params.text = text;
  params.font = kvq::FONT_YUES;
  params.size = 30.f;
  params.color = {c.r, c.g, c.b, 255};
  params.outlineWidth = 2;
  params.outlineColor = {255, 255, 255, 255};
  auto label = qv::ui::newTTFLabel(params);
  label->setName("floater");
  label->setPosition(grid_->pos({cell.x, cell.y}, {1, 1}));
  label->setLocalZOrder(10);
  grid_->addChild(label);
  // Fade and rise run side by side, so the label goes after 1.5 s. It runs on its own actions, not
  // the clock, so a replay does not cut it short.
  label->runAction(engine::Sequence::create(
      {engine::Spawn::create({engine::FadeOut::create(1.5f), engine::MoveBy::create(1.5f, {0, 50})}),
       engine::RemoveSelf::create()}));
}
