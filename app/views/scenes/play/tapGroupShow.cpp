/*
 * Plays the highlight, merge and fall of a tap-group board, and the undo of the last two. Handlers
 * bound in listen read the event's payload, change the board's map from cells to sprites at once
 * and report how long the actions take. highlight and unhighlightAll take no event: their caller
 * decides when to report, and the picture child on a tile is the only record that it is
 * highlighted. For falls, tiles, cells and entered are parallel lists joined by index.
 */
#include "app/views/scenes/play/tapGroupShow.h"

#include <algorithm>
#include <utility>

#include "app/model/boards/TileEvent.h"
#include "app/model/rules/tapSceneRules.h"
#include "app/utilities/qvLog.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uiGrid.h"
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"

tapGroupShow::tapGroupShow(TapBoard& board, Look look) : board_(board), look_(look) {}

void tapGroupShow::listen(std::weak_ptr<const void> owner, bool undo) {
  auto on = [this, owner](const char* name, void (tapGroupShow::*play)(const TapEvent&)) {
    board_.bridge->registerHandler(name, [this, owner, play](const TapEvent& e) {
      if (owner.lock()) (this->*play)(e);
    });
  };
  on("merge", &tapGroupShow::merge);
  on("move", &tapGroupShow::move);
  // Without undo the two reverse events get no handler from this show.
  if (!undo) return;
  on("unmerge", &tapGroupShow::unmerge);
  on("unmove", &tapGroupShow::unmove);
}

void tapGroupShow::highlight(const std::vector<TilePtr>& group, float seconds) {
  const float sc = scale();
  for (const auto& t : group) {
    auto* s = t ? board_.at(t->position()) : nullptr;
    if (!s) continue;
    // One picture per tile at most; its name is what unhighlightAll and merge look it up by.
    if (!s->getChildByName(TapBoard::kHighlightName)) {
      auto picture = qv::ui::newSprite(look_.highlightImage);
      picture->setName(TapBoard::kHighlightName);
      picture->setScale(sc);
      picture->setOpacity(0);
      // Measured from the middle of the bottom edge: a sprite 100 wide with the offset {3, 0} gets
      // its picture at {53, 0}.
      picture->setPosition({s->getContentSize().width / 2 + look_.highlightOffset.x, look_.highlightOffset.y});
      picture->setLocalZOrder(-1);
      s->addChild(picture);
      picture->runAction(engine::FadeIn::create(seconds));
    }
    // unhighlightAll plays the exact opposite, {5, -5} and back to sc, so a change here must be
    // made there too.
    s->runAction(engine::Spawn::create(
        {engine::MoveBy::create(seconds, {-5, 5}), engine::ScaleTo::create(seconds, 1.05f * sc)}));
  }
}

bool tapGroupShow::unhighlightAll(float seconds) {
  bool any = false;
  const float sc = scale();
  for (const auto& [key, s] : board_.uitiles()) {
    auto* picture = s->getChildByName(TapBoard::kHighlightName);
    // Tiles without the picture were not shifted, so moving them back would put them off their
    // cells.
    if (!picture) continue;
    any = true;
    s->runAction(
        engine::Spawn::create({engine::MoveBy::create(seconds, {5, -5}), engine::ScaleTo::create(seconds, sc)}));
    // The picture removes itself once faded; until then the tile still counts as highlighted.
    picture->runAction(engine::Sequence::create({engine::FadeOut::create(seconds), engine::RemoveSelf::create()}));
  }
  // Tells the caller whether there is a fade to wait for.
  return any;
}

void tapGroupShow::merge(const TapEvent& e) {
  if (!board_.playable(e)) return;
  const auto& p = TapBoard::payload(e);
  const CellPoint target = p.tile->position();
  const engine::Vec2 to = board_.grid()->pos({target.x, target.y});
  const float sc = scale();
  board_.mergeAway(
      p.tiles, 0.11f, "tap board - merge: no sprite on a cell of the group", [&](engine::Sprite* s, const TilePtr&) {
        // Goes at once, and does not travel with the tile. The scaling below also takes the sprite
        // from its highlighted 1.05 back to plain size while it converges and fades.
        s->removeChildByName(TapBoard::kHighlightName);
        s->runAction(engine::Spawn::create({engine::EaseInOut::create(engine::MoveTo::create(0.11f, to), 0.4f),
                                            engine::EaseInOut::create(engine::ScaleTo::create(0.11f, sc), 0.4f),
                                            engine::EaseInOut::create(engine::FadeOut::create(0.11f), 0.4f)}));
      });
  // Mapped at once: the next batches name this cell.
  board_.addMerged(p.tile, target)->runAction(board_.mergedAppear());
  if (onArrived) onArrived(p.tile);
  // Longer than the 0.11 s of the converging tiles, which leaves time for the new tile's
  // appearance.
  board_.done(e, 0.3f);
}

void tapGroupShow::move(const TapEvent& e) {
  if (!board_.playable(e, false)) return;
  const auto& p = TapBoard::payload(e);
  uiGrid* grid = board_.grid();
  // onArrived hears of entered tiles only under the event name "move"; for a merge it is called
  // with the merged tile.
  const bool falling = umBridge::eventName(*e) == "move";
  float longest = 0;
  // Take every sprite first, then map them: a column moves as one.
  std::vector<std::pair<engine::Sprite*, std::size_t>> moving;
  for (std::size_t i = 0; i < p.tiles.size(); ++i) {
    const auto& t = p.tiles[i];
    // A tile without a start cell cannot be placed and is passed over.
    if (!t || i >= p.cells.size()) continue;
    // An entered list shorter than the tiles counts as "not entered" for the rest.
    const bool entered = i < p.entered.size() && p.entered[i];
    engine::Sprite* s = nullptr;
    if (entered) {
      auto fresh = board_.createUiTile(t);
      // A new tile has no sprite to take, so one is made on its start cell and then falls like the
      // others.
      grid->addTile(fresh, {p.cells[i].x, p.cells[i].y});
      s = fresh.get();
      if (falling && onArrived) onArrived(t);
    } else {
      s = board_.take(p.cells[i]);
    }
    if (!s) {
      qv::log::error("tap board - move: no sprite on the start cell", tapSceneRules::cellKey(p.cells[i]));
      continue;
    }
    moving.emplace_back(s, i);
  }
  // Say one tile goes from cell 3 to 2 and another from 2 to 1. Mapping the first before the
  // second was taken would overwrite the second's entry, hence two loops.
  for (auto [s, i] : moving) {
    const auto& t = p.tiles[i];
    // Each tile falls for a time of its own distance; the event lasts as long as the longest fall,
    // or 0 if nothing moved.
    const float secs = tapSceneRules::fallTime(tapSceneRules::stepDistance(t->position(), p.cells[i]));
    longest = std::max(longest, secs);
    s->stopAllActions();
    s->runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(secs, grid->pos({t->x, t->y}))));
    board_.settle(s, t, t->position());
  }
  board_.done(e, longest);
}

void tapGroupShow::unmove(const TapEvent& e) {
  if (!board_.playable(e, false)) return;
  const auto& p = TapBoard::payload(e);
  uiGrid* grid = board_.grid();
  bool any = false;
  std::vector<std::pair<engine::Sprite*, std::size_t>> back;
  // Counts down without passing below zero on an unsigned index: three tiles give 2, 1, 0, and an
  // empty list gives no round.
  for (std::size_t n = p.tiles.size(); n-- > 0;) {
    const auto& t = p.tiles[n];
    if (!t || n >= p.cells.size()) continue;
    auto* s = board_.take(t->position());
    if (!s) continue;
    // These sprites were made by the fall itself, so undoing it frees them and sends none back.
    if (n < p.entered.size() && p.entered[n]) {
      board_.freeSprite(s);
      continue;
    }
    back.emplace_back(s, n);
  }
  for (auto [s, n] : back) {
    any = true;
    const CellPoint from = p.cells[n];
    s->stopAllActions();
    s->runAction(engine::EaseIn::create(engine::MoveTo::create(0.1f, grid->pos({from.x, from.y})), 0.4f));
    board_.settle(s, p.tiles[n], from);
  }
  // If tiles were only freed, or none was found, there is nothing to wait for.
  board_.done(e, any ? 0.1f : 0.f);
}

void tapGroupShow::unmerge(const TapEvent& e) {
  if (!board_.playable(e)) return;
  const auto& p = TapBoard::payload(e);
  uiGrid* grid = board_.grid();
  const CellPoint target = p.tile->position();
  // Cleared before the group returns, because a tile of the group may have its home on this cell.
  board_.freeSprite(board_.take(target));
  for (const auto& t : p.tiles) {
    if (!t) continue;
    auto s = board_.createUiTile(t);
    // Starts unseen on the merged cell, then fades in on the way home.
    s->setOpacity(0);
    grid->addTile(s, {target.x, target.y});
    const auto cell = t->position();
    s->runAction(
        engine::Spawn::create({engine::EaseIn::create(engine::MoveTo::create(0.1f, grid->pos({cell.x, cell.y})), 0.4f),
                               engine::FadeIn::create(0.1f)}));
    // Filed under its home cell while still on the way, so a following event finds it there.
    board_.put(cell, s.get());
  }
  board_.done(e, 0.1f);
}
