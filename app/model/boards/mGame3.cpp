/*
 * Plays the tap game: a tap on a free cell finds the nearest tiles on its lines, runs merge rounds
 * and then brings one new tile. The base class drives the rounds and calls back into
 * chooseFirstRound for the tiles of the first merge and into _scoreMerge for its points.
 * stateSaver_ brackets a changing tap, with save before the grid changes and flush after the new
 * tile. Both begin and reset end in loadOrNewGame, which sets up score, best and grid, so it has
 * to run before the first tap.
 */
#include "app/model/boards/mGame3.h"

#include <algorithm>

#include "app/configs/kvq.h"
#include "app/model/boards/SavedGame.h"
#include "app/model/boards/mStateSaverHuanghou.h"
#include "app/utilities/qvLog.h"

std::shared_ptr<mGame3> mGame3::create(std::shared_ptr<mGuanka> guanka, int rows, int cols, std::string gameType) {
  std::shared_ptr<mGame3> m(new mGame3(std::move(guanka), rows, cols, std::move(gameType)));
  m->construct();
  return m;
}

mGame3::mGame3(std::shared_ptr<mGuanka> g, int r, int c, std::string type)
    : mTapConverge(std::move(g), r, c, std::move(type)) {}

mGame3::~mGame3() = default;

void mGame3::construct() {
  bindEventsAndRules();
  keepSavedGameAndUndo(std::make_unique<mStateSaverHuanghou>(*this));
  reserveLines();
}

// --- the game ---------------------------------------------------------------------

void mGame3::begin() {
  _emit("bestscore", numberPayload(bestscore));
  _emit("score", numberPayload(0));
  loadOrNewGame();
}

// Starts from zero and an empty board, then takes over whatever the saved game holds. Score and
// best can be restored even when no layout is, because the layout is tested separately; `placed`
// stays false then and the opening tiles are laid.
void mGame3::loadOrNewGame() {
  maxtile.reset();
  score = 0;
  _emit("score", numberPayload(0));
  clearBoard();
  auto saved = _getSavedGameData();
  bestscore = _getSavedBestScore();
  _emit("bestscore", numberPayload(bestscore));
  bool placed = false;
  if (saved && saved->is_object()) {
    score = storedNumber(*saved, "curscore");
    _emit("score", numberPayload(score));
    // The best is the largest of three sources, so a stale record cannot lower it: a stored best
    // of 500, a stored score of 620 and a separately kept best of 580 give 620.
    bestscore = std::max({storedNumber(*saved, "bestscore"), score, bestscore});
    _emit("bestscore", numberPayload(bestscore));
    // A replay stores no layout (null); an empty list is an empty board.
    auto it = saved->find("layout");
    if (it != saved->end() && !it->is_null()) {
      placed = placeStoredLayout(*it);
      if (placed) {
        qv::log::info("Load saved data");
        if (_gameOver()) _emit("gameover");
      }
    }
  }
  // Reached with no saved game, a null layout or a refused one. The grid is cleared again so that
  // the opening tiles cannot mix with any a refused layout put down.
  if (!placed) {
    grid->clear();
    if (gameconf_->initialState) gameconf_->initialState(*grid);
    qv::log::info("No saved data, create new layout");
    _emit("newgame");
  }
  // Listeners get clones, so later changes to the board's own tiles do not show in a payload still
  // waiting to be played.
  grid->traverse([&](int, int, const TilePtr& t) {
    if (t) _emit("newtile", tilePayload(t->clone()));
  });
  _refreshMaxTile(kvq::EVT_MGAME_REPLAY);
  _emit("onBatchDone");
}

// The order matters: reportScore and save need the finished score, which loadOrNewGame zeroes, and
// the layout must be dropped after save but before loadOrNewGame reads the saved game, or the
// finished board would come back.
void mGame3::reset() {
  qv::log::info("Game reset");
  reportScore();
  save();
  deleteSavedLayout();
  stateSaver_->clearAll();
  loadOrNewGame();
}

void mGame3::save() { saveGame(); }

void mGame3::reportScore() { _reportScore(score); }

void mGame3::deleteSavedLayout() { dropSavedLayout(); }

// --- a tap --------------------------------------------------------------------------

void mGame3::onCellTouched(CellPoint pos) {
  if (!onBoard(pos) || !grid->cellAvailable(pos)) {
    endTap();
    return;
  }
  // Without lines a tap does nothing, except on an empty board: there it brings a tile, since no
  // tap could otherwise ever find a tile to draw.
  if (!buildLines(pos)) {
    if (grid->empty()) {
      stateSaver_->save();
      _emit("validOperation");
      _addRandomCell();
      stateSaver_->flush();
    }
    endTap();
    return;
  }
  // The undo snapshot must be taken before runRounds moves tiles. The spawn comes before flush so
  // that it belongs to the same undo step.
  stateSaver_->save();
  if (runRounds()) {
    _emit("validOperation");
    _addRandomCell();
    stateSaver_->flush();
  }
  save();
  _refreshMaxTile(kvq::EVT_MGAME_STEP);
  if (_gameOver()) {
    save();
    _emit("gameover");
    return;
  }
  endTap();
}

// The nearest tiles are grouped by key and the keys examined from the largest
// down; the first key that yields a merge wins: three or four of a key merge
// all; a pair with exactly a pair of the key one lower merges all four (the
// larger pair first) or, when that product does not exist, nothing of this
// key; any other pair merges alone.
bool mGame3::chooseFirstRound(const Nearest& near, Merge& m) {
  const int n = near.count;
  const std::array<int, kLines>& nearest = near.lines;
  auto tileOf = [&](int k) -> const TilePtr& { return nearestTile(near, k); };
  auto countKey = [&](int key) {
    int c = 0;
    for (int k = 0; k < n; ++k) c += tileOf(k)->key() == key ? 1 : 0;
    return c;
  };
  auto addKey = [&](int key) {
    for (int k = 0; k < n; ++k)
      if (tileOf(k)->key() == key) m.addFromLine(tileOf(k), nearest[static_cast<std::size_t>(k)]);
  };
  auto firstOfKey = [&](int key) -> const mTile& {
    for (int k = 0; k < n; ++k)
      if (tileOf(k)->key() == key) return *tileOf(k);
    return *tileOf(0);
  };
  // With no nearest tile top stays 0, the loop below does not run and the answer is false.
  int top = 0;
  for (int k = 0; k < n; ++k) top = std::max(top, tileOf(k)->key());
  // Keys 5, 5, 4, 4 merge all four, typed as three tiles of key 5. If that product does not exist,
  // key 4 is tried next and its pair merges alone. Keys 5, 5, 3, 3 merge only the 5s.
  for (int key = top; key >= 1; --key) {
    const int c = countKey(key);
    if (c >= 3) {
      m.type = mergedType(firstOfKey(key), c, m.typeBuf);
      // Tiles are added to m only once the product is known to exist, so a key that is passed over
      // leaves none behind for the next one.
      if (!m.type) continue;
      addKey(key);
      return true;
    }
    if (c != 2) continue;
    if (countKey(key - 1) == 2) {
      m.type = mergedType(firstOfKey(key), 3, m.typeBuf);
      if (!m.type) continue;
      addKey(key);
      addKey(key - 1);
      return true;
    }
    m.type = mergedType(firstOfKey(key), 2, m.typeBuf);
    if (!m.type) continue;
    addKey(key);
    return true;
  }
  return false;
}

// A merge earns the score of the tile it made, however many tiles went in.
void mGame3::_scoreMerge(const mTile& made) { emitScoreChange(made.score(), made); }

bool mGame3::checkGameOver() {
  if (_gameOver()) {
    save();
    _emit("gameover");
    endTap();
    return true;
  }
  endTap();
  return false;
}

// --- items -------------------------------------------------------------------------

void mGame3::deleteTile(CellPoint pos) {
  TilePtr t = takeOffTile(pos);
  if (!t) return;
  _refreshMaxTile(kvq::EVT_MGAME_HDH_USED, t);
  endTap();
  stateSaver_->flush();
}

void mGame3::switchTiles(CellPoint a, CellPoint b) { swapTiles(a, b, "mGame3::switchTiles - needs two tiles"); }

void mGame3::resetToPrevState() {
  qv::log::info("resetToPrevState");
  // A successful undo closes its events through _undoDone; with nothing to undo, endTap is called
  // here so that the scene still gets its "stepDone".
  if (!stateSaver_->undo()) {
    endTap();
  }
  _refreshMaxTile(kvq::EVT_MGAME_HM_USED);
}

// --- undo hooks ---------------------------------------------------------------------

void mGame3::_undoOperations(const UndoOps& ops) { replayBatches(ops); }

void mGame3::_undoDone() { endTap(); }
