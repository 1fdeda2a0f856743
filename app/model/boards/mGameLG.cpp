/*
 * Plays the swipe game with the number of valid swipes as its score, where fewer is better. A
 * swipe goes from move through slideAll to slideTile for each tile; if the board changed, the
 * score rises by one and a tile is added. The game-over test follows, and a finished game lowers
 * the best when it took fewer swipes. Each change is sent out as an event at once, so listeners
 * see merges and moves in the order they happen.
 */
#include "app/model/boards/mGameLG.h"

#include <algorithm>

#include "app/components/behavior/Event.h"
#include "app/model/boards/swipeMoveStart.h"
#include "app/model/player/mGuanka.h"
#include "app/net/Request.h"
#include "app/utilities/qvLog.h"

std::shared_ptr<mGameLG> mGameLG::create(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string) {
  std::shared_ptr<mGameLG> m(new mGameLG(std::move(guanka), rows, cols));
  return m;
}

mGameLG::mGameLG(std::shared_ptr<mGuanka> g, int r, int c) : mBoardModel(std::move(g), r, c, std::string()) {
  bestscore = 9999;
  bindEventsAndRules("mGameLG");
  grid = std::make_unique<mGrid>(rows, cols);
}

mGameLG::~mGameLG() = default;

// An absent payload is passed on as an empty std::any, so a listener has to test for a value
// before casting.
void mGameLG::_emit(std::string_view name, const TileEventRef& payload) {
  if (events_) events_->dispatchEventPayload(name, payload ? std::any(payload) : std::any());
}

void mGameLG::setScore(long long n) {
  score = n;
  _emit("score", tile_event::number(n));
}

void mGameLG::setBest(long long n) {
  bestscore = n;
  _emit("bestscore", tile_event::number(n));
}

void mGameLG::announceAll(const char* name) {
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c)
      if (const TilePtr& t = grid->getCellContent({r, c})) _emit(name, tile_event::tile(t));
}

void mGameLG::begin() {
  setBest(9999);
  setScore(0);
  grid->clear();
  // Replaces the 9999 shown a moment before with the player's stored best.
  setBest(guanka->hisBestScoreLg);
  setScore(0);
  if (gameconf_->initialState) gameconf_->initialState(*grid);
  announceAll("newtile");
  logBoard(++round_);
}

void mGameLG::reset() {
  setScore(0);
  // The "delete" events are read off the grid, so they must go out before it is cleared. The best
  // is left alone.
  announceAll("delete");
  grid->clear();
  if (gameconf_->initialState) gameconf_->initialState(*grid);
  announceAll("newtile");
}

void mGameLG::move(std::string_view direction, std::optional<double> speed) {
  const std::optional<char> read = swipe::direction(direction, "mGameLG");
  if (!read) return;
  if (TileEventRef p = swipe::speedPayload(speed)) _emit("swipespeed", p);
  const bool changed = slideAll(*read);
  // An empty board has nothing to slide, yet the swipe counts and brings a tile; otherwise the
  // game could not go on.
  if (changed || grid->empty()) {
    setScore(score + 1);
    addRandomTile();
  } else {
    _emit("stepDone");
  }
  logBoard(++round_);
  if (_gameOver()) {
    qv::log::debug("YOU LOSE");
    // The last swipe is already counted here. With no finished game yet, 37 swipes give min(37,
    // 9999) = 37. The best is set before "gameover", so a listener that calls save on that event
    // reports the new value.
    setBest(std::min(score, bestscore));
    _emit("gameover");
  }
}

bool mGameLG::slideAll(char dir) {
  const int dr = dir == 'u' ? -1 : (dir == 'd' ? 1 : 0);
  const int dc = dir == 'l' ? -1 : (dir == 'r' ? 1 : 0);
  // Clears the merge marks of the previous swipe, so that only products made during this one carry
  // them.
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c)
      if (mTile* t = grid->tileAt(r, c)) t->mergedFrom.reset();
  bool changed = false;
  for (int i = 0; i < rows; ++i) {
    // Walks from the target edge inwards, so that tiles ahead have already made room: on four
    // rows, 'd' visits rows 4, 3, 2, 1 and 'u' visits 1 to 4.
    const int r = dir == 'd' ? rows - i : i + 1;
    for (int j = 0; j < cols; ++j) {
      const int c = dir == 'r' ? cols - j : j + 1;
      // slideTile stands on the left of the ||, so it still runs for every tile after one has
      // changed.
      if (TilePtr tile = grid->getCellContent({r, c})) changed = slideTile(tile, dr, dc) || changed;
    }
  }
  return changed;
}

bool mGameLG::slideTile(const TilePtr& tile, int dr, int dc) {
  // Ends with farthest on the last free cell and next on the cell that stopped the tile. Sliding
  // left from (1,4) towards a tile at (1,1) gives farthest (1,2) and next (1,1).
  CellPoint farthest = tile->position();
  CellPoint next{farthest.x + dr, farthest.y + dc};
  while (grid->withinBounds(next) && grid->cellAvailable(next)) {
    farthest = next;
    next = {farthest.x + dr, farthest.y + dc};
  }
  TilePtr occupant = grid->getCellContent(next);
  if (occupant && mTile::canMerge(occupant.get(), tile.get()) && gameconf_->hasKey(occupant->nextidx())) {
    // The product is built on the occupant's cell and marked as merged; both old tiles leave the
    // grid before it is inserted there.
    TilePtr product = gameconf_->makeTile(occupant->x, occupant->y, occupant->nextidx());
    product->mergedFrom = true;
    grid->removeTile(tile->position());
    grid->removeTile(occupant->position());
    grid->insertTile(product);
    _emit("merge", tile_event::merged(product, occupant, tile));
    return true;
  }
  if (!tile->movable() || farthest == tile->position()) return false;
  const CellPoint old = tile->position();
  // Taken out under its old position before the position changes, so that no stale entry stays in
  // the old cell.
  grid->removeTile(old);
  tile->setPosition(farthest);
  grid->insertTile(tile);
  _emit("move", tile_event::moved(tile, old));
  return true;
}

void mGameLG::addRandomTile() {
  auto cell = grid->randomAvailableCell();
  // A full board or a rule table without a spawn rule adds nothing, and only a tile that was
  // really inserted is announced.
  if (!cell || !gameconf_->newTile) return;
  TilePtr t = gameconf_->newTile(cell->x, cell->y, NewTileArgs{grid.get(), 0});
  if (t && grid->insertTile(t)) _emit("newtile", tile_event::tile(t));
}

bool mGameLG::_gameOver() const {
  if (grid->cellsAvailable()) return false;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      const mTile* t = grid->tileAt(r, c);
      if (!t) continue;
      // Looking only right and down meets each neighbouring pair once, from its left or upper
      // tile.
      if (const mTile* right = c < cols ? grid->tileAt(r, c + 1) : nullptr; right && mTile::canTrulyMerge(*t, *right))
        return false;
      if (const mTile* below = r < rows ? grid->tileAt(r + 1, c) : nullptr; below && mTile::canTrulyMerge(*t, *below))
        return false;
    }
  return true;
}

void mGameLG::save() {
  qv::log::debug("mGameLG::save", bestscore);
  // Sends the best as it stands; move has already compared it with the finished score.
  Request::reportScoreLG(gamemode, bestscore);
}
