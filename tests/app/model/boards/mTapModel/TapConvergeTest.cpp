#include <gtest/gtest.h>

#include "app/model/boards/mGame3.h"
#include "app/model/boards/mGameLGHuanghou.h"
#include "support/TileModelFixture.h"

using namespace tilemodeltest;

namespace {

const char* const kAlmostFull = "1 2 1 2 1/2 1 3 1 2/1 4 . 5 1/2 1 6 1 2/1 2 1 2 1";

class TapConverge : public SpecialTest {
 protected:
  std::shared_ptr<mGame3> m;
  Recorder rec;

  void start(const std::string& board = "") {
    m = make<mGame3>(7);
    rec.attach(*m);
    m->begin();
    if (!board.empty()) setBoard(*m, board);
    rec.clear();
  }
  std::vector<std::string> namesSince(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < rec.events.size(); ++i) out.push_back(rec.events[i].name);
    return out;
  }
};

}  // namespace

// The first round of a tap on (3,3), the lines visited left, right, up,
// down. The expected board ignores the random tile (it is taken off first).
TEST_F(TapConverge, FirstRoundRuleAndConvergence) {
  struct Case {
    const char* name;
    const char* board;
    std::vector<int> sources;  // keys of the first "merge", in order; empty: none
    int centre;                // key on the tapped cell after the tap
    long long scoreDelta;
    const char* after;  // the board after the tap, without the random tile
  };
  const Case cases[] = {
      {"pair of 3s, the 5 and the 1 come next to it",
       ". . . . ./. . 5 . ./3 . . . 3/. . . . ./. . 1 . .",
       {3, 3},
       4,
       16,
       ". . . . ./. . 5 . ./. . 4 . ./. . 1 . ./. . . . ."},
      {"two plus two: 4, 4, 3, 3 make a 6",
       ". . 3 . ./. . . . ./4 . . . 4/. . . . ./. . 3 . .",
       {4, 4, 3, 3},
       6,
       64,
       ". . . . ./. . . . ./. . 6 . ./. . . . ./. . . . ."},
      {"10, 10, 9, 9: the 9s make a 10 that cannot take the two 10s",
       ". . 9 . ./. . . . ./10 . . . 10/. . . . ./. . 9 . .",
       {9, 9},
       10,
       1024,
       ". . . . ./. . . . ./. 10 10 10 ./. . . . ./. . . . ."},
      {"four 9s have no product: the left one takes the point",
       ". . 9 . ./. . . . ./9 . . . 9/. . . . ./. . 9 . .",
       {},
       9,
       0,
       ". . . . ./. . 9 . ./. . 9 9 ./. . 9 . ./. . . . ."},
      {"three 11s (the top) never merge",
       ". . 11 . ./. . . . ./11 . . . 11/. . . . ./. . 2 . .",
       {},
       11,
       0,
       ". . . . ./. . 11 . ./. . 11 11 ./. . 2 . ./. . . . ."},
      {"three of a key skip one step",
       ". . 2 . ./. . . . ./2 . . . 2/. . . . ./. . 5 . .",
       {2, 2, 2},
       4,
       16,
       ". . . . ./. . . . ./. . 4 . ./. . 5 . ./. . . . ."},
      {"a single tile slides onto the point",
       ". . . . ./. . . . ./. . . . 6/. . . . ./. . . . .",
       {},
       6,
       0,
       ". . . . ./. . . . ./. . 6 . ./. . . . ./. . . . ."},
      {"the nearest tile next to the point slides onto it",
       ". . . . ./. . 4 . ./. 5 . 6 ./. . 7 . ./. . . . .",
       {},
       5,
       0,
       ". . . . ./. . 4 . ./. . 5 6 ./. . 7 . ./. . . . ."},
      {"the largest key with a partner wins",
       ". . 5 . ./. . . . ./2 . . . 5/. . . . ./. . 2 . .",
       {5, 5},
       6,
       64,
       ". . . . ./. . . . ./. 2 6 . ./. . 2 . ./. . . . ."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.board);
    const long long before = m->score;
    m->onCellTouched({3, 3});
    auto merges = rec.named("merge");
    if (c.sources.empty()) {
      EXPECT_TRUE(merges.empty());
    } else {
      ASSERT_FALSE(merges.empty());
      EXPECT_EQ(keysOf(merges[0]->payload->tiles), c.sources);
    }
    ASSERT_TRUE(m->grid->getCellContent({3, 3}));
    EXPECT_EQ(m->grid->getCellContent({3, 3})->key(), c.centre);
    EXPECT_EQ(m->score - before, c.scoreDelta);
    auto spawned = rec.named("newtile");
    ASSERT_EQ(spawned.size(), 1u);
    m->grid->removeTile(spawned[0]->payload->tile->position());
    EXPECT_EQ(boardText(*m), c.after);
  }
}

// The lines are visited left, right, up, down: with nothing to merge, the
// nearest tile of the first line that has one takes the tapped cell, and the
// moves come in that order.
TEST_F(TapConverge, LineOrderDecidesWhoTakesThePoint) {
  struct Case {
    const char* board;
    CellPoint from;  // the cell of the tile that lands on (3,3)
    std::vector<CellPoint> moveOrder;
  };
  const Case cases[] = {
      {". . 3 . ./. . . . ./4 . . . 5/. . . . ./. . 6 . .", {3, 1}, {{3, 1}, {3, 5}, {1, 3}, {5, 3}}},
      {". . 3 . ./. . . . ./. . . . 5/. . . . ./. . 6 . .", {3, 5}, {{3, 5}, {1, 3}, {5, 3}}},
      {". . 3 . ./. . . . ./. . . . ./. . . . ./. . 6 . .", {1, 3}, {{1, 3}, {5, 3}}},
      {". . . . ./. . . . ./. . . . ./. . . . ./. . 6 . .", {5, 3}, {{5, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.board);
    start(c.board);
    const int key = m->grid->getCellContent(c.from)->key();
    m->onCellTouched({3, 3});
    EXPECT_EQ(m->grid->getCellContent({3, 3})->key(), key);
    std::vector<CellPoint> order;
    for (const auto* e : rec.named("move")) order.push_back(e->payload->cell);
    EXPECT_EQ(order, c.moveOrder);
  }
}

TEST_F(TapConverge, ChainReactionFiveSourcesAndBatches) {
  // Three 1s make a 3, whose four neighbours are 3s after the lines converge:
  // the second round merges all five, which gives only the next tile, a 4.
  start(". . 3 . ./. . 1 . ./3 1 . 1 3/. . 3 . ./. . . . .");
  m->onCellTouched({3, 3});
  auto merges = rec.named("merge");
  ASSERT_EQ(merges.size(), 2u);
  EXPECT_EQ(keysOf(merges[0]->payload->tiles), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(merges[0]->payload->tile->key(), 3);
  EXPECT_EQ(keysOf(merges[1]->payload->tiles), (std::vector<int>{3, 3, 3, 3, 3}));
  EXPECT_EQ(merges[1]->payload->tile->key(), 4);
  EXPECT_EQ(merges[1]->payload->tile2->key(), 4);  // the largest merged tile so far
  EXPECT_EQ(m->score, 8 + 16);
  EXPECT_EQ(m->maxtile->key(), 4);
  // Round 1: merge, three moves, batch; round 2: merge, batch; round 3 alone;
  // then the end of the tap.
  const std::vector<std::string> expected = {"score",      "bestscore", "deltascore",  "merge",       "move",
                                             "move",       "move",      "onBatchDone", "score",       "bestscore",
                                             "deltascore", "merge",     "onBatchDone", "onBatchDone", "validOperation",
                                             "newtile",    "maxcat",    "stepDone",    "onBatchDone"};
  EXPECT_EQ(rec.names(), expected);
  // Every payload names its event (the batcher's key).
  for (const auto& e : rec.events) {
    ASSERT_TRUE(e.payload) << e.name;
    EXPECT_EQ(e.payloadName, e.name);
  }
  // The moves carry copies at their new cells and the cells they left.
  auto moves = rec.named("move");
  EXPECT_EQ(moves[0]->payload->tile->position(), (CellPoint{3, 2}));
  EXPECT_EQ(moves[0]->payload->cell, (CellPoint{3, 1}));
  EXPECT_NE(moves[0]->payload->tile, m->grid->getCellContent({3, 2}));
}

TEST_F(TapConverge, TapsThatChangeNothing) {
  start(". . . . ./. 4 . . ./. . . . ./. . . . ./. . . . .");
  const auto savesBefore = handler->calls.size();
  for (CellPoint p : {CellPoint{2, 2}, CellPoint{0, 3}, CellPoint{6, 1}, CellPoint{3, 3}}) {
    rec.clear();
    m->onCellTouched(p);
    EXPECT_EQ(rec.names(), (std::vector<std::string>{"stepDone", "onBatchDone"}));
  }
  EXPECT_EQ(handler->calls.size(), savesBefore);
}

TEST_F(TapConverge, EmptyBoardTapAddsOneTileAndCanBeUndone) {
  start(". . . . ./. . . . ./. . . . ./. . . . ./. . . . .");
  m->onCellTouched({1, 1});
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"validOperation", "newtile", "stepDone", "onBatchDone"}));
  EXPECT_EQ(m->grid->emptyCellCount(), 24);
  rec.clear();
  m->resetToPrevState();
  EXPECT_TRUE(m->grid->empty());
  EXPECT_EQ(rec.count("unnewtile"), 1);
}

TEST_F(TapConverge, FillingTheLastCellEndsTheGameWithoutStepDone) {
  // Every cell but (3,3) taken, no partners among the nearest tiles: the 4 on
  // the left slides onto the point and the random tile fills its cell.
  start(kAlmostFull);
  const auto saves = handler->calls.size();
  m->onCellTouched({3, 3});
  auto names = rec.names();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "gameover");
  EXPECT_EQ(rec.count("stepDone"), 0);
  EXPECT_EQ(std::count(handler->calls.begin() + static_cast<long>(saves), handler->calls.end(), "saveGameDataNM"), 2);
  EXPECT_TRUE(m->_gameOver());
}

TEST_F(TapConverge, UndoReplaysTheRoundsBackwards) {
  start(". . 5 . ./. . . . ./3 . . . 3/. . . . ./. . 1 . .");
  m->onCellTouched({3, 3});
  const std::string after = boardText(*m);
  m->bestscore = 500;
  rec.clear();
  m->resetToPrevState();
  EXPECT_EQ(boardText(*m), ". . 5 . ./. . . . ./3 . . . 3/. . . . ./. . 1 . .");
  EXPECT_EQ(m->score, 0);
  EXPECT_EQ(m->bestscore, 500);  // the best is not restored
  // Batches: [merge, move, move], [] (the round without merge), [newtile]; the
  // largest normal key (5) is unchanged, so no "maxcat".
  const std::vector<std::string> expected = {"score",  "unnewtile", "onBatchDone", "onBatchDone", "unmove",
                                             "unmove", "unmerge",   "onBatchDone", "stepDone",    "onBatchDone"};
  EXPECT_EQ(rec.names(), expected);
  for (const auto& e : rec.events) EXPECT_EQ(e.payloadName, e.name);
  EXPECT_NE(after, boardText(*m));
}

TEST_F(TapConverge, ReplayClearsTheUndoRecord) {
  start(". . 5 . ./. . . . ./3 . . . 3/. . . . ./. . 1 . .");
  m->onCellTouched({3, 3});
  m->reset();
  const std::string fresh = boardText(*m);
  EXPECT_EQ(fresh, ". 1 . . ./1 . . . ./2 . . . ./1 . . . ./. . . . .");
  EXPECT_EQ(m->score, 0);
  rec.clear();
  m->resetToPrevState();
  EXPECT_EQ(boardText(*m), fresh);
  EXPECT_EQ(rec.count("unmerge"), 0);
  EXPECT_EQ(rec.count("stepDone"), 1);
}

TEST_F(TapConverge, ItemsAndTheirUndo) {
  start(". . . . ./. 4 . . ./. . 3 . ./. . . . ./. . . . .");
  EXPECT_TRUE(m->canDeleteTile({2, 2}));
  EXPECT_FALSE(m->canDeleteTile({1, 1}));
  m->deleteTile({2, 2});
  EXPECT_EQ(m->score, -16);
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"delete", "score", "bestscore", "deltascore", "maxcat", "stepDone",
                                                   "onBatchDone"}));
  m->resetToPrevState();
  EXPECT_EQ(m->score, 0);
  EXPECT_EQ(m->grid->getCellContent({2, 2})->key(), 4);
  rec.clear();
  m->switchTiles({2, 2}, {3, 3});
  EXPECT_EQ(m->grid->getCellContent({2, 2})->key(), 3);
  auto sw = rec.named("switch");
  ASSERT_EQ(sw.size(), 1u);
  EXPECT_EQ(sw[0]->payload->tile->key(), 4);  // the tile now at the second cell
  EXPECT_EQ(sw[0]->payload->tile->position(), (CellPoint{3, 3}));
  m->resetToPrevState();
  EXPECT_EQ(m->grid->getCellContent({2, 2})->key(), 4);
  EXPECT_FALSE(m->checkGameOver());
  // Deleting the last tiles leaves an empty board; the next tap brings one.
  m->deleteTile({2, 2});
  m->deleteTile({3, 3});
  EXPECT_TRUE(m->grid->empty());
  m->onCellTouched({5, 5});
  EXPECT_EQ(m->grid->emptyCellCount(), 24);
}

TEST_F(TapConverge, SavedGameRoundTripAndBeginEvents) {
  start();
  EXPECT_EQ(boardText(*m), ". 1 . . ./1 . . . ./2 . . . ./1 . . . ./. . . . .");
  m->onCellTouched({3, 3});
  auto saved = storedSaved(7);
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved["curscore"], m->score);
  EXPECT_TRUE(saved["layout"].is_array());
  EXPECT_FALSE(saved.contains("maxtile"));
  const std::string board = boardText(*m);
  const long long score = m->score;

  auto again = make<mGame3>(7);
  Recorder r2;
  r2.attach(*again);
  again->begin();
  EXPECT_EQ(boardText(*again), board);
  EXPECT_EQ(again->score, score);
  auto names = r2.names();
  const std::vector<std::string> head = {"bestscore", "score", "score", "bestscore", "score", "bestscore"};
  ASSERT_GE(names.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6), head);
  EXPECT_EQ(names.back(), "onBatchDone");
  EXPECT_EQ(r2.count("newtile"), 25 - again->grid->emptyCellCount());
  EXPECT_EQ(r2.count("newgame"), 0);

  // Replay: the saved layout is dropped with the score, the best stays.
  again->reset();
  saved = storedSaved(7);
  EXPECT_EQ(saved["curscore"], 0);
  EXPECT_TRUE(saved["layout"].is_null()) << "no layout, which is not an empty board";
  auto third = make<mGame3>(7);
  third->begin();
  EXPECT_EQ(boardText(*third), ". 1 . . ./1 . . . ./2 . . . ./1 . . . ./. . . . .");
  EXPECT_EQ(third->bestscore, again->bestscore);
}

// A stored layout the board cannot place starts a new game, and its text
// stays in the data folder.
TEST_F(TapConverge, AStoredLayoutWithAnUnknownTileIsKeptAside) {
  const nlohmann::json layout = nlohmann::json::array({{{"x", 1}, {"y", 1}, {"value", "abc"}}});
  storeSaved(7, {{"bestscore", 500}, {"curscore", 300}, {"layout", layout}});
  m = make<mGame3>(7);
  rec.attach(*m);
  m->begin();
  EXPECT_EQ(rec.count("newgame"), 1);
  EXPECT_EQ(keptAside(), std::vector<std::string>{layout.dump()});
}

TEST_F(TapConverge, EmptySavedBoardLoadsAsSaved) {
  storeSaved(7, {{"bestscore", 500}, {"curscore", 300}, {"layout", nlohmann::json::array()}});
  m = make<mGame3>(7);
  rec.attach(*m);
  m->begin();
  EXPECT_EQ(m->grid->emptyCellCount(), 25);
  EXPECT_EQ(m->score, 300);
  EXPECT_EQ(m->bestscore, 500);
  EXPECT_EQ(rec.count("newgame"), 0);
  EXPECT_EQ(rec.count("gameover"), 0);
  m->onCellTouched({3, 3});
  EXPECT_EQ(m->grid->emptyCellCount(), 24) << "a tap on the empty board brings a tile";
  EXPECT_EQ(m->score, 300);
}

TEST_F(TapConverge, BrokenSavedLayoutStartsANewGame) {
  storeSaved(7, {{"bestscore", 40}, {"curscore", 12}, {"layout", {{{"x", 1}, {"y", 1}, {"value", "bogus"}}}}});
  start();
  EXPECT_EQ(boardText(*m), ". 1 . . ./1 . . . ./2 . . . ./1 . . . ./. . . . .");
  EXPECT_EQ(m->score, 12);
  EXPECT_EQ(m->bestscore, 40);
}

TEST_F(TapConverge, FullSavedBoardIsOverAtOnce) {
  nlohmann::json layout = nlohmann::json::array();
  GameConf* conf = GameConf::lookup(7);
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c) layout.push_back(conf->makeTile(r, c, (r + c) % 2 ? 1 : 2)->serialize().toJson());
  storeSaved(7, {{"bestscore", 0}, {"curscore", 3}, {"layout", layout}});
  m = make<mGame3>(7);
  rec.attach(*m);
  m->begin();
  EXPECT_EQ(rec.count("gameover"), 1);
  EXPECT_TRUE(m->checkGameOver());
}

// --- cold palace -----------------------------------------------------------------

namespace {

class ColdTapConverge : public SpecialTest {
 protected:
  std::shared_ptr<mGameLGHuanghou> m;
  Recorder rec;
  void start(const std::string& board = "", long long best = 9999) {
    handler->row(101004007)["hisBestScoreLg"] = best;
    m = make<mGameLGHuanghou>(7);
    rec.attach(*m);
    m->begin();
    if (!board.empty()) setBoard(*m, board);
    rec.clear();
  }
};

}  // namespace

TEST_F(ColdTapConverge, FirstTileWithAPartnerDecides) {
  struct Case {
    const char* name;
    const char* board;
    std::vector<int> sources;
    int product;
  };
  const Case cases[] = {
      // Left 3, right 5, up 5, down 3: the 3s merge, not the larger 5s.
      {"3, 5, 5, 3", ". . 5 . ./. . . . ./3 . . . 5/. . . . ./. . 3 . .", {3, 3}, 4},
      // Left 10 with two partners would need a 12; the second 10 and the third make 11.
      {"10, 10, 10, 4", ". . 10 . ./. . . . ./10 . . . 10/. . . . ./. . 4 . .", {10, 10}, 11},
      {"three of a kind", ". . 2 . ./. . . . ./2 . . . 2/. . . . ./. . 5 . .", {2, 2, 2}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.board);
    m->onCellTouched({3, 3});
    auto merges = rec.named("merge");
    ASSERT_FALSE(merges.empty());
    EXPECT_EQ(keysOf(merges[0]->payload->tiles), c.sources);
    EXPECT_EQ(merges[0]->payload->tile->key(), c.product);
    EXPECT_EQ(m->score, 1);  // one changing tap, however many rounds
    EXPECT_EQ(rec.count("deltascore"), 0);
    EXPECT_EQ(rec.count("validOperation"), 0);
  }
}

TEST_F(ColdTapConverge, EventsOfATapAndIgnoredTaps) {
  start(". . . . ./. . . . ./. . . . 6/. . . . ./. . . . .");
  m->onCellTouched({3, 3});
  EXPECT_EQ(rec.names(),
            (std::vector<std::string>{"move", "onBatchDone", "score", "newtile", "stepDone", "onBatchDone"}));
  rec.clear();
  m->onCellTouched({3, 3});
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"stepDone", "onBatchDone"}));
  rec.clear();
  m->onCellTouched({9, 9});
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"stepDone", "onBatchDone"}));
  // A tap whose lines hold no tile runs one round that changes nothing.
  start(". . . . ./. . . . ./. . . . ./. . . . ./. . . . 4");
  m->onCellTouched({1, 1});
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"onBatchDone", "stepDone", "onBatchDone"}));
  EXPECT_EQ(m->score, 0);
}

TEST_F(ColdTapConverge, BestIsTheFewestTapsOfAFinishedGame) {
  struct Case {
    long long stored;
    long long expected;
  };
  for (const Case c : {Case{9999, 1}, Case{0, 0}, Case{5, 1}}) {
    SCOPED_TRACE(c.stored);
    start(kAlmostFull, c.stored);
    EXPECT_EQ(m->bestscore, c.stored);
    m->onCellTouched({3, 3});
    auto names = rec.names();
    EXPECT_EQ(names.back(), "gameover");
    EXPECT_EQ(rec.count("stepDone"), 0);
    EXPECT_EQ(m->bestscore, c.expected);
    m->save();
    EXPECT_EQ(handler->lgReports.back(), c.expected);
  }
  // begin's order, and a replay keeps the best.
  start("", 7);
  m = make<mGameLGHuanghou>(7);
  Recorder r2;
  r2.attach(*m);
  m->begin();
  EXPECT_EQ(r2.names(), (std::vector<std::string>{"bestscore", "score", "bestscore", "score", "newtile", "newtile",
                                                  "newtile", "newtile", "onBatchDone"}));
  EXPECT_EQ(r2.named("bestscore")[0]->payload->number, 9999);
  EXPECT_EQ(r2.named("bestscore")[1]->payload->number, 7);
  m->reset();
  EXPECT_EQ(m->bestscore, 7);
  EXPECT_EQ(m->score, 0);
}
