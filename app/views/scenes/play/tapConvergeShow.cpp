/*
 * Turns the batched events of a tap-converge lattice into sprite actions. Each method reads the
 * event's payload, updates the board's map from cells to sprites at once, starts the actions, and
 * tells the board after how many seconds the event is over. The map therefore runs ahead of the
 * picture: a sprite is already filed under its new cell while it still slides.
 */
#include "app/views/scenes/play/tapConvergeShow.h"

#include <algorithm>
#include <utility>

#include "app/model/boards/TileEvent.h"
#include "app/model/rules/tapSceneRules.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/uiGrid.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"

tapConvergeShow::tapConvergeShow(TapBoard& board, Look look) : board_(board), look_(std::move(look)) {}

void tapConvergeShow::listen(std::weak_ptr<const void> owner) {
  auto on = [this, owner](const char* name, std::function<void(tapConvergeShow&, const TapEvent&)> play) {
    // The handler keeps a bare `this`, so the owner is checked first; the show must live at least
    // as long as that owner.
    board_.bridge->registerHandler(name, [this, owner, play](const TapEvent& e) {
      if (owner.lock()) play(*this, e);
    });
  };
  on("move", [](tapConvergeShow& s, const TapEvent& e) { s.slide(e, false); });
  on("unmove", [](tapConvergeShow& s, const TapEvent& e) { s.slide(e, true); });
  on("merge", &tapConvergeShow::merge);
  on("unmerge", &tapConvergeShow::unmerge);
  on("switch", &tapConvergeShow::swap);
  on("unswitch", &tapConvergeShow::swap);
}

void tapConvergeShow::slide(const TapEvent& e, bool back) {
  if (!board_.playable(e)) return;
  const auto& p = TapBoard::payload(e);
  // The tile already stands on its forward goal and p.cell is the other end. With the tile at {2,
  // 3} and p.cell {2, 1}, a move runs from {2, 1} to {2, 3} and an undo the other way.
  const CellPoint from = back ? p.tile->position() : p.cell;
  const CellPoint to = back ? p.cell : p.tile->position();
  auto* s = board_.take(from);
  if (!s) {
    qv::log::error("tap lattice - slide: no sprite on the point", tapSceneRules::cellKey(from));
    // Still reported done, so a missing sprite does not leave the event open.
    board_.done(e);
    return;
  }
  const float secs = slideTimeOf(tapSceneRules::stepDistance(from, to));
  // Ends an unfinished slide, which would otherwise pull the sprite against the new one.
  s->stopAllActions();
  auto move = engine::MoveTo::create(secs, board_.grid()->pos({to.x, to.y}));
  if (!back && look_.easedSlide)
    s->runAction(engine::EaseQuarticActionOut::create(move));
  else
    s->runAction(move);
  board_.settle(s, p.tile, to);
  board_.done(e, secs);
}

void tapConvergeShow::merge(const TapEvent& e) {
  if (!board_.playable(e)) return;
  const auto& p = TapBoard::payload(e);
  const CellPoint target = p.tile->position();
  const float secs = convergeTime(p);
  const engine::Vec2 to = board_.grid()->pos({target.x, target.y});
  board_.mergeAway(p.tiles, secs, "tap lattice - merge: no sprite on a source point",
                   [&](engine::Sprite* s, const TilePtr& t) {
                     // A tile already on the target stays put.
                     if (!(t->position() == target)) s->runAction(engine::MoveTo::create(secs, to));
                   });
  auto* made = board_.addMerged(p.tile, target);
  // The new sprite waits until the farthest tile has arrived. If that takes 0.2 s, the event is
  // done after 0.4 s.
  made->runAction(engine::Sequence::create({engine::DelayTime::create(secs), board_.mergedAppear()}));
  board_.done(e, secs + 0.2f);
  if (onMerged) onMerged(p, made, secs);
}

void tapConvergeShow::unmerge(const TapEvent& e) {
  if (!board_.playable(e)) return;
  const auto& p = TapBoard::payload(e);
  uiGrid* grid = board_.grid();
  const CellPoint target = p.tile->position();
  // Taken off the map before the sources are put back, since one of them may belong on this same
  // point. The sprite itself is freed only after its 0.05 s shrink.
  if (auto* old = board_.take(target)) {
    old->stopAllActions();
    old->runAction(engine::ScaleTo::create(0.05f, 0.f));
    board_.after(0.05f, [this, old] { board_.freeSprite(old); });
  }
  const float secs = convergeTime(p);
  for (const auto& t : p.tiles) {
    if (!t) continue;
    auto s = board_.createUiTile(t);
    grid->addTile(s, {target.x, target.y});
    const CellPoint home = t->position();
    board_.put(home, s.get());
    // The delay equals the shrink above, so the tiles set off once the merged one has vanished.
    s->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.05f), engine::MoveTo::create(secs, grid->pos({home.x, home.y}))}));
  }
  board_.done(e, 0.05f + secs);
}

// Tiles 1, 3 and 2 steps away give the time of 3 steps; nearer ones move more slowly and arrive
// together with the farthest. Null tiles are skipped.
float tapConvergeShow::convergeTime(const TileEvent& p) const {
  const CellPoint target = p.tile->position();
  int d = 0;
  for (const auto& t : p.tiles)
    if (t) d = std::max(d, tapSceneRules::stepDistance(t->position(), target));
  return slideTimeOf(d);
}

void tapConvergeShow::swap(const TapEvent& e) {
  const auto& p = TapBoard::payload(e);
  // With either tile missing the distance is 0, and so is the time.
  const int d = p.tile && p.tile2 ? tapSceneRules::stepDistance(p.tile->position(), p.tile2->position()) : 0;
  board_.swap(e, p.tile, p.tile2, slideTimeOf(d));
}
