/*
 * Runs the group-merging game on the state machine of its base class. A confirmed group passes
 * through beforeMerging, which takes the undo snapshot, and enterMerging, which swaps the group
 * for its product, refills the board, saves and returns to Idle. Loading and replay both set up
 * the board first and only then start the state machine. The buffer gone_ is shared by merging,
 * deletion and the hint, so each user clears it when done.
 */
#include "app/model/boards/mGameHedao10.h"

#include <algorithm>

#include "app/configs/kvq.h"
#include "app/model/boards/SavedGame.h"
#include "app/model/boards/mStateSaverHedao10.h"
#include "app/utilities/qvLog.h"

std::shared_ptr<mGameHedao10> mGameHedao10::create(std::shared_ptr<mGuanka> guanka, int rows, int cols,
                                                   std::string gameType) {
  std::shared_ptr<mGameHedao10> m(new mGameHedao10(std::move(guanka), rows, cols, std::move(gameType)));
  m->construct();
  return m;
}

mGameHedao10::mGameHedao10(std::shared_ptr<mGuanka> g, int r, int c, std::string type)
    : mTapGroup(std::move(g), r, c, std::move(type)) {}

mGameHedao10::~mGameHedao10() = default;

void mGameHedao10::construct() {
  bindStateMachine();
  bindEventsAndRules();
  keepSavedGameAndUndo(std::make_unique<mStateSaverHedao10>(*this));
  reserveBuffers();
}

// --- the game ---------------------------------------------------------------------

void mGameHedao10::begin() {
  _loadOrNewGame();
  setInitialState(States::Idle);
  run();
}

// Reads the tiles from the grid, so the grid must be filled before the call; loaded and new games
// both end here.
void mGameHedao10::announceBoard() {
  grid->traverse([&](int, int, const TilePtr& t) {
    if (t) _emit("newtile", tilePayload(t));
  });
  _emit("checkIllustrated");
  _refreshMaxTile(kvq::EVT_MGAME_REPLAY);
  _emit("onBatchDone");
}

// Every path that does not place a stored layout falls through to _newGame, which zeroes the score
// again even if a stored one was already shown.
void mGameHedao10::_loadOrNewGame() {
  auto saved = _getSavedGameData();
  score = 0;
  _emit("score", numberPayload(0));
  if (saved && saved->is_object()) {
    bestscore = std::max({0LL, _getSavedBestScore(), storedNumber(*saved, "bestscore")});
    _emit("bestscore", numberPayload(bestscore));
    maxtile.reset();
    stateSaver_->clearAll();
    score = storedNumber(*saved, "curscore");
    _emit("score", numberPayload(score));
    // A replay stores no layout (null). This board is never empty, so an
    // empty list is no layout either.
    auto it = saved->find("layout");
    if (it != saved->end() && !it->is_null() && !(it->is_array() && it->empty())) {
      if (placeStoredLayout(*it)) {
        qv::log::info("Load saved data");
        announceBoard();
        return;
      }
    }
  }
  _newGame();
}

void mGameHedao10::_newGame() {
  _emit("newgame");
  maxtile.reset();
  stateSaver_->clearAll();
  score = 0;
  _emit("score", numberPayload(0));
  _emit("bestscore", numberPayload(bestscore));
  grid->clear();
  if (gameconf_->initialState) gameconf_->initialState(*grid);
  announceBoard();
}

void mGameHedao10::reset() {
  qv::log::info("Game reset");
  deleteSavedLayout();
  clearBoard();
  // Goes straight to _newGame rather than through _loadOrNewGame, so nothing is read back from the
  // saved game and the best in memory is kept.
  _newGame();
  setInitialState(States::Idle);
  run();
}

void mGameHedao10::save() { saveGame(); }

void mGameHedao10::reportScore() { _reportScore(score); }

void mGameHedao10::deleteSavedLayout() { dropSavedLayout(); }

void mGameHedao10::forceToIdleState() {
  changeToState(States::Idle, true);
  _emit("cancelHighlight");
  _emit("onBatchDone");
}

void mGameHedao10::showNextMoveTip() {
  if (_gameOver()) return;
  // Any selection is dropped first, so that the tap below counts as a first tap; on a group
  // already selected it would be the second and merge it.
  forceToIdleState();
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      _traverseMergableSet({r, c}, gone_);
      if (gone_.size() >= 2) {
        // The scan only borrows gone_; it is emptied before the tap is handed on, and the tap
        // finds the group again by itself.
        gone_.clear();
        onCellTouched({r, c});
        return;
      }
    }
  gone_.clear();
}

void mGameHedao10::_checkIfGameOver() {
  if (!_gameOver()) return;
  save();
  _emit("gameover");
  _emit("onBatchDone");
}

// --- the merge step -------------------------------------------------------------

long long mGameHedao10::_calcScore(const mTile& first, int n) {
  // Tiles of score 8 earn 32 as a group of 4, 180 as a group of 15 and 320 as a group of 20. The
  // product is formed before halving, so only the final half is lost: score 3 with 15 tiles gives
  // 135 / 2 = 67.
  const long long s = first.score();
  if (n >= 20) return s * n * 2;
  if (n >= 15) return (s * n * 3) / 2;
  return s * n;
}

// The snapshot has to show the group still on the board, so it is taken before enterMerging
// removes it.
void mGameHedao10::beforeMerging() { stateSaver_->save(); }

void mGameHedao10::enterMerging() {
  // The new tile; the group leaves the board.
  TilePtr made = takeGroupForMerge();
  if (!made) return;
  const CellPoint cell = *xyClicked;
  // Only a strictly higher score replaces the largest tile, so a second tile of the same step
  // announces nothing. The event gets its own batch ahead of the merge.
  if (!maxtile || maxtile->score() < made->score()) {
    maxtile = made;
    _emit("maxtile", tilePayload(made->clone()));
    _emit("onBatchDone");
  }
  grid->insertTile(made);
  // The merge event: the group and a copy of its product.
  TileEventRef m = TileEventRef::make();
  m->tiles.assign(mergableSet.begin(), mergableSet.end());
  m->tile = made->clone();
  _emit("merge", m);
  // The group score.
  emitScoreChange(_calcScore(*mergableSet.front(), static_cast<int>(mergableSet.size())), *made);
  _emit("onBatchDone");
  // Gravity and refill of the group's other cells.
  gone_.clear();
  // The tapped cell now holds the product and is no hole: a group of five passes four cells to
  // _fillHoles.
  for (const auto& t : mergableSet)
    if (!t->positionEquals(cell)) gone_.push_back(t);
  TileEventRef mv = TileEventRef::make();
  _fillHoles(gone_, *mv, true);
  gone_.clear();
  _emit("move", mv);
  _emit("onBatchDone");
  // The step ends; the largest tile is looked at again.
  _emit("stepDone");
  _refreshMaxTile(kvq::EVT_MGAME_STEP);
  _emit("onBatchDone");
  // Collection and validity reports, the save and the undo record.
  _emit("checkIllustrated");
  _emit("validOperation");
  // Saved only after the refill, so the stored board has the product and the new tiles in place of
  // the group.
  save();
  stateSaver_->flush();
  // Back to waiting for a tap.
  changeToState(States::Idle);
}

// --- items -------------------------------------------------------------------------

void mGameHedao10::deleteTile(CellPoint pos) {
  TilePtr t = takeOffTile(pos);
  if (!t) return;
  // The removed tile is the single hole; gravity and refill then work as after a merge, so the
  // board is full again.
  gone_.clear();
  gone_.push_back(t);
  TileEventRef mv = TileEventRef::make();
  _fillHoles(gone_, *mv, true);
  gone_.clear();
  _emit("move", mv);
  _refreshMaxTile(kvq::EVT_MGAME_HDH_USED, t);
  _emit("onBatchDone");
  stateSaver_->flush();
}

void mGameHedao10::switchTiles(CellPoint a, CellPoint b) {
  swapTiles(a, b, "mGameHedao10::switchTiles - needs two tiles");
}

void mGameHedao10::resetToPrevState() {
  qv::log::info("resetToPrevState");
  // On success _undoDone closes the batch, so it is closed here only when there was nothing to
  // undo.
  if (!stateSaver_->undo()) _emit("onBatchDone");
  _refreshMaxTile(kvq::EVT_MGAME_HM_USED);
}

// --- undo hooks ---------------------------------------------------------------------

void mGameHedao10::_updateMaxTile(const TilePtr& tile) {
  // A null tile is allowed, as after an undo to a time before the first merge; the event then
  // carries no payload.
  maxtile = tile;
  _emit("maxtile", tile ? tilePayload(tile->clone()) : TileEventRef());
  _emit("onBatchDone");
}

void mGameHedao10::_undoOperations(const UndoOps& ops) { replayBatches(ops); }

void mGameHedao10::_undoDone() {
  // Drops every remaining record, so a second undo in a row finds nothing until a new step is
  // recorded.
  stateSaver_->clearAll();
  _emit("onBatchDone");
}
