/*
 * Plays a model's board events as sprite animations: an event is looked up by name, its handler
 * updates the cell map at once, and the sprites then catch up through timed actions. Because the
 * map runs ahead of the picture, the next event of the same step already finds the sprites under
 * their new cells. The callbacks hold the animator weakly, so an action that outlives it does
 * nothing. Animations that a step has to wait for are counted when they are built and reported to
 * the controller when they end. Grid and controller must both be set before events have any
 * effect.
 */
#include "app/views/scenes/play/uiGame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/model/boards/TileEvent.h"
#include "app/model/boards/mGame.h"
#include "app/model/boards/mGameLG.h"
#include "app/utilities/QvEvent.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/layers/Toast.h"
#include "app/views/scenes/play/GameController.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using engine::FiniteTimeActionPtr;

uiGrid::Cell gridCell(CellPoint c) { return {c.x, c.y}; }

// Counts diagonal steps as one, so the longer of the row and column differences wins: (1,1) to
// (3,2) is 2, and (1,1) to (1,4) is 3.
int distance(CellPoint a, CellPoint b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

float secs(double s) { return static_cast<float>(s); }

}  // namespace

const std::array<const char*, 24>& uiGame::events() {
  // listenTo subscribes by walking this list, so a handler added to eventHandlers() under a name
  // missing here would never be reached.
  static const std::array<const char*, 24> names = {
      "newtile",        "move",    "merge",    "delete",  "gameover",   "bestscore",       "stepDone", "unnewtile",
      "unmove",         "unmerge", "undelete", "maxtile", "unmaxtile",  "switch",          "unswitch", "deltascore",
      "validOperation", "newgame", "combo",    "score",   "swipespeed", "lotteryOnReplay", "maxcat",   "quickreset"};
  return names;
}

std::shared_ptr<uiGame> uiGame::create() { return std::shared_ptr<uiGame>(new uiGame()); }

// The listeners hold the animator weakly and would do nothing after its death, but removing them
// keeps a longer-lived model from carrying dead entries.
uiGame::~uiGame() {
  if (unlisten_) unlisten_();
}

// --- times ---------------------------------------------------------------------

double uiGame::_timeForDistance(int d) {
  if (d <= 1) return 0.04;
  if (d == 2) return 0.05;
  return 0.06;
}

// Complements _timeForDistance: the two add up to 0.14 for every distance (0.04 + 0.1, 0.05 +
// 0.09, 0.06 + 0.08), so a longer slide is paid for by a shorter pop.
double uiGame::_mergeTimeForDistance(int d) {
  if (d <= 1) return 0.1;
  if (d == 2) return 0.09;
  return 0.08;
}

// Faster swipes give a smaller factor and so shorter animations. A speed of 1000 gives about 1.81,
// the default 2450 about 0.996, and 3000 or more gives 0.75, the lower limit. The curve falls
// steadily over the range 0 to 3, so the cap also keeps it on its falling side.
double uiGame::timeScaleForSpeed(std::optional<double> speed) {
  const double v = speed.value_or(2450.0);
  const double s = std::min(v, 3000.0) / 1000.0;
  return s * s / 18.0 - 3.0 * s / 4.0 + 2.5;
}

// --- binding ---------------------------------------------------------------------

void uiGame::setUiGrid(uiGrid* grid) {
  grid_ = grid;
  rows_ = grid ? grid->rows() : 0;
  // The controller's column count takes precedence, so a grid that is set again later does not
  // overwrite it.
  if (grid && !controller_) cols_ = grid->cols();
  // Resizing also forgets every sprite, so binding a grid or controller must come before the first
  // tile is placed. With no grid the map has no entries and every cell counts as off the board.
  uitiles_.assign(static_cast<std::size_t>(std::max(0, rows_ * cols_)), {});
}

void uiGame::setController(GameController* controller) {
  controller_ = controller;
  if (controller) cols_ = controller->controllerCols();
  uitiles_.assign(static_cast<std::size_t>(std::max(0, rows_ * cols_)), {});
}

void uiGame::setGame(const std::shared_ptr<mGame>& game) { listenTo(game); }
void uiGame::setGame(const std::shared_ptr<mGameLG>& game) { listenTo(game); }

// Drops the previous model's listeners first, so that two models can't drive one board; a null
// game just unbinds. weak_from_this() needs the animator to be owned by a shared_ptr already,
// which create() ensures.
template <class Model>
void uiGame::listenTo(const std::shared_ptr<Model>& game) {
  if (unlisten_) unlisten_();
  unlisten_ = nullptr;
  if (!game) return;
  std::weak_ptr<uiGame> weak = weak_from_this();
  auto handles = std::make_shared<std::vector<std::pair<std::string, std::string>>>();
  for (const char* name : events()) {
    std::string n = name;
    // follows() is asked here, once per binding; a variant whose answer changes later has to be
    // bound again for it to count.
    if (!follows(n)) continue;
    auto handle = game->addEventListener(n, [weak, n](const qv::QvEvent& e) {
      if (auto self = weak.lock()) self->onEvent(n, e);
    });
    handles->emplace_back(n, handle);
  }
  std::weak_ptr<Model> model = game;
  // Holds the model weakly, so the animator does not prolong its life and unbinding after the
  // model is gone is harmless. Names are kept with the handles because removal needs both.
  unlisten_ = [model, handles] {
    if (auto m = model.lock())
      for (const auto& [name, handle] : *handles) m->removeEventListener(name, handle);
  };
}

// --- the map -------------------------------------------------------------------

std::shared_ptr<engine::Sprite> uiGame::at(CellPoint cell) const {
  // Cells count from 1 and the vector from 0, row by row: with 4 columns, cell (2,3) is entry 1 *
  // 4 + 2 = 6. An expired entry locks to null and so reads as an empty cell.
  if (!onBoard(cell)) return nullptr;
  return uitiles_[static_cast<std::size_t>((cell.x - 1) * cols_ + (cell.y - 1))].lock();
}

// Storing null empties the cell. The sprite itself is untouched, so whoever clears an entry must
// still animate the sprite away or map it elsewhere.
void uiGame::put(CellPoint cell, const std::shared_ptr<engine::Sprite>& sprite) {
  if (!onBoard(cell)) return;
  uitiles_[static_cast<std::size_t>((cell.x - 1) * cols_ + (cell.y - 1))] = sprite;
}

// The raw pointer does not keep the sprite alive; it is good only while the sprite's owner keeps
// it.
engine::Sprite* uiGame::getTileAt(CellPoint cell) const { return at(cell).get(); }

std::vector<engine::Sprite*> uiGame::getAllChars() const {
  std::vector<engine::Sprite*> all;
  traverse([&all](int, int, engine::Sprite* s) {
    if (s) all.push_back(s);
  });
  return all;
}

engine::Node* uiGame::maxcat() const { return maxcat_.lock().get(); }

void uiGame::resetTileAt(int x, int y) {
  auto sprite = at({x, y});
  if (!sprite || !grid_) return;
  // Stopping comes first, since a move or scale still running would overwrite the values set below
  // on its next frame.
  sprite->stopAllActions();
  sprite->setRotation(0);
  sprite->setPosition(grid_->pos(gridCell({x, y})));
  sprite->setScale(static_cast<float>(tilescale_));
  sprite->setLocalZOrder(zOrder({x, y}));
}

// --- steps ---------------------------------------------------------------------

void uiGame::beginStep() {
  inStep_ = true;
  startedInStep_ = 0;
  doneInStep_ = 0;
}

void uiGame::endStep() {
  // Must be read before inStep_ is cleared. With two tiles moving, startedInStep_ is 2, so nothing
  // is reported here and the two actions report later. Without a beginStep() before it, this call
  // reports nothing.
  const bool nothing = inStep_ && startedInStep_ == 0 && doneInStep_ == 0;
  inStep_ = false;
  if (nothing && controller_) controller_->operationDone();
}

void uiGame::done() {
  // Only reports made inside the bracket are counted, which means those sent while the model is
  // still raising events. Animations ending after endStep() still reach the controller but leave
  // the count alone.
  if (inStep_) ++doneInStep_;
  if (controller_) controller_->operationDone();
}

// Counts the start when the action is built, not when it runs. Build it only for a sequence that
// will be run: an unused one would make endStep() wait for a report that never comes.
FiniteTimeActionPtr uiGame::doneAction() {
  started();
  std::weak_ptr<uiGame> weak = weak_from_this();
  return engine::CallFunc::create([weak] {
    if (auto self = weak.lock()) self->done();
  });
}

// Works on the sprite rather than on a cell, so it can't take away a new sprite that has been put
// into the same cell in the meantime.
FiniteTimeActionPtr uiGame::removeAction(const std::shared_ptr<engine::Sprite>& sprite) {
  std::weak_ptr<uiGame> weak = weak_from_this();
  std::weak_ptr<engine::Sprite> w = sprite;
  return engine::CallFunc::create([weak, w] {
    auto self = weak.lock();
    auto sp = w.lock();
    if (self && sp) self->_removeTile(sp.get());
  });
}

FiniteTimeActionPtr uiGame::particleAction(CellPoint cell, const std::shared_ptr<std::weak_ptr<engine::Node>>& placed) {
  std::weak_ptr<uiGame> weak = weak_from_this();
  return engine::CallFunc::create([weak, cell, placed] {
    auto self = weak.lock();
    if (!self || !self->controller_ || !self->grid_) return;
    if (auto particle = self->controller_->createParticle()) {
      // Detached first in case the particle still has a parent. The order of 1000 draws it above
      // the tiles, whose orders are row * columns + column.
      particle->removeFromParent();
      particle->setPosition(self->grid_->pos(gridCell(cell)));
      self->grid_->addChild(particle, 1000);
      *placed = particle;
    }
  });
}

// Only appends branches; nothing moves until the caller runs them, and they are meant to run in
// parallel. The children get branches of their own, while removal hangs on the sprite's branch,
// after its shrink.
void uiGame::shrinkAway(std::vector<FiniteTimeActionPtr>& branches, const std::shared_ptr<engine::Sprite>& sprite,
                        float wait, float time) {
  for (const auto& child : sprite->getChildren()) {
    branches.push_back(engine::TargetedAction::create(
        child, engine::Sequence::create({engine::DelayTime::create(wait), engine::ScaleTo::create(time, 0.f)})));
  }
  branches.push_back(engine::TargetedAction::create(
      sprite, engine::Sequence::create(
                  {engine::DelayTime::create(wait), engine::ScaleTo::create(time, 0.f), removeAction(sprite)})));
}

FiniteTimeActionPtr uiGame::mergeDoneAction(const TilePtr& merged, const std::shared_ptr<engine::Sprite>& sprite,
                                            const std::shared_ptr<std::weak_ptr<engine::Node>>& placed) {
  std::weak_ptr<uiGame> weak = weak_from_this();
  std::weak_ptr<engine::Sprite> weakNew = sprite;
  // `placed` is still empty when this action is built; particleAction fills it while the merge
  // plays, which is why both share one holder. A negative duration marks an endless emitter. The
  // particle is stopped even if the animator has gone.
  return engine::CallFunc::create([weak, weakNew, merged, placed] {
    if (auto* ps = dynamic_cast<engine::ParticleSystem*>(placed->lock().get());
        ps && ps->emitter().config().duration < 0)
      ps->stopSystem();
    auto self = weak.lock();
    auto sp = weakNew.lock();
    if (self && sp && self->controller_) self->controller_->onMergeDone(merged, sp.get());
  });
}

// --- sprites -------------------------------------------------------------------

std::shared_ptr<engine::Sprite> uiGame::placeNew(const TilePtr& tile) {
  auto sprite = controller_->createUiTile(tile);
  const CellPoint cell = tile->position();
  sprite->setLocalZOrder(zOrder(cell));
  // The controller may hand over a sprite that is already on the grid. That one is only
  // repositioned, while a sprite with another parent or none is moved over.
  if (sprite->getParent() != grid_) {
    sprite->removeFromParent();
    grid_->addTile(sprite, gridCell(cell));
  } else {
    sprite->setPosition(grid_->pos(gridCell(cell)));
  }
  return sprite;
}

void uiGame::_removeTile(engine::Node* sprite) {
  if (!sprite) return;
  // The marker is a child of the tile sprite, so it is detached before the sprite goes back to the
  // controller. Otherwise a sprite used again could turn up with a marker that belongs to another
  // tile.
  if (auto marker = maxcat_.lock(); marker && marker->getParent() == sprite) {
    marker->removeFromParent();
    maxcat_.reset();
  }
  if (controller_) controller_->removeTile(sprite);
}

FiniteTimeActionPtr uiGame::_moveAction(CellPoint from, CellPoint to) {
  // From (1,1) to (1,4) the distance is 3, so at a time scale of 0.75 the slide lasts 0.06 * 0.75
  // = 0.045 seconds.
  const float t = secs(_timeForDistance(distance(from, to)) * timeScale_);
  return engine::EaseQuadraticActionOut::create(engine::MoveTo::create(t, grid_->pos(gridCell(to))));
}

// --- events ----------------------------------------------------------------------

void uiGame::onEvent(const std::string& name, const qv::QvEvent& e) {
  // Events that arrive before both are bound are dropped, so the handlers can use the two pointers
  // unchecked. Callbacks that run later test them again.
  if (!controller_ || !grid_) return;
  const auto& handlers = eventHandlers();
  if (auto it = handlers.find(name); it != handlers.end()) it->second(*this, TileEvent::of(e));
}

// The lambdas capture nothing, so they convert to plain function pointers, and the string_view
// keys point at literals that live as long as the program. A handler that needs tiles ignores an
// event that lacks them.
const std::unordered_map<std::string_view, uiGame::EventHandler>& uiGame::eventHandlers() {
  static const std::unordered_map<std::string_view, EventHandler> table = [] {
    std::unordered_map<std::string_view, EventHandler> t;
    auto newTile = [](uiGame& self, const TileEvent* p) {
      if (p && p->tile) self.onNewTile(p->tile);
    };
    auto remove = [](uiGame& self, const TileEvent* p) {
      if (p && p->tile) self.onDelete(p->tile);
    };
    auto swap = [](uiGame& self, const TileEvent* p) {
      if (p && p->tile && p->tile2) self.onSwitch(p->tile, p->tile2);
    };
    t["newtile"] = newTile;
    t["undelete"] = newTile;
    // By the time the event arrives the tile already has its new position, so the start has to
    // come from the event's cell.
    t["move"] = [](uiGame& self, const TileEvent* p) {
      if (p && p->tile && p->hasCell) self.onMove(p->tile, p->cell, p->tile->position());
    };
    // The recorded move played backwards: from the tile's cell to the one it left.
    t["unmove"] = [](uiGame& self, const TileEvent* p) {
      if (p && p->tile && p->hasCell) self.onMove(p->tile, p->tile->position(), p->cell);
    };
    t["merge"] = [](uiGame& self, const TileEvent* p) {
      if (p && p->tile && p->tile2 && p->tile3) self.onMerge(p->tile, p->tile2, p->tile3);
    };
    t["unmerge"] = [](uiGame& self, const TileEvent* p) {
      if (p && p->tile && p->tile2 && p->tile3) self.onUnMerge(p->tile, p->tile2, p->tile3);
    };
    t["delete"] = remove;
    t["unnewtile"] = remove;
    // A swap is its own inverse, so the undo can share the handler.
    t["switch"] = swap;
    t["unswitch"] = swap;
    t["score"] = [](uiGame& self, const TileEvent* p) {
      if (p) self.controller_->setCurScore(p->number);
    };
    t["bestscore"] = [](uiGame& self, const TileEvent* p) {
      if (p) self.controller_->setBestScore(p->number);
    };
    t["deltascore"] = [](uiGame& self, const TileEvent* p) {
      if (p) self.onDeltaScore(p->number, p->tile);
    };
    // Goes through done(), so it counts inside a step and endStep() does not add a second report.
    t["stepDone"] = [](uiGame& self, const TileEvent*) { self.done(); };
    t["gameover"] = [](uiGame& self, const TileEvent* p) {
      self.controller_->onGameOver(p && !p->emptyList ? p->tile : nullptr);
    };
    t["validOperation"] = [](uiGame& self, const TileEvent*) { self.controller_->onValidOperation(); };
    t["newgame"] = [](uiGame& self, const TileEvent*) { self.controller_->onNewGame(true); };
    t["maxtile"] = [](uiGame& self, const TileEvent* p) { self.controller_->setMaxTile(p ? p->tile : nullptr); };
    // The undo reads the second tile of the event, where "maxtile" reads the first.
    t["unmaxtile"] = [](uiGame& self, const TileEvent* p) { self.controller_->setMaxTile(p ? p->tile2 : nullptr); };
    t["maxcat"] = [](uiGame& self, const TileEvent* p) { self.onMaxcat(p && !p->emptyList ? p->tile : nullptr); };
    t["swipespeed"] = [](uiGame& self, const TileEvent* p) {
      // Zero and negative speeds count as missing and fall back to the default, a scale of about
      // 0.996.
      self.timeScale_ = timeScaleForSpeed(p && p->speed > 0 ? std::optional<double>(p->speed) : std::nullopt);
    };
    t["lotteryOnReplay"] = [](uiGame& self, const TileEvent* p) {
      if (p && p->tile) self.onLottery(p->tile, p->target);
    };
    t["quickreset"] = [](uiGame& self, const TileEvent*) { self.onQuickReset(); };
    // "combo": nothing to show.
    return t;
  }();
  return table;
}

void uiGame::onNewTile(const TilePtr& tile) {
  auto sprite = placeNew(tile);
  put(tile->position(), sprite);
  sprite->stopAllActions();
  // The scale the controller gave the sprite is taken as its resting size, so the pop goes to 1.1
  // times that and back. The step is reported after 0.24 seconds, just before the controller hears
  // of the tile.
  const float s = sprite->getScale();
  std::weak_ptr<engine::Sprite> weakSprite = sprite;
  std::weak_ptr<uiGame> weak = weak_from_this();
  auto finish = doneAction();
  sprite->runAction(
      engine::Sequence::create({engine::ScaleTo::create(0.12f, 1.1f * s), engine::ScaleTo::create(0.12f, s), finish,
                                engine::CallFunc::create([weak, weakSprite, tile] {
                                  auto self = weak.lock();
                                  auto sp = weakSprite.lock();
                                  if (self && sp && self->controller_) self->controller_->onNewTile(tile, sp.get());
                                })}));
}

void uiGame::onMove(const TilePtr& tile, CellPoint from, CellPoint to) {
  (void)tile;
  auto sprite = at(from);
  // Clearing before storing keeps the sprite in the map even when both cells are the same. With no
  // sprite at the start no animation runs and nothing is counted for the step.
  put(from, nullptr);
  put(to, sprite);  // an empty entry moves too
  if (!sprite) return;
  sprite->setLocalZOrder(zOrder(to));
  sprite->stopAllActions();
  sprite->runAction(engine::Sequence::create({_moveAction(from, to), doneAction()}));
}

// The whole merge runs as one action on the grid, not on a tile, so it goes on after the two old
// sprites have been removed, and it reports a single operationDone. The controller's onMerge comes
// immediately, with the merged sprite already in the map but still invisible; its onMergeDone
// follows at the end, after operationDone.
void uiGame::onMerge(const TilePtr& merged, const TilePtr& target, const TilePtr& moving) {
  const CellPoint movingCell = moving->position();
  const CellPoint targetCell = target->position();
  // At least 1, because the target's wait divides by it. At d = 3 and scale 1, T is 0.06: the
  // target waits 0.04 and shrinks until 0.10, while the moving tile arrives at 0.06.
  const int d = std::max(1, distance(movingCell, targetCell));
  const double T = _timeForDistance(d) * timeScale_;
  const double M = _mergeTimeForDistance(d) * timeScale_;
  // Both old sprites are fetched before the map changes, since the merged sprite may take over one
  // of their cells.
  auto movingSprite = at(movingCell);
  auto targetSprite = at(targetCell);
  // The board forgets both tiles at once and holds the merged tile's sprite in
  // their place, hidden until it pops.
  put(movingCell, nullptr);
  put(targetCell, nullptr);
  auto sprite = placeNew(merged);
  put(merged->position(), sprite);
  // Read before the scale is overwritten, as the pop must end at this size. Cascading opacity
  // hides the sprite's children along with it.
  const float s = sprite->getScale();
  sprite->setScale(0.9f);
  sprite->setCascadeOpacityEnabled(true);
  sprite->setOpacity(0);

  std::vector<FiniteTimeActionPtr> branches;
  // The moving tile slides onto the target and goes.
  if (movingSprite) {
    branches.push_back(engine::TargetedAction::create(
        movingSprite, engine::Sequence::create({_moveAction(movingCell, targetCell), removeAction(movingSprite)})));
  }
  // The target waits T (d - 1) / d, shrinks over T, and goes; its name
  // card shrinks with it.
  if (targetSprite) shrinkAway(branches, targetSprite, secs(T * (d - 1) / d), secs(T));
  // A particle 0.3 T in; after another 0.7 T the new sprite shows and pops.
  std::weak_ptr<engine::Sprite> weakNew = sprite;
  // The particle placed for this merge; an endless emitter stops when the
  // merge has played, so that it finishes and leaves the board.
  auto placed = std::make_shared<std::weak_ptr<engine::Node>>();
  // At d = 1 and scale 1, T is 0.04 and M is 0.1: the particle comes at 0.012, the sprite shows at
  // 0.04, and two pop halves of 0.07 each end the merge at 0.18.
  branches.push_back(
      engine::Sequence::create({engine::DelayTime::create(secs(0.3 * T)), particleAction(merged->position(), placed),
                                engine::DelayTime::create(secs(0.7 * T)), engine::CallFunc::create([weakNew] {
                                  if (auto sp = weakNew.lock()) sp->setOpacity(255);
                                }),
                                engine::TargetedAction::create(
                                    sprite, engine::Sequence::create({engine::ScaleTo::create(secs(0.7 * M), 1.1f * s),
                                                                      engine::ScaleTo::create(secs(0.7 * M), s)}))}));
  // When all of it has ended, the scene hears of it.
  grid_->runAction(engine::Sequence::create(
      {engine::Spawn::create(std::move(branches)), doneAction(), mergeDoneAction(merged, sprite, placed)}));
  // The scene hears of the merge itself at once.
  controller_->onMerge(merged, target, moving);
}

void uiGame::onUnMerge(const TilePtr& merged, const TilePtr& target, const TilePtr& moving) {
  const CellPoint m = merged->position();
  const CellPoint movingCell = moving->position();
  auto mergedSprite = at(m);
  // Cleared before the two old tiles are mapped, because one of them may belong in this very cell.
  put(m, nullptr);
  std::vector<FiniteTimeActionPtr> steps;
  // The merged tile shrinks away.
  if (mergedSprite) {
    steps.push_back(engine::TargetedAction::create(
        mergedSprite, engine::Sequence::create({engine::ScaleTo::create(0.05f, 0.f), removeAction(mergedSprite)})));
  }
  // The moving tile pops at m and slides back; the target pops in place.
  auto movingSprite = controller_->createUiTile(moving);
  movingSprite->removeFromParent();
  movingSprite->setLocalZOrder(zOrder(movingCell));
  grid_->addTile(movingSprite, gridCell(m));
  // Both sprites are on the board from the start, so they stay hidden until the Show in their pop;
  // otherwise they would appear over the merged tile while it shrinks. At distance 1 and scale 1
  // the undo takes 0.05 + 0.1 + 0.04 = 0.19 seconds.
  movingSprite->setVisible(false);
  put(movingCell, movingSprite);
  auto targetSprite = placeNew(target);
  targetSprite->setVisible(false);
  put(target->position(), targetSprite);
  const float sm = movingSprite->getScale();
  const float st = targetSprite->getScale();
  auto pop = [](float s) {
    return engine::Sequence::create(
        {engine::Show::create(), engine::ScaleTo::create(0.05f, 1.1f * s), engine::ScaleTo::create(0.05f, s)});
  };
  steps.push_back(engine::Spawn::create(
      {engine::TargetedAction::create(movingSprite, engine::Sequence::create({pop(sm), _moveAction(m, movingCell)})),
       engine::TargetedAction::create(targetSprite, pop(st))}));
  steps.push_back(doneAction());
  grid_->runAction(engine::Sequence::create(std::move(steps)));
}

void uiGame::onDelete(const TilePtr& tile) {
  const CellPoint cell = tile->position();
  auto sprite = at(cell);
  put(cell, nullptr);
  if (!sprite) return;
  std::weak_ptr<uiGame> weak = weak_from_this();
  std::weak_ptr<engine::Sprite> w = sprite;
  sprite->stopAllActions();
  // Counted by hand because one callback both removes the sprite and reports. The report is sent
  // even if the sprite has gone by then, so the step still ends.
  started();
  sprite->runAction(engine::Sequence::create({engine::ScaleTo::create(0.05f, 0.f), engine::CallFunc::create([weak, w] {
                                                auto self = weak.lock();
                                                if (!self) return;
                                                if (auto sp = w.lock()) self->_removeTile(sp.get());
                                                self->done();
                                              })}));
}

void uiGame::onSwitch(const TilePtr& a, const TilePtr& b) {
  const CellPoint ca = a->position();
  const CellPoint cb = b->position();
  // Both entries are read before either is written, or one sprite would be lost. If one cell is
  // empty, the emptiness moves across too. Each sprite present reports its own end, so a full swap
  // reports twice.
  auto sa = at(ca);
  auto sb = at(cb);
  put(ca, sb);
  put(cb, sa);
  if (sa) {
    sa->setLocalZOrder(zOrder(cb));
    sa->stopAllActions();
    sa->runAction(engine::Sequence::create({_moveAction(ca, cb), doneAction()}));
  }
  if (sb) {
    sb->setLocalZOrder(zOrder(ca));
    sb->stopAllActions();
    sb->runAction(engine::Sequence::create({_moveAction(cb, ca), doneAction()}));
  }
}

void uiGame::onDeltaScore(long long delta, const TilePtr& tile) {
  if (delta == 0 || !tile) return;
  qv::ui::LabelParams params;
  // The sign is written separately from the absolute value: 120 gives "+120" and -30 gives "-30".
  // The label is not counted for the step, so play goes on while it floats up and fades.
  params.text = fmt::format("{}{}", delta > 0 ? "+" : "-", std::llabs(delta));
  params.font = kvq::FONT_YUES;
  params.size = 30;
  params.color = delta > 0 ? engine::Color4B{0x1c, 0xc2, 0xa5, 255} : engine::Color4B{0xaf, 0x36, 0x34, 255};
  params.outlineWidth = 2;
  params.outlineColor = kvq::COLOR_WHITE;
  auto label = qv::ui::newTTFLabel(params);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(grid_->pos(gridCell(tile->position()), {1.f, 1.f}));
  grid_->addChild(label, 1001);
  label->runAction(engine::Sequence::create(
      {engine::Spawn::create({engine::MoveBy::create(1.5f, {0.f, 50.f}), engine::FadeOut::create(1.5f)}),
       engine::RemoveSelf::create()}));
}

void uiGame::onMaxcat(const TilePtr& tile) {
  // The old marker goes before any check, so a null tile or one without a sprite leaves the board
  // with no marker.
  if (auto old = maxcat_.lock()) old->removeFromParent();
  maxcat_.reset();
  if (!tile) return;
  auto sprite = at(tile->position());
  if (!sprite) return;
  qv::ui::ButtonParams params;
  params.normal = kMaxcatImage;
  params.plist = true;
  params.cb = [](engine::ui::Widget*, engine::ui::Widget::TouchEventType, const std::any&) {
    Toast::makeText(kMaxcatToast);
  };
  auto marker = qv::ui::newButton(params);
  // Lets touches that begin on the marker pass on to what lies beneath it, so a swipe can start
  // there.
  marker->setSwallowTouches(false);
  marker->setTag(kMaxcatTag);
  marker->setAnchorPoint(kvq::AP_BC);
  marker->setPosition({sprite->getContentSize().width * 0.75f, 0.f});
  // As a child of the tile sprite the marker travels with it, without any action of its own. For a
  // tile 100 wide it sits at x = 75 on the bottom edge.
  sprite->addChild(marker);
  const float s = marker->getScale();
  marker->setScale(0.f);
  marker->runAction(
      engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.1f * s), engine::ScaleTo::create(0.1f, s)}));
  maxcat_ = marker;
}

void uiGame::onLottery(const TilePtr& tile, const std::any& target) {
  auto sprite = placeNew(tile);
  const CellPoint cell = tile->position();
  put(cell, sprite);
  // The landing point is noted before the sprite is moved to its starting place.
  const engine::Vec2 noted = sprite->getPosition();
  engine::Node* from = nullptr;
  // The pointer form of any_cast returns null on a mismatch instead of throwing, but it needs the
  // exact type: a shared_ptr to a subclass of Node would not match. Without a node the sprite
  // simply stays on its cell for the 0.2 seconds.
  if (const auto* node = std::any_cast<std::shared_ptr<engine::Node>>(&target))
    from = node->get();
  else if (const auto* raw = std::any_cast<engine::Node*>(&target))
    from = *raw;
  sprite->setGlobalZOrder(100);
  if (from) {
    const engine::Size sz = from->getContentSize();
    // The node may have a different parent, so its centre is taken through world space into the
    // grid's own coordinates.
    sprite->setPosition(grid_->convertToNodeSpace(from->convertToWorldSpace({sz.width / 2, sz.height / 2})));
  }
  sprite->stopAllActions();
  std::weak_ptr<uiGame> weak = weak_from_this();
  std::weak_ptr<engine::Sprite> w = sprite;
  auto finish = doneAction();
  sprite->runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, noted), engine::CallFunc::create([w] {
                                                if (auto sp = w.lock()) sp->setGlobalZOrder(0);
                                              }),
                                              finish, engine::CallFunc::create([weak, w, tile] {
                                                auto self = weak.lock();
                                                auto sp = w.lock();
                                                if (self && sp && self->controller_)
                                                  self->controller_->onNewTile(tile, sp.get());
                                              })}));
}

void uiGame::onQuickReset() {
  for (int x = 1; x <= rows_; ++x) {
    for (int y = 1; y <= cols_; ++y) {
      auto sprite = at({x, y});
      // Emptying the map at once lets new tiles take the cells while the old sprites are still
      // shrinking.
      put({x, y}, nullptr);
      if (!sprite) continue;
      sprite->stopAllActions();
      sprite->runAction(engine::Sequence::create({engine::ScaleTo::create(0.05f, 0.f), removeAction(sprite)}));
    }
  }
  // One report for the whole board, sent without waiting for the 0.05-second shrinks, which are
  // not counted. An empty board reports as well.
  done();
}
