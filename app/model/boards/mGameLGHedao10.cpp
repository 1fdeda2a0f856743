/*
 * Plays the group-merging game with the number of merges as its score, so the lowest finished
 * score is the best. It shares selection and the state machine with its base class, but keeps no
 * undo step and no saved board. Each merge replaces the group, counts one, refills the holes and
 * returns to Idle, where the game-over test runs.
 */
#include "app/model/boards/mGameLGHedao10.h"

#include <algorithm>

#include "app/model/player/mGuanka.h"
#include "app/net/Request.h"
#include "app/utilities/qvLog.h"

std::shared_ptr<mGameLGHedao10> mGameLGHedao10::create(std::shared_ptr<mGuanka> guanka, int rows, int cols,
                                                       std::string) {
  std::shared_ptr<mGameLGHedao10> m(new mGameLGHedao10(std::move(guanka), rows, cols));
  m->bindStateMachine();
  m->bindEventsAndRules();
  m->reserveBuffers();
  return m;
}

mGameLGHedao10::mGameLGHedao10(std::shared_ptr<mGuanka> g, int r, int c)
    : mTapGroup(std::move(g), r, c, std::string()) {}

mGameLGHedao10::~mGameLGHedao10() = default;

void mGameLGHedao10::begin() {
  // The board is set up before the machine starts, because entering Idle tests it for game over.
  _load();
  setInitialState(States::Idle);
  run();
}

void mGameLGHedao10::_load() {
  startColdPalaceBoard();
  grid->traverse([&](int, int, const TilePtr& t) {
    if (t) _emit("newtile", tilePayload(t));
  });
}

void mGameLGHedao10::reset() {
  clearBoard();
  _load();
  setInitialState(States::Idle);
  run();
}

void mGameLGHedao10::reportScore() {
  qv::log::debug("mGameLGHedao10::reportScore", bestscore);
  Request::reportScoreLG(gamemode, bestscore);
}

void mGameLGHedao10::save() { reportScore(); }

// Idle always runs the game-over test here.
void mGameLGHedao10::enterIdle(bool) { mTapGroup::enterIdle(false); }

void mGameLGHedao10::enterMerging() {
  // Takes the group off the board and yields its product; with no product nothing is scored or
  // announced.
  TilePtr made = takeGroupForMerge();
  if (!made) return;
  const CellPoint cell = *xyClicked;
  grid->insertTile(made);
  TileEventRef m = TileEventRef::make();
  m->tiles.assign(mergableSet.begin(), mergableSet.end());
  m->tile = made->clone();
  _emit("merge", m);
  // One point per merge, whatever the size of the group.
  score += 1;
  _emit("score", numberPayload(score));
  _emit("onBatchDone");
  gone_.clear();
  // The tapped cell holds the product, so it is left out of the holes.
  for (const auto& t : mergableSet)
    if (!t->positionEquals(cell)) gone_.push_back(t);
  TileEventRef mv = TileEventRef::make();
  _fillHoles(gone_, *mv, false);
  gone_.clear();
  _emit("move", mv);
  _emit("onBatchDone");
  changeToState(States::Idle);
}

void mGameLGHedao10::_checkIfGameOver() {
  if (!_gameOver()) return;
  save();
  bestscore = std::min(score, bestscore);
  _emit("bestscore", numberPayload(bestscore));
  _emit("gameover");
  _emit("onBatchDone");
}
