/*
 * Runs one board of a swipe game: a swipe slides and merges the tiles line by line, scores the
 * merges, spawns a tile, then saves and tests for the end. Changes go out through _emit, which
 * offers each event to the undo saver before it dispatches it. Swipes and item actions call the
 * saver's save before they touch the grid, and flush once a change has been announced. Grid, rule
 * table and saver are used without null checks, so construct has to run before begin, and begin
 * before the first move.
 */
#include "app/model/boards/mGame.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/model/boards/swipeMoveStart.h"
#include "app/model/player/mGuanka.h"
#include "app/model/plugins/pluginMergeCombo.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"

namespace {

// The vector of one step towards the swiped edge.
CellPoint vectorOf(char dir) {
  // CellPoint holds the row first, so 'u' lowers the row and 'l' lowers the column. Anything other
  // than u, d or l counts as right.
  switch (dir) {
    case 'u': return {-1, 0};
    case 'd': return {1, 0};
    case 'l': return {0, -1};
    default: return {0, 1};
  }
}

}  // namespace

const std::vector<std::string>& mGame::recordedEvents() {
  static const std::vector<std::string> names = {"move",   "merge",   "newtile", "delete",
                                                 "switch", "maxtile", "onhit",   "onhitdead"};
  return names;
}

std::shared_ptr<mGame> mGame::create(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType) {
  return make<mGame>(std::move(guanka), rows, cols, std::move(gameType));
}

mGame::mGame(std::shared_ptr<mGuanka> g, int r, int c, std::string type)
    : mBoardModel(std::move(g), r, c, std::move(type)) {}

mGame::~mGame() = default;

void mGame::construct() {
  // The event channel, the level record and the mode's rule table.
  bindEventsAndRules("mGame");
  // The persistence plug-in of the game type.
  bindPersistence();
  // The board.
  grid = _createMGrid();
  // Merge combos and the largest normal tile.
  combo_ = dynamic_cast<pluginMergeCombo*>(addComponent(pluginMergeCombo::kName));
  bindMaxTileRecord();
  // The undo record.
  maxtile.reset();
  stateSaver = _createStateSaver();
  stateSaver->setValidOps(recordedEvents());
  // A line is never longer than the longer side of the board: with 5 rows and 4 columns, room for
  // 5 pointers serves both rows and columns.
  lineBuf_.reserve(static_cast<std::size_t>(std::max(rows, cols)));
}

std::unique_ptr<mGrid> mGame::_createMGrid() { return std::make_unique<mGrid>(rows, cols); }

std::unique_ptr<mStateSaver> mGame::_createStateSaver() { return std::make_unique<mStateSaver>(*this); }

// --- events ---------------------------------------------------------------------

void mGame::_emit(std::string_view name, const TileEventRef& payload) {
  qv::log::debug("emit", name);
  // Recording comes before dispatch, so an event that a listener emits in turn is offered to the
  // saver after this one. The saver is created late in construct, and events before that are
  // dispatched without a record.
  if (stateSaver) stateSaver->saveOp(name, payload);
  _pureEmit(name, payload);
}

void mGame::_pureEmit(std::string_view name, const TileEventRef& payload) {
  if (!events_) return;
  // Nothing hears it: no listener at all, and no warning line to write.
  if (!qv::log::enabled(qv::log::kWarn) && !events_->mayHaveListeners()) return;
  // A null payload goes out as an empty any, so a listener has to test for a value before casting.
  events_->dispatchEventPayload(name, payload ? std::any(payload) : std::any());
}

bool mGame::_heard(std::string_view name) const {
  if (qv::log::enabled(qv::log::kWarn)) return true;
  if (stateSaver && stateSaver->isValidOp(name)) return true;
  return events_ && events_->hasListeners(name);
}

// --- scores and records -----------------------------------------------------------

void mGame::setScore(long long n) {
  // The field is written even when the event is skipped, and before it is sent, so a listener that
  // reads the model sees the new score.
  score = n;
  if (_heard("score")) _emit("score", tile_event::number(n));
}

void mGame::_setbestscore(long long n) {
  bestscore = n;
  if (_heard("bestscore")) _emit("bestscore", tile_event::number(n));
}

void mGame::_updateScore(long long delta, const TilePtr& tile) {
  // The score has to change first, because the best score is the larger of the two. With score 96,
  // best 100 and delta 8, both become 104; a negative delta lowers the score and leaves the best
  // at its value.
  setScore(score + delta);
  _setbestscore(std::max(score, bestscore));
  if (!_heard("deltascore")) return;
  auto p = TileEventRef::make();
  p->number = delta;
  p->tile = tile;
  _emit("deltascore", p);
}

void mGame::_updateMaxTile(const TilePtr& tile) {
  if (qv::log::enabled(qv::log::kDebug)) {
    qv::log::debug(fmt::format("max tile updated: cur[{}] new[{}]", maxtile ? maxtile->desc() : "nil",
                               tile ? tile->desc() : "nil"));
  }
  if (!tile) {
    maxtile.reset();
    _emit("maxtile");
    return;
  }
  if (!maxtile) {
    maxtile = tile;
    // maxtile keeps the tile itself while the event carries a clone, so later moves of the tile do
    // not alter the payload.
    _emit("maxtile", tile_event::tile(tile->clone()));
    return;
  }
  // Only a strictly higher score replaces the record: after a first tile scoring 64, a second one
  // scoring 64 raises no event. The record goes down only through a null tile.
  if (tile->score() > maxtile->score()) {
    auto p = TileEventRef::make();
    p->tile = tile->clone();
    p->tile2 = maxtile;
    maxtile = tile;
    _emit("maxtile", p);
  }
}

TilePtr mGame::_getMaxTile() const {
  TilePtr best;
  // Rows and columns count from 1, so the last cell of a 4x4 board is {4, 4}.
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      const TilePtr& t = grid->getCellContent({r, c});
      if (t && (!best || t->score() > best->score())) best = t;
    }
  return best;
}

// --- plug-in operations -------------------------------------------------------------

void mGame::mcOnReplay() {
  // combo_ is null when the component added in construct is not a pluginMergeCombo; the combo
  // calls then do nothing.
  if (combo_) combo_->mcOnReplay();
}

void mGame::mcOnBeginGame() {
  if (combo_) combo_->mcOnBeginGame();
}

void mGame::mcCheckIfTimeout() {
  if (combo_) combo_->mcCheckIfTimeout();
}

void mGame::mcUpdateMergeCombo(const TilePtr& product, const TilePtr& a, const TilePtr& b) {
  if (combo_) combo_->mcUpdateMergeCombo(product, a, b);
}

// --- one swipe ------------------------------------------------------------------------

void mGame::move(std::string_view direction, std::optional<double> speed) {
  const std::optional<char> read = swipe::direction(direction, "mGame");
  // An unreadable direction ends the swipe before anything is emitted or the undo saver is called.
  if (!read) return;
  const char dir = *read;
  // The swipe's speed.
  if (TileEventRef p = swipe::speedPayload(speed)) _emit("swipespeed", p);
  // The combo window and the undo record of this step.
  mcCheckIfTimeout();
  stateSaver->save();
  // Merge marks of the last swipe go.
  for (int i = 0, n = grid->cellCount(); i < n; ++i)
    if (mTile* t = grid->tileAtIndex(i)) t->mergedFrom.reset();

  // The walk.
  const bool changed = _moveTiles(dir);

  // Valid or not.
  if (changed || _gridEmpty()) {
    // This also runs for a swipe that moved nothing when _gridEmpty holds, so a board without
    // normal tiles gets a new one instead of being stuck.
    _addRandomCell();
    _emit("validOperation");
    stateSaver->flush();
  } else {
    // The same event that _undoDone emits, so the scene's input is released after a swipe without
    // effect too. The saver is not flushed here.
    _emit("stepDone");
  }
  // The board to the log, the largest tile, the save and the game-over test.
  _printGrid();
  _refreshMaxTile(kvq::EVT_MGAME_STEP);
  save();
  // The test has to follow the spawn, because the new tile may have filled the last free cell.
  if (_gameOver()) {
    save();
    _emit("gameover", tile_event::tile(_getMaxTile()));
  }
}

// Each line is walked from the swiped edge inwards, with ptr as the next slot to fill. Take A,
// gap, A, B in a row swiped left, where only the two As fit: the first A stays in column 1 and ptr
// becomes 2; the second A merges into column 1 and ptr stays 2; B then moves from column 4 to
// column 2.
bool mGame::_moveTiles(char dir) {
  // Lines and the slot pointer.
  const bool horizontal = dir == 'l' || dir == 'r';
  const bool towardsStart = dir == 'l' || dir == 'u';
  const int lineCount = horizontal ? rows : cols;
  const int lineLength = horizontal ? cols : rows;
  const int step = towardsStart ? 1 : -1;
  bool changed = false;
  auto cellOf = [horizontal](int line, int pos) { return horizontal ? CellPoint{line, pos} : CellPoint{pos, line}; };

  for (int line = 1; line <= lineCount; ++line) {
    if (horizontal) {
      // The tiles nearest the edge have to come first, or a tile would be moved into a slot that
      // is still occupied. The buffer holds plain pointers; the tiles the walk removes are the
      // current one or ones already passed.
      grid->rowAt(line, towardsStart, lineBuf_);
    } else {
      grid->colAt(line, towardsStart, lineBuf_);
    }
    int ptr = towardsStart ? 1 : lineLength;
    for (mTile* raw : lineBuf_) {
      const int pos = horizontal ? raw->y : raw->x;
      if (!raw->movable()) {
        // A fixed tile starts a new stretch: swiping left with one in column 3 sets ptr to 4, and
        // the next tile finds the fixed one directly ahead of it.
        ptr = pos + step;
        continue;
      }
      const int ahead = ptr - step;
      mTile* standing = (ahead >= 1 && ahead <= lineLength) ? grid->getCellContent(cellOf(line, ahead)).get() : nullptr;
      if (standing && mTile::canMerge(standing, raw)) {
        // Both leave their cells here; the merge finds them gone.
        TilePtr s = grid->removeTile(standing->position());
        TilePtr t = grid->removeTile(raw->position());
        // The product took the obstacle's cell, one step nearer the edge, so the free slot moves
        // along. Swiping left with an obstacle in column 1 and a merge in column 2, ptr goes from
        // 3 to 2.
        if (_mergeTiles(s, t, dir)) ptr -= step;
        changed = true;
        continue;
      }
      if (standing && standing->isObstacle()) {
        // The shared pointer keeps the obstacle alive while the hit takes it off the grid. If it
        // dies, ptr steps back and the tile slides into the freed cell.
        TilePtr s = grid->getCellContent(standing->position());
        if (_tryHitTile(*raw, s)) ptr -= step;
      }
      const int target = ptr;
      // The slot is used up even when the tile already stands in it, so the next tile lines up
      // behind.
      ptr += step;
      if (target != pos) {
        const CellPoint old = raw->position();
        const CellPoint to = cellOf(line, target);
        grid->moveTile(old, to);
        _emit("move", tile_event::moved(grid->getCellContent(to), old));
        changed = true;
      }
    }
  }
  // The capacity stays for the next swipe, but the pointers must go, since the grid may drop these
  // tiles before then.
  lineBuf_.clear();
  return changed;
}

bool mGame::_mergeTiles(const TilePtr& standing, const TilePtr& moving, char dir) {
  TilePtr product = _mergeTile(*standing, *moving);
  // During a swipe both cells are already empty at this point; the removals matter for a caller
  // whose tiles still stand on the grid.
  grid->removeTile(moving->position());
  grid->removeTile(standing->position());
  bool destroyed = false;
  const CellPoint v = vectorOf(dir);
  // The cell ahead of the product in the swipe's direction. For a merge in row 1 swiped up this is
  // row 0, off the board, so the lookup must give an empty pointer there.
  const CellPoint beyond{product->x + v.x, product->y + v.y};
  if (TilePtr target = grid->getCellContent(beyond)) {
    if (_tryHitTile(*product, target)) {
      product->setPosition(beyond);
      destroyed = true;
    }
  }
  // The product goes on the grid only now, because the hit decides its cell: the standing tile's,
  // or that of the destroyed obstacle.
  grid->insertTile(product);
  _onTileMerged(product, standing, moving);
  _updateMaxTile(product);
  // The rule table's mergeScore decides the points when it is set; otherwise the merge is worth
  // the product's own score.
  const long long points =
      gameconf_->mergeScore ? gameconf_->mergeScore(*standing, *moving, *product) : product->score();
  _updateScore(points, product);
  mcUpdateMergeCombo(product, standing, moving);
  return destroyed;
}

TilePtr mGame::_mergeTile(const mTile& standing, const mTile& moving) {
  // Callers test the pair beforehand, so a misfit here means a broken invariant, and the process
  // ends rather than play on with a wrong board.
  if (!mTile::canMerge(&standing, &moving)) {
    qv::log::error("mGame::_mergeTile - tiles that do not fit", standing.desc(), moving.desc());
    std::abort();
  }
  TilePtr product = mTile::create(standing.x, standing.y, gameconf_->tileType(standing.nextidx()));
  // The mark lets _tryHitTile accept the product from an adjacent cell. move clears it at the
  // start of the next swipe.
  product->mergedFrom = true;
  return product;
}

bool mGame::_tryHitTile(const mTile& hitter, const TilePtr& target) {
  if (!target || !target->isObstacle()) return false;
  const int distance = std::abs(hitter.x - target->x) + std::abs(hitter.y - target->y);
  // A tile that slid needs a run-up: from column 4 to an obstacle in column 1 the distance is 3
  // and it hits, while one already resting in column 2 does not. A merged product hits from next
  // to the obstacle.
  if (!hitter.mergedFrom.value_or(false) && distance <= 1) return false;
  target->onHit();
  if (target->dead()) {
    uifunc::dispatchEvent("sGame13_onTileZhangai1Dead");
    grid->removeTile(target->position());
    // This is the way the hitter travels: a hitter in row 3 and a target in row 1 give 'u'.
    const char direction = hitter.x > target->x ? 'u' : hitter.x < target->x ? 'd' : hitter.y > target->y ? 'l' : 'r';
    auto p = TileEventRef::make();
    p->tile = target;
    p->direction.assign(1, direction);
    _emit("onhitdead", p);
    _emit("delete", tile_event::tile(target));
    return true;
  }
  _emit("onhit", tile_event::tile(target));
  return false;
}

void mGame::_onTileMerged(const TilePtr& product, const TilePtr& standing, const TilePtr& moving) {
  _emit("merge", tile_event::merged(product, standing, moving));
}

void mGame::_onTileCreated(const TilePtr& tile) { _emit("newtile", tile_event::tile(tile)); }

TilePtr mGame::_createNewTile(CellPoint cell) {
  // Looked up at every spawn: the tutorial swaps the rule while a game runs.
  if (!gameconf_->newTile) return nullptr;
  return gameconf_->newTile(cell.x, cell.y, NewTileArgs{grid.get(), 0});
}

void mGame::_addRandomCell() {
  if (!grid->cellsAvailable()) return;
  auto cell = grid->randomAvailableCell();
  if (!cell) return;
  TilePtr tile = _createNewTile(*cell);
  if (!tile) return;
  // The event goes out only for a tile the grid accepted, so listeners do not hear of one that is
  // not on the board.
  if (!grid->insertTile(tile)) {
    qv::log::error("mGame::_addRandomCell - spawn for a taken cell", tile->desc());
    return;
  }
  _onTileCreated(tile);
}

// A board that holds only tiles the rule table does not call normal counts as empty as well.
bool mGame::_gridEmpty() {
  if (grid->empty()) return true;
  if (!gameconf_->isNormalTile) return true;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c)
      if (mTile* t = grid->tileAt(r, c); t && gameconf_->isNormalTile(*t)) return false;
  return true;
}

// A full board is over when no neighbours fit. The last column and last row are tested on their
// own, since the final loop looks right and down from the other cells. On a 4x4 board that makes 3
// + 3 + 18 = 24 pairs, each tested once.
bool mGame::_gameOver() {
  if (grid->cellsAvailable()) return false;
  auto fits = [this](int r1, int c1, int r2, int c2) {
    mTile* a = grid->tileAt(r1, c1);
    mTile* b = grid->tileAt(r2, c2);
    return a && b && mTile::canTrulyMerge(*a, *b);
  };
  for (int r = 1; r < rows; ++r)
    if (fits(r, cols, r + 1, cols)) return false;
  for (int c = 1; c < cols; ++c)
    if (fits(rows, c, rows, c + 1)) return false;
  for (int r = 1; r < rows; ++r)
    for (int c = 1; c < cols; ++c)
      if (fits(r, c, r + 1, c) || fits(r, c, r, c + 1)) return false;
  return true;
}

void mGame::checkIfGameOver() {
  if (_gameOver()) {
    save();
    _emit("gameover", tile_event::tile(_getMaxTile()));
  }
}

// --- lifecycle ----------------------------------------------------------------------

void mGame::begin() {
  qv::log::info("Game begin");
  stateSaver->clearAll();
  _setbestscore(bestscore);
  setScore(0);
  // The record has to be empty before load, so that a saved largest tile is taken over whatever
  // the last game reached.
  _updateMaxTile(nullptr);
  round_ = 0;
  load();
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c)
      if (const TilePtr& t = grid->getCellContent({r, c})) {
        // getCellContent gives a reference into the grid; the copy keeps the tile alive should a
        // listener empty the cell during the event. loadLayout places its tiles without events, so
        // they are announced here.
        TilePtr keep = t;
        _onTileCreated(keep);
      }
  _refreshMaxTile(kvq::EVT_MGAME_BEGIN);
  _printGrid();
  mcOnBeginGame();
}

void mGame::load() {
  grid->clear();
  const std::optional<nlohmann::json> saved = _getSavedGameData();
  long long best = _getSavedBestScore();
  _setbestscore(best);
  if (!saved || !saved->is_object()) {
    gameconf_->initialState(*grid);
    qv::log::info("No saved data, create new layout");
    _emit("newgame", tile_event::none());
    return;
  }
  // A missing or non-numeric entry reads as 0, so a partly filled save still loads.
  auto number = [&saved](const char* key) -> long long {
    auto it = saved->find(key);
    return (it != saved->end() && it->is_number()) ? it->get<long long>() : 0;
  };
  setScore(number("curscore"));
  // The largest of the three wins: with a current score of 300, a saved best of 250 and a
  // separately stored best of 280, the best becomes 300.
  _setbestscore(std::max({score, number("bestscore"), best}));

  bool layoutLoaded = false;
  if (auto it = saved->find("layout"); it != saved->end() && !it->is_null()) {
    if (SavedLayout::fromJson(*it, loadBuf_)) {
      loadLayout(loadBuf_);
    } else {
      qv::log::debug("PANIC");
      // loadLayout did not run on this path, so the flag is set by hand. quickreset also puts the
      // score just read back to 0.
      loadFailed_ = true;
      quickreset();
    }
    // saved is a local value, so the refused layout can still be read after quickreset has dropped
    // the stored game.
    if (loadFailed_) keepRefusedLayout(*it);
    layoutLoaded = !loadFailed_;
    if (gameconf_->afterLoad) gameconf_->afterLoad(*grid);
    if (_gameOver()) _emit("gameover", tile_event::none());
    qv::log::info("Load saved data");
  } else {
    gameconf_->initialState(*grid);
    qv::log::info("No saved data, create new layout");
    _emit("newgame", tile_event::none());
    layoutLoaded = true;
  }
  // A saved game whose layout was broken does not hand its largest tile on
  // to the new game that replaced it.
  if (auto it = saved->find("maxtile"); layoutLoaded && it != saved->end() && it->is_object()) {
    // A loose tile that never enters the grid; it becomes the record only if its data is complete
    // and its type known.
    auto t = mTile::create(0, 0, "");
    if (t->unserialize(TileRecord::fromJson(*it)) && gameconf_->knowsType(t->value())) {
      _updateMaxTile(t);
    }
  }
}

void mGame::loadLayout(const SavedLayout& layout) {
  grid->clear();
  loadFailed_ = false;
  for (const TileRecord& rec : layout.tiles) {
    auto tile = mTile::create(0, 0, "");
    const bool complete = tile->unserialize(rec);
    if (!complete || !gameconf_->knowsType(tile->value()) || !grid->insertTile(tile)) {
      qv::log::debug("PANIC");
      // Overrides that add data after the base call have to test loadFailed() first, because the
      // board then holds a new game and not the saved one.
      loadFailed_ = true;
      quickreset();
      return;
    }
  }
}

void mGame::saveLayout(SavedLayout& out) {
  grid->serializeInto(out.tiles);
  // save reuses one buffer, so extras from an earlier save are removed here. An override fills
  // meta after calling this.
  if (!out.meta.is_null()) out.meta = nullptr;
}

void mGame::resetScoresAndRecord() {
  qv::log::info("Game reset");
  _setSavedGameData(nullptr);
  _emit("newgame", tile_event::none());
  // The score has to be reported before setScore(0), or the finished game would be reported with
  // 0.
  reportScore();
  stateSaver->clearAll();
  setScore(0);
  _setbestscore(bestscore);
  _updateMaxTile(nullptr);
  round_ = 0;
}

void mGame::reset(const std::optional<ResetOpts>& opts) {
  resetScoresAndRecord();
  // The delete events need the tiles still on the grid, so they go out before it is cleared.
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c)
      if (const TilePtr& t = grid->getCellContent({r, c})) _emit("delete", tile_event::tile(t));
  grid->clear();
  gameconf_->initialState(*grid);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c)
      if (const TilePtr& t = grid->getCellContent({r, c})) {
        TilePtr keep = t;
        _onTileCreated(keep);
      }
  if (opts && opts->type == "lottery") {
    // An unknown key costs only the extra tile; the new game goes on without it.
    if (!gameconf_->hasKey(opts->key)) {
      qv::log::warn("mGame::reset - lottery tile of an unknown key", opts->key);
    } else if (auto cell = grid->randomAvailableCell()) {
      TilePtr tile = gameconf_->makeTile(cell->x, cell->y, opts->key);
      grid->insertTile(tile);
      auto p = TileEventRef::make();
      p->tile = tile;
      p->target = opts->target;
      _emit("lotteryOnReplay", p);
      _updateScore(tile->score(), tile);
    }
  }
  mcOnReplay();
  _refreshMaxTile(kvq::EVT_MGAME_REPLAY);
}

// Unlike reset, this sends one "quickreset" event in place of a delete and a newtile for each
// tile.
void mGame::quickreset() {
  resetScoresAndRecord();
  _emit("quickreset", tile_event::none());
  grid->clear();
  gameconf_->initialState(*grid);
}

void mGame::save() {
  saveBuf_.bestscore = bestscore;
  saveBuf_.curscore = score;
  saveLayout(saveBuf_.layout);
  if (maxtile) {
    // The record is created once and then overwritten, so repeated saves reuse its storage.
    if (!saveBuf_.maxtile) saveBuf_.maxtile.emplace();
    maxtile->serializeInto(*saveBuf_.maxtile);
  } else {
    saveBuf_.maxtile.reset();
  }
  _setSavedGameData(&saveBuf_);
  qv::log::infof("Save::score[%d] bestscore[%d]", score, bestscore);
}

void mGame::reportScore() { _reportScore(score); }

// --- items ----------------------------------------------------------------------------

void mGame::deleteTile(CellPoint cell) {
  TilePtr tile = grid->getCellContent(cell);
  if (!tile) return;
  // Only an occupied cell gets this far, so tapping an empty one leaves the undo record alone.
  stateSaver->save();
  grid->removeTile(cell);
  _emit("delete", tile_event::tile(tile));
  _updateScore(-tile->score(), tile);
  _refreshMaxTile(kvq::EVT_MGAME_HDH_USED, tile);
  stateSaver->flush();
}

void mGame::switchTiles(CellPoint a, CellPoint b) {
  TilePtr ta = grid->getCellContent(a);
  TilePtr tb = grid->getCellContent(b);
  if (!ta || !tb || ta == tb) {
    qv::log::warn("mGame::switchTiles - two occupied, different cells are needed");
    return;
  }
  stateSaver->save();
  grid->swapTiles(a, b);
  auto p = TileEventRef::make();
  // The clones are taken after the swap, and later moves of the two tiles do not change them.
  p->tile = ta->clone();
  p->tile2 = tb->clone();
  _emit("switch", p);
  stateSaver->flush();
}

void mGame::resetToPrevState() {
  qv::log::info("resetToPrevState");
  if (!stateSaver->undo()) {
    // Nothing to undo: release the scene's input all the same.
    _undoDone();
    return;
  }
  _refreshMaxTile(kvq::EVT_MGAME_HM_USED);
}

void mGame::_undoOperations(const UndoOps& ops) {
  std::string un;
  // Events are undone newest first: a move, a merge and a newtile come back as "unnewtile",
  // "unmerge", "unmove". _pureEmit keeps them out of the undo record.
  for (auto it = ops.ops.rbegin(); it != ops.ops.rend(); ++it) {
    un.assign("un").append(it->name);
    if (qv::log::enabled(qv::log::kDebug)) qv::log::debug("undo " + std::string(it->name));
    _pureEmit(un, it->payload);
  }
}

void mGame::_undoDone() { _emit("stepDone"); }

// --- the debug log of the board ----------------------------------------------------------

void mGame::_printGrid() { logBoard(++round_); }
