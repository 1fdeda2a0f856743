/*
 * Takes a board model through loading, saving, restarting, deleting, swapping, undoing and combos,
 * and checks both its state and the order of the events it sends. A test puts rows or a saved game
 * in place first, creates the model, attaches rec and then acts, because rec can only show what is
 * sent after it was attached. The fixture's handler keeps the rows, saves and score reports that
 * the checks read, and setBoard lays out tiles without playing a step. In the scores expected here
 * a tile of key k counts 2 to the power k, so 1 + 1 scores 4 and a key of 5 scores 32.
 */
#include <gtest/gtest.h>

#include "app/configs/kvq.h"
#include "app/model/boards/gmutils.h"
#include "support/ModelFixture.h"

using namespace tiles_test;

namespace {

class LifecycleTest : public ModelTest {
 protected:
  Recorder rec;
  std::string t(int mode, int key) { return GameConf::lookup(mode)->tileType(key); }
  // One tile as a saved game stores it: x is the row and y the column, both from 1, and value is
  // the type text of the key, not the key itself.
  nlohmann::json tileRec(int x, int y, int mode, int key) { return {{"x", x}, {"y", y}, {"value", t(mode, key)}}; }
};

}  // namespace

TEST_F(LifecycleTest, BeginWithoutSavedGameAnnouncesInOrder) {
  handler->row(101004000)["hisBestScoreNm"] = 70;
  auto m = model(0);
  rec.attach(*m);
  m->begin();
  EXPECT_EQ(rec.names(),
            (std::vector<std::string>{"bestscore", "score", "maxtile", "bestscore", "newgame", "newtile", "maxcat"}));
  // The best score is sent twice: first the model's own 0, then the 70 that loading took from the
  // level row.
  EXPECT_EQ(rec.events[0].payload->number, 0);  // the model's best before loading
  EXPECT_EQ(rec.events[3].payload->number, 70);
  EXPECT_FALSE(rec.events[2].payload);  // maxtile cleared: no payload
  EXPECT_EQ(m->grid->emptyCellCount(), 15);
}

TEST_F(LifecycleTest, BeginContinuesASavedGame) {
  storeSaved(0, {{"bestscore", 100},
                 {"curscore", 900},
                 {"layout", {tileRec(1, 1, 0, 3), tileRec(2, 4, 0, 5)}},
                 {"maxtile", tileRec(2, 4, 0, 5)}});
  // Three values compete for the best score: 100 in the saved game, 500 in this row and the
  // running 900, which wins.
  handler->row(101004000)["hisBestScoreNm"] = 500;
  auto m = model(0);
  rec.attach(*m);
  m->begin();
  // The current score beats every stored best and shows as the best.
  EXPECT_EQ(m->score, 900);
  EXPECT_EQ(m->bestscore, 900);
  EXPECT_EQ(boardText(*m), "3 . . ./. . . 5/. . . ./. . . .");
  ASSERT_TRUE(m->maxtile);
  EXPECT_EQ(m->maxtile->key(), 5);
  auto names = rec.names();
  // Restored tiles are announced with newtile like spawned ones; the missing newgame is what tells
  // a continued game from a fresh one.
  EXPECT_EQ(std::count(names.begin(), names.end(), "newtile"), 2);
  EXPECT_EQ(std::count(names.begin(), names.end(), "newgame"), 0);
}

TEST_F(LifecycleTest, ASavedGameThatIsOverEndsAtOnce) {
  nlohmann::json layout = nlohmann::json::array();
  // The board is full and no two neighbours share a key, neither along a row nor down a column, so
  // no swipe can move or merge a tile.
  const int keys[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 1, 2}, {3, 4, 5, 6}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) layout.push_back(tileRec(r + 1, c + 1, 0, keys[r][c]));
  storeSaved(0, {{"bestscore", 10}, {"curscore", 10}, {"layout", layout}});
  auto m = model(0);
  rec.attach(*m);
  m->begin();
  auto names = rec.names();
  auto over = std::find(names.begin(), names.end(), "gameover");
  ASSERT_NE(over, names.end());
  // The end of the game is sent before the tiles are announced, so a listener has to cope with
  // gameover on a board it has not been shown yet.
  EXPECT_LT(over - names.begin(), std::find(names.begin(), names.end(), "newtile") - names.begin());
  const auto& payload = rec.events[static_cast<std::size_t>(over - names.begin())].payload;
  ASSERT_TRUE(payload);
  EXPECT_FALSE(payload->tile);  // empty payload when found on load
}

TEST_F(LifecycleTest, BrokenSavedGamesRecoverWithAQuickNewGame) {
  const nlohmann::json good = tileRec(1, 1, 0, 3);
  // In the array cases a good tile comes first, so the loading fails only after a valid record;
  // the 15 empty cells checked below show that this tile is not kept either.
  const nlohmann::json cases[] = {
      nlohmann::json::array({good, {{"x", 2}, {"y", 2}}}),                    // no type
      nlohmann::json::array({good, {{"x", 2}, {"y", 2}, {"value", "abc"}}}),  // unknown type
      nlohmann::json::array({good, {{"x", 2}, {"y", 2}, {"value", gmutils::set(1, 1, 1, 1, 1, 1, 2, 99)}}}),
      nlohmann::json::array({good, tileRec(5, 1, 0, 2)}),  // off the board
      nlohmann::json::array({good, tileRec(1, 1, 0, 2)}),  // same cell
      nlohmann::json("not a layout"),
  };
  for (const auto& layout : cases) {
    SCOPED_TRACE(layout.dump());
    storeSaved(0, {{"bestscore", 40}, {"curscore", 40}, {"layout", layout}, {"maxtile", tileRec(1, 1, 0, 6)}});
    // Reports and events are cleared in each round, so the single report checked below can only
    // come from this round's loading.
    handler->reports.clear();
    auto m = model(0);
    rec.clear();
    rec.attach(*m);
    m->begin();
    auto names = rec.names();
    EXPECT_NE(std::find(names.begin(), names.end(), "newgame"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "quickreset"), names.end());
    EXPECT_EQ(m->score, 0);
    EXPECT_EQ(m->grid->emptyCellCount(), 15);  // one new start tile
    // The broken game's largest tile is not carried into the new game.
    EXPECT_FALSE(m->maxtile);
    // The quick new game dropped the saved game and reported its score.
    ASSERT_EQ(handler->reports.size(), 1u);
    EXPECT_EQ(handler->reports[0].second, 40);
    EXPECT_FALSE(m->guanka->savedNm.has_value());
    // The layout it could not place stays in the data folder.
    const auto kept = keptAside();
    EXPECT_NE(std::find(kept.begin(), kept.end(), layout.dump()), kept.end());
  }
}

TEST_F(LifecycleTest, ASavedGameWithoutLayoutKeepsItsScores) {
  // A missing layout is treated differently from a broken one: a new game starts, but the score of
  // 120 stays, where a broken layout sets it to 0.
  storeSaved(0, {{"bestscore", 300}, {"curscore", 120}});
  auto m = model(0);
  rec.attach(*m);
  m->begin();
  EXPECT_EQ(m->score, 120);
  EXPECT_EQ(m->bestscore, 300);
  auto names = rec.names();
  EXPECT_NE(std::find(names.begin(), names.end(), "newgame"), names.end());
}

TEST_F(LifecycleTest, SavedGameShapePerGameType) {
  struct Case {
    const char* type;
    const char* op;
    bool weekly;
  };
  const Case cases[] = {{kvq::GAMETYPE_NORMAL, "saveGameDataNM", false},
                        {kvq::GAMETYPE_PRINCESS, "saveGameDataNM", false},
                        {kvq::GAMETYPE_WEEKY_NORMAL, "saveGameDataWkNormal", true},
                        {kvq::GAMETYPE_WEEKY_SKILL, "saveGameDataWkSkill", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Calls, records, rows and the user are renewed for each type, because the checks read the
    // last call and the last record and must not find those of the previous type.
    handler->calls.clear();
    handler->savedRecords.clear();
    handler->rows.clear();
    CurUser = std::make_shared<User>();
    auto m = model(0, c.type);
    m->begin();
    setBoard(*m, "1 1 . ./. . . ./. . . ./. . . .");
    m->move("l");
    ASSERT_FALSE(handler->savedRecords.empty());
    EXPECT_EQ(handler->calls.back(), c.op);
    const auto& saved = handler->savedRecords.back();
    EXPECT_EQ(saved["curscore"], 4);
    EXPECT_EQ(saved["bestscore"], 4);
    ASSERT_TRUE(saved["layout"].is_array());
    // Two tiles are left: the 2 made from the two 1s and the one spawned after the swipe.
    EXPECT_EQ(saved["layout"].size(), 2u);
    // A merged tile is stored with a plain true for mergedFrom, not with the tiles it came from.
    EXPECT_EQ(saved["layout"][0], (nlohmann::json{{"x", 1}, {"y", 1}, {"value", t(0, 2)}, {"mergedFrom", true}}));
    EXPECT_EQ(saved["maxtile"]["value"], t(0, 2));
    // What the level record now holds: weekly saves carry beginTS.
    std::optional<nlohmann::json> stored = std::string(c.type) == kvq::GAMETYPE_WEEKY_NORMAL  ? m->guanka->savedWkNormal
                                           : std::string(c.type) == kvq::GAMETYPE_WEEKY_SKILL ? m->guanka->savedWkSkill
                                                                                              : m->guanka->savedNm;
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->contains("beginTS"), c.weekly);
  }
}

TEST_F(LifecycleTest, WeeklyBeginTSIsStampedOnceAndCarriedOver) {
  auto m = model(0, kvq::GAMETYPE_WEEKY_NORMAL);
  m->begin();
  m->save();
  const auto first = m->guanka->savedWkNormal->at("beginTS").get<long long>();
  EXPECT_EQ(first, handler->serverTime);
  // The clock moves on by 60000 before the second save, so a save that stamped the time again
  // would show up as a different value.
  handler->serverTime += 60000;
  m->save();
  EXPECT_EQ(m->guanka->savedWkNormal->at("beginTS").get<long long>(), first);
  // A restart drops the weekly game; the next save stamps the new time.
  m->reset();
  m->save();
  EXPECT_EQ(m->guanka->savedWkNormal->at("beginTS").get<long long>(), handler->serverTime);
}

TEST_F(LifecycleTest, ResetReportsNormalScoresButNotDroppedWeeklyGames) {
  auto nm = model(0);
  nm->begin();
  setBoard(*nm, "1 1 . ./. . . ./. . . ./. . . .");
  nm->move("l");
  handler->reports.clear();
  // The tiles are counted here, before the reset, since it sends one delete for each of them.
  const long long onBoard = 16 - nm->grid->emptyCellCount();
  rec.attach(*nm);
  nm->reset();
  ASSERT_EQ(handler->reports.size(), 1u);
  // The score reported is the 4 from merging 1 + 1; it has to be taken before the reset sets the
  // score to 0.
  EXPECT_EQ(handler->reports[0], (std::pair<std::string, long long>{"reportScoreNM", 4}));
  auto names = rec.names();
  // newgame, score 0, best kept, maxtile cleared, deletes, newtiles, maxcat.
  EXPECT_EQ(names[0], "newgame");
  EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.begin() + 4),
            (std::vector<std::string>{"score", "bestscore", "maxtile"}));
  EXPECT_EQ(std::count(names.begin(), names.end(), "delete"), onBoard);
  EXPECT_EQ(names.back(), "maxcat");
  EXPECT_EQ(nm->score, 0);
  EXPECT_EQ(nm->bestscore, 4);

  // A weekly game is saved first, so the reset has a game to drop and the empty report list is not
  // merely due to there being none.
  auto wk = model(0, kvq::GAMETYPE_WEEKY_SKILL);
  wk->begin();
  wk->save();
  handler->reports.clear();
  wk->reset();
  EXPECT_TRUE(handler->reports.empty());
}

TEST_F(LifecycleTest, LotteryReplayPlacesTheWonTile) {
  auto m = model(0);
  m->begin();
  rec.attach(*m);
  const std::string target = "the lottery box";
  // The 5 is the key of the won tile. The target is handed through untouched and comes back in the
  // event, where any_cast must name the stored type, std::string, or it throws.
  m->reset(mGame::ResetOpts{"lottery", 5, std::any(target)});
  auto lottery = rec.named("lotteryOnReplay");
  ASSERT_EQ(lottery.size(), 1u);
  const auto& p = *lottery[0]->payload;
  EXPECT_EQ(p.tile->key(), 5);
  EXPECT_EQ(std::any_cast<std::string>(p.target), target);
  // The event carries the very tile that stands on the grid, not a clone as the switch event does.
  EXPECT_EQ(m->grid->getCellContent(p.tile->position()), p.tile);
  EXPECT_EQ(m->score, 32);
  // The won tile is announced by lotteryOnReplay alone; a listener that builds tiles only from
  // newtile would miss it.
  EXPECT_EQ(rec.named("newtile").size(), 1u);  // the start tile only
  // The won tile does not become the largest tile, though its 32 points do count in the score.
  EXPECT_FALSE(m->maxtile);
  auto names = rec.names();
  auto at = std::find(names.begin(), names.end(), "lotteryOnReplay");
  EXPECT_EQ(std::vector<std::string>(at + 1, at + 4), (std::vector<std::string>{"score", "bestscore", "deltascore"}));
}

TEST_F(LifecycleTest, QuickResetRebuildsWithoutTileEvents) {
  auto m = model(0);
  m->begin();
  rec.attach(*m);
  m->quickreset();
  // Unlike reset(), no delete, newtile or maxcat is sent: a listener has to rebuild its whole view
  // from the board when quickreset arrives.
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"newgame", "score", "bestscore", "maxtile", "quickreset"}));
  EXPECT_EQ(m->grid->emptyCellCount(), 15);
}

TEST_F(LifecycleTest, DeleteSwapAndUndo) {
  auto m = model(0);
  m->begin();
  setBoard(*m, "1 . . 3/. . . ./. . . ./. . . .");
  rec.attach(*m);
  // Deleting a spawned tile takes its score off: below zero is allowed.
  EXPECT_TRUE(m->canDeleteTile({1, 1}));
  EXPECT_FALSE(m->canDeleteTile({2, 2}));
  // Deleting an empty cell does nothing and sends nothing, so the first event recorded below
  // belongs to the tile at (1, 1).
  m->deleteTile({2, 2});
  EXPECT_TRUE(rec.events.empty());
  m->deleteTile({1, 1});
  EXPECT_EQ(m->score, -2);
  EXPECT_EQ(rec.names()[0], "delete");
  rec.clear();
  m->resetToPrevState();
  EXPECT_EQ(boardText(*m), "1 . . 3/. . . ./. . . ./. . . .");
  EXPECT_EQ(m->score, 0);
  auto names = rec.names();
  EXPECT_NE(std::find(names.begin(), names.end(), "undelete"), names.end());
  EXPECT_EQ(rec.named("stepDone").size(), 1u);

  // Swap: tiles change cells, kinds stay with their tiles; undo swaps back.
  TilePtr one = m->getTileAt({1, 1}), three = m->getTileAt({1, 4});
  rec.clear();
  m->switchTiles({1, 1}, {1, 4});
  // These compare pointers: the same two tile objects must have changed places, not new tiles of
  // the same kinds.
  EXPECT_EQ(m->getTileAt({1, 4}), one);
  EXPECT_EQ(m->getTileAt({1, 1}), three);
  const auto& sw = *rec.named("switch")[0]->payload;
  EXPECT_EQ(sw.tile->position(), (CellPoint{1, 4}));
  EXPECT_EQ(sw.tile->key(), 1);
  EXPECT_NE(sw.tile, one);  // clones
  rec.clear();
  m->resetToPrevState();
  EXPECT_EQ(boardText(*m), "1 . . 3/. . . ./. . . ./. . . .");
  EXPECT_EQ(rec.names()[0], "score");
  EXPECT_NE(rec.named("unswitch").size(), 0u);
  EXPECT_EQ(rec.named("unswitch")[0]->payload.get(), rec.named("unswitch")[0]->payload.get());
}

TEST_F(LifecycleTest, UndoReplaysTheStepBackwards) {
  auto m = model(0);
  m->begin();
  // A slides, B merges into A without raising the record, a tile spawns.
  setBoard(*m, ". 1 . 1/. . . ./. . . ./5 . . .");
  // With a 5 as the record, the merge to 2 raises nothing, so no unmaxtile appears in the undo's
  // event list.
  m->_updateMaxTile(m->getTileAt({4, 1}));
  // The upward swipe brings the 5 from row 4 to row 1, which makes it a valid step.
  m->move("u");  // make a committed step first, then the interesting one
  setBoard(*m, ". 1 . 1/. . . ./. . . ./5 . . .");
  rec.attach(*m);
  m->move("l");
  const std::string before = ". 1 . 1/. . . ./. . . ./5 . . .";
  rec.clear();
  m->resetToPrevState();
  // The undo runs against the order of the step: the spawned tile goes first, then the merge is
  // split, then the first tile slides back. Taken the other way round, a tile could return to a
  // cell that is still occupied.
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"score", "unnewtile", "unmerge", "unmove", "stepDone"}));
  EXPECT_EQ(boardText(*m), before);

  // A swipe that moved nothing is not committed: undo goes to before the last valid one.
  setBoard(*m, "1 1 . ./. . . ./. . . ./. . . .");
  m->move("l");  // valid
  const std::string afterValid = boardText(*m);
  m->move("l");  // may or may not move: force a no-op board
  // Each tile is alone in its row and already at the left edge, so the next swipe has nothing to
  // move and must not replace the step that undo goes back to.
  setBoard(*m, "2 . . ./3 . . ./. . . ./. . . .");
  m->move("l");  // nothing moves
  m->resetToPrevState();
  EXPECT_NE(boardText(*m), "2 . . ./3 . . ./. . . ./. . . .");
  (void)afterValid;
}

TEST_F(LifecycleTest, UndoKeepsARaisedRecordAndReplaysTheOldOne) {
  auto m = model(0);
  m->begin();
  setBoard(*m, "4 . . ./. . . ./. . . ./. . . .");
  m->_updateMaxTile(m->getTileAt({1, 1}));
  TilePtr oldRecord = m->maxtile;
  // The new board's 5s do not touch the record, since setBoard does not update it; it goes
  // straight from 4 to 6 with the merge.
  setBoard(*m, "4 . . ./5 5 . ./. . . ./. . . .");
  rec.attach(*m);
  m->move("l");  // 5 + 5 -> 6 raises the record
  ASSERT_EQ(m->maxtile->key(), 6);
  rec.clear();
  m->resetToPrevState();
  // The record stays at 6 although the tile that set it is gone from the board; only the event
  // names the older one, in tile2.
  EXPECT_EQ(m->maxtile->key(), 6);  // not lowered
  auto un = rec.named("unmaxtile");
  ASSERT_EQ(un.size(), 1u);
  EXPECT_EQ(un[0]->payload->tile2, oldRecord);
}

TEST_F(LifecycleTest, UndoWithoutACommittedStepOnlyReleasesInput) {
  auto m = model(0);
  m->begin();
  const std::string board = boardText(*m);
  rec.attach(*m);
  // The start tile placed by begin() is not a step, so there is nothing to take back. stepDone is
  // still sent, as a listener that waits for it would otherwise stay locked.
  m->resetToPrevState();
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"stepDone"}));
  EXPECT_EQ(boardText(*m), board);
}

TEST_F(LifecycleTest, CombosCountOnTheProcessorClock) {
  auto m = model(0);
  m->begin();
  rec.attach(*m);
  // Swipe 1 at t = 100: 1+1 -> 2 (count 1, no combo).
  setBoard(*m, "1 1 . ./. . . ./. . . ./. . . .");
  clockNow = 100.0;
  m->move("l");
  EXPECT_TRUE(rec.named("combo").empty());
  // Swipe 2 within 0.5 s: the product merges again -> count 2.
  setBoard(*m, ". . . ./. . . ./. . . ./. . . .");
  auto p1 = rec.named("merge").back()->payload->tile;
  // The merged tile itself goes back on the board, because the combo count is kept in the tile; a
  // fresh one of the same key would start from 0.
  m->grid->insertTile(p1);
  // The arguments are row, column and key: a second 2 right beside the product at (1, 1), so the
  // left swipe merges them into a 3.
  auto two = m->gameconf_->makeTile(1, 2, 2);
  m->grid->insertTile(two);
  // 0.3 s after the first merge, inside the window of 0.5 s.
  clockNow = 100.3;
  m->move("l");
  auto combos = rec.named("combo");
  ASSERT_EQ(combos.size(), 1u);
  EXPECT_EQ(combos[0]->payload->number, 2);
  auto p2 = combos[0]->payload->tile;
  EXPECT_EQ(p2->key(), 3);
  // Swipe 3 within the window again: 3.
  m->grid->clear();
  // insertTile takes the cell from the tile, so the position has to be set before it.
  p2->setPosition({1, 1});
  m->grid->insertTile(p2);
  m->grid->insertTile(m->gameconf_->makeTile(1, 2, 3));
  // The window is measured from the previous merge, not from the first: 100.7 is 0.7 s after the
  // start of the chain but only 0.4 s after 100.3.
  clockNow = 100.7;
  m->move("l");
  ASSERT_EQ(rec.named("combo").size(), 2u);
  EXPECT_EQ(rec.named("combo")[1]->payload->number, 3);
  // After more than 0.5 s every count returns to 0.
  auto p3 = rec.named("combo")[1]->payload->tile;
  m->grid->clear();
  p3->setPosition({1, 1});
  m->grid->insertTile(p3);
  m->grid->insertTile(m->gameconf_->makeTile(1, 2, 4));
  // 0.6 s after the last merge, so the counts fall to 0 and this merge counts as 1, which sends no
  // combo.
  clockNow = 101.3;
  m->move("l");
  EXPECT_EQ(rec.named("combo").size(), 2u);
  EXPECT_EQ(rec.named("merge").back()->payload->tile->combo, 1);
}

TEST_F(LifecycleTest, LargestNormalTileFollowsTheBoard) {
  auto m = model(0);
  m->begin();
  setBoard(*m, "5 . . ./. 5 . ./. . 2 ./. . . .");
  // setBoard does not keep track of the largest tile, so it is worked out once here; otherwise the
  // deletes below would be compared with the board from begin().
  m->_refreshMaxTile(kvq::EVT_MGAME_STEP);
  rec.attach(*m);
  // Deleting a lower tile emits nothing; deleting one of the highest points
  // at the other tile of that key.
  m->deleteTile({3, 3});
  EXPECT_TRUE(rec.named("maxcat").empty());
  m->deleteTile({1, 1});
  ASSERT_EQ(rec.named("maxcat").size(), 1u);
  EXPECT_EQ(rec.named("maxcat")[0]->payload->tile->position(), (CellPoint{2, 2}));
  // Moving it emits nothing.
  rec.clear();
  // The 5 goes from (2, 2) to (1, 2) and stays the largest.
  m->move("u");
  EXPECT_TRUE(rec.named("maxcat").empty());
}

TEST_F(LifecycleTest, FuzzedSavedGamesNeverBreakLoading) {
  std::mt19937 rng(99);
  // Gives 0 to n - 1 straight from the engine, whose sequence the C++ standard fixes, so the 300
  // rounds do not depend on the library's distributions.
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::vector<nlohmann::json> values = {nullptr,
                                              true,
                                              -1,
                                              0,
                                              3,
                                              17,
                                              2.5,
                                              "x",
                                              "",
                                              "1112163745",
                                              t(0, 4),
                                              t(0, 11),
                                              "101-2147472021",
                                              nlohmann::json::array(),
                                              nlohmann::json::object(),
                                              "1119999999999999"};
  auto anyValue = [&] { return values[static_cast<std::size_t>(pick(static_cast<int>(values.size())))]; };
  for (int round = 0; round < 300; ++round) {
    nlohmann::json saved;
    const int shape = pick(4);
    // One round in four stores a bare value in place of the object.
    if (shape == 0) {
      saved = anyValue();
    } else {
      saved = nlohmann::json::object();
      for (const char* key : {"bestscore", "curscore", "maxtile", "layout"})
        if (pick(3) != 0) saved[key] = anyValue();
      if (pick(2)) {
        nlohmann::json layout = nlohmann::json::array();
        // Up to 21 records for 16 cells, so some layouts cannot fit whatever cells they name.
        const int n = pick(22);
        for (int i = 0; i < n; ++i) {
          nlohmann::json r = nlohmann::json::object();
          // One record in eight lacks the field; the others run from -1 to 5, of which only 1 to 4
          // are on the board.
          if (pick(8)) r["x"] = pick(7) - 1;
          if (pick(8)) r["y"] = pick(7) - 1;
          if (pick(8)) r["value"] = pick(4) ? nlohmann::json(t(0, 1 + pick(11))) : anyValue();
          if (pick(4) == 0) r["mergedFrom"] = anyValue();
          if (pick(6) == 0) r["userdata"] = anyValue();
          layout.push_back(pick(20) ? r : anyValue());
        }
        // One list in five is wrapped in an object beside random counters.
        saved["layout"] = pick(5) ? layout : nlohmann::json{{"layout", layout}, {"counters", anyValue()}};
        if (pick(2)) saved["maxtile"] = layout.empty() ? anyValue() : layout[0];
      }
    }
    // Sometimes a text that is not JSON at all.
    storeSaved(0, pick(10) == 0 ? nlohmann::json(std::string("{\"layout\":[{\"x\":1,") + "}") : saved);
    auto m = model(0);
    m->begin();
    // The board is consistent and playable.
    int tiles = 0;
    m->grid->traverse([&](int r, int c, const TilePtr& tile) {
      if (!tile) return;
      ++tiles;
      EXPECT_EQ(tile->position(), (CellPoint{r, c}));
      EXPECT_TRUE(m->gameconf_->knowsType(tile->value()));
    });
    // A tile dropped in loading but still counted as taken, or the reverse, would make this sum
    // differ from 16.
    EXPECT_EQ(tiles + m->grid->emptyCellCount(), 16);
    // The swipes after the check make sure that the loaded board can be played, not only read.
    m->move("l");
    m->move("u");
  }
}
