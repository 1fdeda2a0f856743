#include <gtest/gtest.h>

#include "app/model/boards/mGameHedao10.h"
#include "app/model/boards/mGameLGHedao10.h"
#include "support/TileModelFixture.h"

using namespace tilemodeltest;

namespace {

// A full board without any pair (5s and 6s alternate) but for the three 1s of
// the bottom row.
const char* const kThreeOnes = "5 6 5 6 5/6 5 6 5 6/5 6 5 6 5/6 5 6 5 6/1 1 1 6 5";
const char* const kNoPairs = "5 6 5 6 5/6 5 6 5 6/5 6 5 6 5/6 5 6 5 6/5 6 5 6 5";

class TapGroup : public SpecialTest {
 protected:
  std::shared_ptr<mGameHedao10> m;
  Recorder rec;

  void start(const std::string& board = "") {
    m = make<mGameHedao10>(11);
    rec.attach(*m);
    m->begin();
    if (!board.empty()) setBoard(*m, board);
    rec.clear();
  }
  std::vector<std::string> upTo(const std::string& last) const {
    std::vector<std::string> out;
    for (const auto& e : rec.events) {
      out.push_back(e.name);
      if (e.name == last) break;
    }
    return out;
  }
};

}  // namespace

TEST_F(TapGroup, SelectThenMergeOnTheSecondTapsCell) {
  start(kThreeOnes);
  m->onCellTouched({5, 1});
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"TRAVERSE", "onBatchDone"}));
  EXPECT_STREQ(m->curState(), mGameHedao10::States::Wait4Merge);
  auto sel = rec.named("TRAVERSE")[0]->payload;
  ASSERT_EQ(sel->tiles.size(), 3u);
  EXPECT_EQ(sel->tiles[0]->position(), (CellPoint{5, 1}));  // the tapped tile first
  EXPECT_EQ(sel->tiles[2]->position(), (CellPoint{5, 3}));
  rec.clear();

  m->onCellTouched({5, 3});
  const std::vector<std::string> expected = {"maxtile",          "onBatchDone",    "merge",       "score",
                                             "bestscore",        "deltascore",     "onBatchDone", "move",
                                             "onBatchDone",      "stepDone",       "maxcat",      "onBatchDone",
                                             "checkIllustrated", "validOperation", "IDLE",        "onBatchDone"};
  auto head = upTo("IDLE");
  ASSERT_LT(head.size(), rec.events.size());
  head.push_back(rec.events[head.size()].name);
  EXPECT_EQ(head, expected);
  for (const auto& e : rec.events) EXPECT_EQ(e.payloadName, e.name);
  EXPECT_EQ(m->score, 6);
  EXPECT_EQ(m->grid->getCellContent({5, 3})->key(), 2);  // on the second tap's cell
  EXPECT_EQ(m->grid->emptyCellCount(), 0);
  auto merge = rec.named("merge")[0]->payload;
  EXPECT_EQ(keysOf(merge->tiles), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(merge->tile->key(), 2);
  // Columns 1 and 2 fall by one and get one new tile each, from row 0.
  auto mv = rec.named("move")[0]->payload;
  ASSERT_EQ(mv->tiles.size(), 10u);
  int fresh = 0;
  for (std::size_t i = 0; i < mv->tiles.size(); ++i) {
    if (mv->entered[i]) {
      ++fresh;
      EXPECT_EQ(mv->cells[i].x, 0);
      EXPECT_EQ(mv->tiles[i]->x, 1);
    } else {
      EXPECT_EQ(mv->tiles[i]->x, mv->cells[i].x + 1);
    }
  }
  EXPECT_EQ(fresh, 2);
  EXPECT_EQ(rec.count("gameover"), m->_gameOver() ? 1 : 0);
  EXPECT_STREQ(m->curState(), mGameHedao10::States::Idle);
}

TEST_F(TapGroup, GroupScores) {
  GameConf* conf = GameConf::lookup(11);
  struct Case {
    int key, n;
    long long score;
  };
  for (const Case c : {Case{2, 15, 90}, Case{2, 14, 56}, Case{1, 20, 80}, Case{3, 2, 16}, Case{1, 19, 57}}) {
    SCOPED_TRACE(testing::Message() << c.key << " x" << c.n);
    EXPECT_EQ(mGameHedao10::_calcScore(*conf->makeTile(1, 1, c.key), c.n), c.score);
  }
}

TEST_F(TapGroup, GravityAndRefill) {
  struct Case {
    const char* name;
    const char* board;
    CellPoint first, second;
    CellPoint product;  // where the new tile ends after gravity
    int newTiles;
    int lowestFrom;  // the smallest from row of a new tile
  };
  const Case cases[] = {
      {"the merged tile falls into the hole below it",
       "5 6 5 6 5/6 5 6 5 6/5 6 5 6 5/1 5 6 5 6/1 6 5 6 5",
       {5, 1},
       {4, 1},
       {5, 1},
       1,
       0},
      {"a column losing three tiles gets three from rows 0, -1, -2",
       "5 6 5 6 5/6 5 1 5 6/5 6 1 6 5/6 5 1 5 6/5 6 1 6 5",
       {2, 3},
       {5, 3},
       {5, 3},
       3,
       -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.board);
    m->onCellTouched(c.first);
    m->onCellTouched(c.second);
    EXPECT_EQ(m->grid->getCellContent(c.product)->key(), 2);
    auto mv = rec.named("move")[0]->payload;
    int fresh = 0, lowest = 1;
    for (std::size_t i = 0; i < mv->tiles.size(); ++i)
      if (mv->entered[i]) {
        ++fresh;
        lowest = std::min(lowest, mv->cells[i].x);
        EXPECT_EQ(mv->tiles[i]->x, 1 - mv->cells[i].x);
      }
    EXPECT_EQ(fresh, c.newTiles);
    EXPECT_EQ(lowest, c.lowestFrom);
    EXPECT_EQ(m->grid->emptyCellCount(), 0);
  }
}

TEST_F(TapGroup, TapsThatSelectNothingOrReselect) {
  start("11 6 5 6 5/6 5 6 5 6/5 6 5 6 5/6 5 6 5 6/1 1 1 6 5");
  // The top tile cannot merge: nothing is selected; the board still has a pair.
  m->onCellTouched({1, 1});
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"IDLE", "onBatchDone"}));
  rec.clear();
  m->onCellTouched({9, 9});
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"IDLE", "onBatchDone"}));
  rec.clear();
  // A second tap outside the group drops it and selects the new cell's group.
  m->onCellTouched({5, 2});
  m->onCellTouched({2, 2});
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"TRAVERSE", "onBatchDone", "cancelHighlight", "onBatchDone", "IDLE",
                                                   "onBatchDone"}));
  EXPECT_STREQ(m->curState(), mGameHedao10::States::Idle);
  // A lone tile on a board without pairs: the game-over test ends the game.
  start(kNoPairs);
  m->onCellTouched({3, 3});
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"IDLE", "onBatchDone", "gameover", "onBatchDone"}));
}

TEST_F(TapGroup, HintAndForcedIdle) {
  start(kThreeOnes);
  m->onCellTouched({5, 2});
  rec.clear();
  // Picking an item drops the selection without the game-over test.
  m->forceToIdleState();
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"IDLE", "onBatchDone", "cancelHighlight", "onBatchDone"}));
  rec.clear();
  m->showNextMoveTip();
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"IDLE", "onBatchDone", "cancelHighlight", "onBatchDone", "TRAVERSE",
                                                   "onBatchDone"}));
  auto sel = rec.named("TRAVERSE")[0]->payload;
  EXPECT_EQ(sel->tiles[0]->position(), (CellPoint{5, 1}));
  // The player's next tap inside the hinted group merges it.
  m->onCellTouched({5, 2});
  EXPECT_EQ(m->grid->getCellContent({5, 2})->key(), 2);
  start(kNoPairs);
  m->showNextMoveTip();
  EXPECT_TRUE(rec.events.empty());
}

TEST_F(TapGroup, UndoOfAMergeStep) {
  start(kThreeOnes);
  m->onCellTouched({5, 1});
  m->onCellTouched({5, 3});
  m->bestscore = 77;
  rec.clear();
  m->resetToPrevState();
  EXPECT_EQ(boardText(*m), kThreeOnes);
  EXPECT_EQ(m->score, 0);
  EXPECT_EQ(m->bestscore, 77);
  EXPECT_EQ(m->maxtile, nullptr);
  // Batches [merge], [move], [], [] replayed backwards: the refill first.
  std::vector<std::string> names = rec.names();
  if (!names.empty() && names.back() == "maxcat") names.pop_back();
  EXPECT_EQ(names, (std::vector<std::string>{"score", "maxtile", "onBatchDone", "onBatchDone", "onBatchDone", "unmove",
                                             "onBatchDone", "unmerge", "onBatchDone", "onBatchDone"}));
  EXPECT_FALSE(rec.named("maxtile")[0]->payload->tile);
  // The record is empty after an undo.
  rec.clear();
  m->resetToPrevState();
  EXPECT_EQ(boardText(*m), kThreeOnes);
  EXPECT_EQ(rec.count("unmerge"), 0);
}

TEST_F(TapGroup, DeleteAndSwitchItems) {
  start(kThreeOnes);
  m->deleteTile({5, 4});
  EXPECT_EQ(m->score, -64);
  EXPECT_EQ(m->grid->emptyCellCount(), 0);
  auto mv = rec.named("move");
  ASSERT_EQ(mv.size(), 1u);
  EXPECT_EQ(mv[0]->payload->tiles.size(), 5u);  // four fall, one enters
  EXPECT_EQ(rec.names().front(), "delete");
  EXPECT_EQ(rec.names().back(), "onBatchDone");
  EXPECT_EQ(rec.count("stepDone"), 0);
  m->resetToPrevState();
  EXPECT_EQ(boardText(*m), kThreeOnes);
  EXPECT_EQ(m->score, 0);
  rec.clear();
  m->switchTiles({1, 1}, {5, 5});
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"switch", "onBatchDone"}));
  m->resetToPrevState();
  EXPECT_EQ(boardText(*m), kThreeOnes);
}

TEST_F(TapGroup, SavedGamesAndNewGames) {
  // No saved game: a full new board, the best starts at 0 whatever the record holds.
  handler->row(101004011)["hisBestScoreNm"] = 500;
  m = make<mGameHedao10>(11);
  rec.attach(*m);
  m->begin();
  EXPECT_EQ(m->grid->emptyCellCount(), 0);
  EXPECT_EQ(m->bestscore, 0);
  EXPECT_EQ(rec.count("newtile"), 25);
  EXPECT_EQ(rec.count("newgame"), 1);
  // A merge step saves {bestscore, curscore, layout}; a new model continues it.
  setBoard(*m, kThreeOnes);
  m->onCellTouched({5, 1});
  m->onCellTouched({5, 2});
  auto saved = storedSaved(11);
  EXPECT_EQ(saved["curscore"], 6);
  EXPECT_EQ(saved["layout"].size(), 25u);
  const std::string board = boardText(*m);
  auto again = make<mGameHedao10>(11);
  Recorder r2;
  r2.attach(*again);
  again->begin();
  EXPECT_EQ(boardText(*again), board);
  EXPECT_EQ(again->score, 6);
  EXPECT_EQ(again->bestscore, 500);  // with a saved game the record's best counts
  EXPECT_EQ(r2.count("newgame"), 0);
  // The replay drops the layout, clears the board and starts afresh.
  r2.clear();
  again->reset();
  EXPECT_EQ(r2.count("delete"), 25);
  EXPECT_EQ(r2.count("newtile"), 25);
  EXPECT_EQ(again->score, 0);
  EXPECT_EQ(again->bestscore, 500);
  EXPECT_EQ(storedSaved(11)["curscore"], 0);
  // A stored board without pairs is over at the first Idle.
  nlohmann::json layout = nlohmann::json::array();
  GameConf* conf = GameConf::lookup(11);
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c) layout.push_back(conf->makeTile(r, c, (r + c) % 2 ? 6 : 5)->serialize().toJson());
  storeSaved(11, {{"bestscore", 3}, {"curscore", 2}, {"layout", layout}});
  auto over = make<mGameHedao10>(11);
  Recorder r3;
  r3.attach(*over);
  over->begin();
  EXPECT_EQ(r3.count("gameover"), 1);
}

// --- cold palace -----------------------------------------------------------------

namespace {

class ColdTapGroup : public SpecialTest {
 protected:
  std::shared_ptr<mGameLGHedao10> m;
  Recorder rec;
  void start(const std::string& board, long long best = 9999) {
    handler->row(101004011)["hisBestScoreLg"] = best;
    m = make<mGameLGHedao10>(11);
    rec.attach(*m);
    m->begin();
    setBoard(*m, board);
    rec.clear();
  }
};

}  // namespace

TEST_F(ColdTapGroup, AMergeCountsOneWhateverItsSize) {
  // Twenty 1s in rows 1 to 4 and a row of 5s and 6s.
  start("1 1 1 1 1/1 1 1 1 1/1 1 1 1 1/1 1 1 1 1/5 6 5 6 5");
  m->onCellTouched({1, 1});
  EXPECT_EQ(rec.named("TRAVERSE")[0]->payload->tiles.size(), 20u);
  rec.clear();
  m->onCellTouched({4, 5});
  EXPECT_EQ(m->score, 1);
  auto names = rec.names();
  const std::vector<std::string> head = {"merge", "score", "onBatchDone", "move", "onBatchDone", "IDLE", "onBatchDone"};
  ASSERT_GE(names.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7), head);
  EXPECT_EQ(rec.count("deltascore") + rec.count("stepDone") + rec.count("validOperation") + rec.count("maxtile"), 0);
  // The entries are the tiles themselves; new ones come from row 0 or above.
  auto mv = rec.named("move")[0]->payload;
  for (std::size_t i = 0; i < mv->tiles.size(); ++i) {
    EXPECT_EQ(mv->tiles[i], m->grid->getCellContent(mv->tiles[i]->position()));
    EXPECT_EQ(mv->entered[i], mv->cells[i].x <= 0);
  }
}

TEST_F(ColdTapGroup, GameOverLowersAndReportsTheBest) {
  start(kNoPairs);
  const auto reportsBefore = handler->lgReports.size();
  m->onCellTouched({2, 2});
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"IDLE", "onBatchDone", "bestscore", "gameover", "onBatchDone"}));
  EXPECT_EQ(m->bestscore, 0);
  // The model reported the unchanged best first; the scene's save carries the new one.
  ASSERT_EQ(handler->lgReports.size(), reportsBefore + 1);
  EXPECT_EQ(handler->lgReports.back(), 9999);
  m->save();
  EXPECT_EQ(handler->lgReports.back(), 0);
  // A game with more merges than the best keeps the best.
  start(kThreeOnes, 0);
  m->onCellTouched({5, 1});
  m->onCellTouched({5, 1});
  EXPECT_EQ(m->score, 1);
  if (m->_gameOver()) {
    EXPECT_EQ(m->bestscore, 0);
  }
  // begin's events.
  handler->row(101004011)["hisBestScoreLg"] = 4;
  auto fresh = make<mGameLGHedao10>(11);
  Recorder r2;
  r2.attach(*fresh);
  fresh->begin();
  auto names = r2.names();
  ASSERT_GE(names.size(), 29u);
  EXPECT_EQ(names[0], "bestscore");
  EXPECT_EQ(names[1], "score");
  EXPECT_EQ(names[27], "IDLE");
  EXPECT_EQ(names[28], "onBatchDone");
  EXPECT_EQ(fresh->bestscore, fresh->_gameOver() ? 0 : 4);
  fresh->reset();
  EXPECT_EQ(fresh->score, 0);
}
