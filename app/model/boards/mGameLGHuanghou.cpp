/*
 * Plays one tap as one unit: the lines around the tapped empty cell are gathered, the inherited
 * rounds merge and slide their tiles, and a tap that changed the board costs one point and brings
 * one random tile. Only the choice of the first merge is made here; later rounds follow the base
 * class. A lower score is better, so the best is a running minimum that `begin` starts at 9999.
 */
#include "app/model/boards/mGameLGHuanghou.h"

#include <algorithm>

#include "app/model/player/mGuanka.h"
#include "app/net/Request.h"
#include "app/utilities/qvLog.h"

std::shared_ptr<mGameLGHuanghou> mGameLGHuanghou::create(std::shared_ptr<mGuanka> guanka, int rows, int cols,
                                                         std::string) {
  std::shared_ptr<mGameLGHuanghou> m(new mGameLGHuanghou(std::move(guanka), rows, cols));
  m->bindEventsAndRules();
  // Gives each line its direction, which buildLines and _opsMove read, so it must precede the
  // first tap.
  m->reserveLines();
  return m;
}

mGameLGHuanghou::mGameLGHuanghou(std::shared_ptr<mGuanka> g, int r, int c)
    : mTapConverge(std::move(g), r, c, std::string()) {}

mGameLGHuanghou::~mGameLGHuanghou() = default;

void mGameLGHuanghou::begin() {
  bestscore = 9999;
  score = 0;
  _emit("bestscore", numberPayload(9999));
  _emit("score", numberPayload(0));
  load();
  grid->traverse([&](int, int, const TilePtr& t) {
    if (t) _emit("newtile", tilePayload(t->clone()));
  });
  _emit("onBatchDone");
}

void mGameLGHuanghou::load() { startColdPalaceBoard(); }

// The best is left alone here, so it carries over to the next game.
void mGameLGHuanghou::reset() {
  score = 0;
  _emit("score", numberPayload(0));
  clearBoard();
  if (gameconf_->initialState) gameconf_->initialState(*grid);
  grid->traverse([&](int, int, const TilePtr& t) {
    if (t) _emit("newtile", tilePayload(t->clone()));
  });
  _emit("onBatchDone");
}

void mGameLGHuanghou::onCellTouched(CellPoint pos) {
  if (!onBoard(pos) || !grid->cellAvailable(pos)) {
    endTap();
    return;
  }
  buildLines(pos);
  if (runRounds()) {
    score += 1;
    _emit("score", numberPayload(score));
    _addRandomCell();
  }
  // Tested after the random tile has landed. A finishing tap returns without endTap, so "stepDone"
  // is not sent.
  if (_gameOver()) {
    bestscore = std::min(score, bestscore);
    _emit("bestscore", numberPayload(bestscore));
    _emit("gameover");
    return;
  }
  endTap();
}

// The nearest tiles in the order of the lines: the first that has partners
// among the later ones merges with all of them, when the rule table gives a
// product for that many.
bool mGameLGHuanghou::chooseFirstRound(const Nearest& near, Merge& m) {
  const int n = near.count;
  const std::array<int, kLines>& nearest = near.lines;
  auto tileOf = [&](int k) -> const TilePtr& { return nearestTile(near, k); };
  for (int i = 0; i + 1 < n; ++i) {
    int size = 1;
    // Partners are counted against tile i alone. If the first of four joins the third and fourth,
    // size is 3.
    for (int j = i + 1; j < n; ++j) size += joins(*tileOf(i), *tileOf(j)) ? 1 : 0;
    if (size < 2) continue;
    m.type = mergedType(*tileOf(i), size, m.typeBuf);
    // No product for this size: a later tile may still start a smaller merge.
    if (!m.type) continue;
    m.addFromLine(tileOf(i), nearest[static_cast<std::size_t>(i)]);
    for (int j = i + 1; j < n; ++j)
      if (joins(*tileOf(i), *tileOf(j))) m.addFromLine(tileOf(j), nearest[static_cast<std::size_t>(j)]);
    return true;
  }
  return false;
}

void mGameLGHuanghou::save() {
  qv::log::debug("mGameLGHuanghou::save", bestscore);
  Request::reportScoreLG(gamemode, bestscore);
}
