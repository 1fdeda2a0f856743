#include "app/views/scenes/play/tapConvergeShow.h"

#include <algorithm>
#include <utility>

#include "app/model/boards/TileEvent.h"
#include "app/model/rules/tapSceneRules.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/scenes/play/GameController.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"

tapConvergeShow::tapConvergeShow(TapBoard& board, Look look) : board_(board), look_(std::move(look)) {}

void tapConvergeShow::listen(std::weak_ptr<const void> owner) {
  auto on = [this, owner](const char* name, std::function<void(tapConvergeShow&, const TapEvent&)> play) {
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
  const auto& p = TapBoard::payload(e);
  uiGrid* grid = board_.grid();
  if (!p.tile || !grid) {
    board_.done(e);
    return;
  }
  const CellPoint from = back ? p.tile->position() : p.cell;
  const CellPoint to = back ? p.cell : p.tile->position();
  auto* s = board_.take(from);
  if (!s) {
    qv::log::error("tap lattice - slide: no sprite on the point", tapSceneRules::cellKey(from));
    board_.done(e);
    return;
  }
  const float secs = slideTimeOf(tapSceneRules::stepDistance(from, to));
  s->stopAllActions();
  auto move = engine::MoveTo::create(secs, grid->pos({to.x, to.y}));
  if (!back && look_.easedSlide)
    s->runAction(engine::EaseQuarticActionOut::create(move));
  else
    s->runAction(move);
  auto copy = p.tile->clone();
  copy->setPosition(to);
  setTileOfSprite(*s, copy);
  board_.put(to, s);
  board_.done(e, secs);
}

void tapConvergeShow::merge(const TapEvent& e) {
  const auto& p = TapBoard::payload(e);
  uiGrid* grid = board_.grid();
  if (!p.tile || !grid) {
    board_.done(e);
    return;
  }
  const CellPoint target = p.tile->position();
  int d = 0;
  for (const auto& t : p.tiles)
    if (t) d = std::max(d, tapSceneRules::stepDistance(t->position(), target));
  const float secs = slideTimeOf(d);
  const engine::Vec2 to = grid->pos({target.x, target.y});
  for (const auto& t : p.tiles) {
    auto* s = t ? board_.take(t->position()) : nullptr;
    if (!s) {
      qv::log::error("tap lattice - merge: no sprite on a source point",
                     t ? tapSceneRules::cellKey(t->position()) : "");
      continue;
    }
    s->stopAllActions();
    if (!(t->position() == target)) s->runAction(engine::MoveTo::create(secs, to));
    // The board's clock is cleared with the board, so `this` is still there.
    board_.after(secs, [this, s] { board_.freeSprite(s); });
  }
  auto made = board_.createUiTile(p.tile);
  made->setOpacity(0);
  grid->addTile(made, {target.x, target.y});
  board_.put(target, made.get());
  const float sc = static_cast<float>(board_.scale());
  made->runAction(engine::Sequence::create(
      {engine::DelayTime::create(secs),
       engine::Spawn::create(
           {engine::FadeIn::create(0.1f), engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f * sc),
                                                                    engine::ScaleTo::create(0.1f, sc)})})}));
  board_.done(e, secs + 0.2f);
  if (onMerged) onMerged(p, made.get(), secs);
}

void tapConvergeShow::unmerge(const TapEvent& e) {
  const auto& p = TapBoard::payload(e);
  uiGrid* grid = board_.grid();
  if (!p.tile || !grid) {
    board_.done(e);
    return;
  }
  const CellPoint target = p.tile->position();
  if (auto* old = board_.take(target)) {
    old->stopAllActions();
    old->runAction(engine::ScaleTo::create(0.05f, 0.f));
    board_.after(0.05f, [this, old] { board_.freeSprite(old); });
  }
  int d = 0;
  for (const auto& t : p.tiles)
    if (t) d = std::max(d, tapSceneRules::stepDistance(t->position(), target));
  const float secs = slideTimeOf(d);
  for (const auto& t : p.tiles) {
    if (!t) continue;
    auto s = board_.createUiTile(t);
    grid->addTile(s, {target.x, target.y});
    const CellPoint home = t->position();
    board_.put(home, s.get());
    s->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.05f), engine::MoveTo::create(secs, grid->pos({home.x, home.y}))}));
  }
  board_.done(e, 0.05f + secs);
}

void tapConvergeShow::swap(const TapEvent& e) {
  const auto& p = TapBoard::payload(e);
  const int d = p.tile && p.tile2 ? tapSceneRules::stepDistance(p.tile->position(), p.tile2->position()) : 0;
  board_.swap(e, p.tile, p.tile2, slideTimeOf(d));
}
