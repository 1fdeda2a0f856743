/*
 * Plays single swipes on the special board modes (10, 12, 13, 5, 6 and the cold palace model) and
 * compares boards, scores, saves and the recorded order of events. Each test begins a model with a
 * recorder attached, lays out a board by text, clears the recorder and then swipes, so the
 * recorded events belong to the tested action. Models created within one test share the fixture's
 * stored data, which is how a second model can load what the first one saved. Boards are rows
 * separated by "/", with "." for an empty cell, and positions count from 1 as row, then column.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/model/boards/mGame10.h"
#include "app/model/boards/mGame12.h"
#include "app/model/boards/mGame13.h"
#include "app/model/boards/mGame6.h"
#include "app/model/boards/mGameLG.h"
#include "app/model/boards/mGameThrees.h"
#include "app/model/boards/mTileZhangai1.h"
#include "app/utilities/GlobalEventBus.h"
#include "support/TileModelFixture.h"

using namespace tilemodeltest;

namespace {

// Keeps a model together with the recorder that listens to it, so a test can hold several
// independent games side by side, as the p, q and f of the mode 12 test.
template <class M>
struct Played {
  std::shared_ptr<M> m;
  Recorder rec;
};

class SwipeVariants : public SpecialTest {
 protected:
  // With an empty board text the model keeps what begin gave it, a new game or the layout saved
  // earlier in the same test. The save and load tests rely on this.
  template <class M>
  Played<M> play(int mode, const std::string& board = "", const char* type = "GAMEATYPE_NORMAL") {
    Played<M> p;
    p.m = make<M>(mode, type);
    p.rec.attach(*p.m);
    // The recorder is attached before begin and cleared at the end. The board is laid out after
    // begin because begin may load a saved layout, which would otherwise replace the wanted one.
    p.m->begin();
    if (!board.empty()) setBoard(*p.m, board);
    p.rec.clear();
    return p;
  }
};

// The spawned tile of the last swipe taken off the board, so a board can be
// compared without it.
template <class M>
void dropSpawn(M& m, const Recorder& rec) {
  // Removes the tiles of all newtile events since the recorder was last cleared, so the recorder
  // has to be cleared before the swipe whose spawn is to be dropped.
  for (const auto* e : rec.named("newtile")) m.grid->removeTile(e->payload->tile->position());
}

}  // namespace

// --- mode 10: counted tiles ----------------------------------------------------------

TEST_F(SwipeVariants, CountedMergesAddUpAndTurnIntoCharacters) {
  // Two counted tiles add their counts while the sum stays below 100: 60+39 gives a tile 12 with
  // count 99, whereas 60+40 reaches 100 and gives a character tile without a count.
  struct Case {
    int a, b;
    bool counted;
  };
  for (const Case c : {Case{60, 39, true}, Case{1, 1, true}, Case{60, 40, false}, Case{99, 99, false}}) {
    SCOPED_TRACE(testing::Message() << c.a << "+" << c.b);
    auto p = play<mGame10>(10, "12 12 . ./. . . ./. . . ./. . . .");
    // Board text carries keys only, so the counts are set on the tiles by hand. Swiping left makes
    // (1,1) the standing tile and (1,2) the moving one.
    p.m->grid->tileAt(1, 1)->obscount = c.a;
    p.m->grid->tileAt(1, 2)->obscount = c.b;
    const long long before = p.m->score;
    p.m->move("l");
    const TilePtr& product = p.m->grid->getCellContent({1, 1});
    ASSERT_TRUE(product);
    auto merge = p.rec.named("merge");
    ASSERT_EQ(merge.size(), 1u);
    if (c.counted) {
      EXPECT_EQ(product->key(), 12);
      EXPECT_EQ(product->obscount, c.a + c.b);
      EXPECT_EQ(merge[0]->payload->tile->obscount, c.a + c.b);  // already when announced
      // The two merged tiles keep their own counts in the payload: tile2 is the standing one,
      // tile3 the moving one. Adding the sum to either of them in place would break this.
      EXPECT_EQ(merge[0]->payload->tile2->obscount, c.a);
      EXPECT_EQ(merge[0]->payload->tile3->obscount, c.b);
      // A merge that stays counted earns nothing, but the score events are still sent, with a
      // difference of 0.
      EXPECT_EQ(p.m->score, before);
      EXPECT_EQ(p.rec.named("deltascore")[0]->payload->number, 0);
      EXPECT_EQ(p.rec.count("score"), 1);
      EXPECT_EQ(p.rec.count("bestscore"), 1);
    } else {
      // The character is drawn at random, so the test accepts keys 5 to 7 and compares the gain
      // with the score of the tile that was actually drawn.
      EXPECT_TRUE(product->key() >= 5 && product->key() <= 7) << product->key();
      EXPECT_FALSE(product->obscount);
      EXPECT_EQ(p.m->score - before, product->score());
    }
  }
  // Roughly 10 %, 20 % and 70 % for 7, 6 and 5.
  std::map<int, int> seen;
  // With 300 draws about 210, 60 and 30 are expected for keys 5, 6 and 7. Only their order is
  // checked, since exact shares would make the test fail by chance.
  for (int i = 0; i < 300; ++i) {
    auto p = play<mGame10>(10, "12 12 . ./. . . ./. . . ./. . . .");
    p.m->grid->tileAt(1, 1)->obscount = 50;
    p.m->grid->tileAt(1, 2)->obscount = 50;
    p.m->move("l");
    ++seen[p.m->grid->tileAt(1, 1)->key()];
  }
  EXPECT_GT(seen[5], seen[6]);
  EXPECT_GT(seen[6], seen[7]);
  EXPECT_GT(seen[7], 0);
}

TEST_F(SwipeVariants, CountsOnNewTilesSavesAndUndo) {
  auto p = play<mGame10>(10);
  // A new game: every counted tile announced with the count 1.
  p.m->reset();
  // play cleared the recorder after begin, so these newtile events come from reset alone.
  for (const auto* e : p.rec.named("newtile"))
    if (e->payload->tile->key() == 12) {
      EXPECT_EQ(e->payload->tile->obscount, 1);
    }
  setBoard(*p.m, "12 12 . ./. . . ./. 3 . ./. . . 12");
  p.m->grid->tileAt(1, 1)->obscount = 7;
  p.m->grid->tileAt(1, 2)->obscount = 5;
  p.m->grid->tileAt(4, 4)->obscount = 42;
  p.m->save();
  auto saved = storedSaved(10);
  ASSERT_TRUE(saved["layout"].is_object());
  // Counts are stored next to the tile list, not inside the tiles, under the key "row_column". The
  // uncounted tile 3 at (3,3) has no entry, so there are three counters for four tiles.
  EXPECT_EQ(saved["layout"]["counters"], (nlohmann::json{{"1_1", 7}, {"1_2", 5}, {"4_4", 42}}));
  EXPECT_EQ(saved["layout"]["layout"].size(), 4u);

  // No board text here: begin has to load the layout and the counts saved by the first model.
  auto q = play<mGame10>(10);
  EXPECT_EQ(q.m->grid->tileAt(1, 1)->obscount, 7);
  EXPECT_EQ(q.m->grid->tileAt(4, 4)->obscount, 42);
  // Undo brings back the counts of the step before.
  q.rec.clear();
  q.m->move("l");
  // 7 + 5 = 12 after the merge. Undo has to split this again, which the sum alone does not allow,
  // so both old counts must have been kept with the step.
  EXPECT_EQ(q.m->grid->tileAt(1, 1)->obscount, 12);
  q.m->resetToPrevState();
  EXPECT_EQ(q.m->grid->tileAt(1, 1)->obscount, 7);
  EXPECT_EQ(q.m->grid->tileAt(1, 2)->obscount, 5);
  auto unmerge = q.rec.named("unmerge");
  ASSERT_EQ(unmerge.size(), 1u);
  // The unmerge payload already carries the restored counts, in the same roles as in merge: tile2
  // stood, tile3 moved.
  EXPECT_EQ(unmerge[0]->payload->tile2->obscount, 7);
  EXPECT_EQ(unmerge[0]->payload->tile3->obscount, 5);
}

// A malformed or unusable counter is ignored and does not spoil the load: the tile stays on the
// board and gets the count 1 of a new tile.
TEST_F(SwipeVariants, CounterKeysAreReadStrictly) {
  GameConf* conf = GameConf::lookup(10);
  nlohmann::json tiles = nlohmann::json::array();
  for (CellPoint c : {CellPoint{1, 1}, CellPoint{1, 2}, CellPoint{2, 1}, CellPoint{3, 3}, CellPoint{4, 1}})
    tiles.push_back(conf->makeTile(c.x, c.y, 12)->serialize().toJson());
  tiles.push_back(conf->makeTile(2, 2, 3)->serialize().toJson());
  // Only "1_1" is usable for a counted tile. The others fail by a text value ("1_2"), a wrong
  // separator ("2-1"), a count out of range (0 and 250), trailing text ("4_1x") or a tile that is
  // not counted (key 3 at "2_2").
  nlohmann::json counters = {{"1_1", 9}, {"1_2", "9"}, {"2-1", 9},  {"3_3", 0},
                             {"2_2", 9}, {"4_1x", 9},  {"01_1", 9}, {"4_1", 250}};
  storeSaved(10, {{"bestscore", 0}, {"curscore", 0}, {"layout", {{"counters", counters}, {"layout", tiles}}}});
  auto p = play<mGame10>(10);
  EXPECT_EQ(p.m->grid->tileAt(1, 1)->obscount, 9);
  for (CellPoint c : {CellPoint{1, 2}, CellPoint{2, 1}, CellPoint{3, 3}, CellPoint{4, 1}})
    EXPECT_EQ(p.m->grid->tileAt(c.x, c.y)->obscount, 1) << c.x << "," << c.y;  // counted as new
  EXPECT_FALSE(p.m->grid->tileAt(2, 2)->obscount);
}

TEST_F(SwipeVariants, OnlyCountedTilesMakeEverySwipeValid) {
  auto p = play<mGame10>(10, "12 . . ./. . . ./. . . ./. . . .");
  // The tile 12 already stands at the left edge, so nothing moves. With no normal tile on the
  // board the swipe is valid all the same and spawns, instead of ending in stepDone.
  p.m->move("l");
  EXPECT_EQ(p.rec.count("validOperation"), 1);
  EXPECT_EQ(p.rec.count("newtile"), 1);
  EXPECT_EQ(p.rec.count("stepDone"), 0);
}

// --- mode 12: the table chooses the spawn cell --------------------------------------

TEST_F(SwipeVariants, TwoChainSpawnsAndTheJointTile) {
  auto p = play<mGame12>(12, ". . . . ./. . . . ./. . . . ./. . . . ./11 . . . .", "GAMEATYPE_PRINCESS");
  p.m->move("l");  // nothing moves, still valid
  EXPECT_EQ(p.rec.count("validOperation"), 1);
  EXPECT_EQ(p.rec.count("stepDone"), 0);
  auto spawned = p.rec.named("newtile");
  ASSERT_EQ(spawned.size(), 1u);
  const TilePtr& t = spawned[0]->payload->tile;
  // The spawned key and its rows belong together: a 2 appears in rows 1 and 2, an 11 in rows 4 and
  // 5. The draw is random, so both outcomes are accepted.
  if (t->key() == 2) {
    EXPECT_LE(t->x, 2);
  } else {
    EXPECT_EQ(t->key(), 11);
    EXPECT_GE(t->x, 4);
  }
  // 10 and 19 make the joint tile whichever moves.
  for (const char* board :
       {"10 19 . . ./. . . . ./. . . . ./. . . . ./. . . . .", "19 10 . . ./. . . . ./. . . . ./. . . . ./. . . . ."}) {
    auto q = play<mGame12>(12, board, "GAMEATYPE_PRINCESS");
    const long long before = q.m->score;
    q.m->move("l");
    EXPECT_EQ(q.m->grid->tileAt(1, 1)->key(), 1);
    // The joint tile has key 1, the lowest number, yet scores 2048, so a key says nothing about a
    // tile's worth here. It does not count as a normal tile either, hence the empty maxcat.
    EXPECT_EQ(q.m->score - before, 2048);
    EXPECT_EQ(q.rec.named("maxcat")[0]->payload->emptyList, true);
  }
  // A full board that cannot move: valid, no spawn, then game over.
  std::string full;
  for (int r = 1; r <= 5; ++r) {
    if (r > 1) full += "/";
    // A chessboard of 4 and 3: an even row plus column gives 4, an odd one 3, so row 1 reads 4 3 4
    // 3 4. No two neighbours are alike and nothing can merge.
    for (int c = 1; c <= 5; ++c) full += std::to_string((r + c) % 2 ? 3 : 4) + (c < 5 ? " " : "");
  }
  auto f = play<mGame12>(12, full, "GAMEATYPE_PRINCESS");
  f.m->move("u");
  EXPECT_EQ(f.rec.count("validOperation"), 1);
  EXPECT_EQ(f.rec.count("newtile"), 0);
  EXPECT_EQ(f.rec.count("gameover"), 1);
  // Its undo replays nothing.
  f.rec.clear();
  f.m->resetToPrevState();
  // rfind with start 0 tests for a prefix: 0 means the name begins with "un", as the events that
  // play a step backwards do. None may come, since the swipe changed nothing.
  for (const auto& n : f.rec.names()) EXPECT_NE(n.rfind("un", 0), 0u) << n;
  EXPECT_EQ(f.rec.count("stepDone"), 1);
}

// --- mode 13: preview and obstacle ---------------------------------------------------

namespace {

// Obstacles start with kMaxLife and can only be worn down, so the wanted life is reached by
// repeated hits: kMaxLife minus life calls, none if life is already kMaxLife. The returned pointer
// stays usable after the obstacle has left the grid.
std::shared_ptr<mTileZhangai1> putObstacle(mGame13& m, int x, int y, int life) {
  auto ob = mTileZhangai1::create(x, y, m.gameconf_->tileType(mGame13::kObstacleKey));
  for (int i = mTileZhangai1::kMaxLife; i > life; --i) ob->decreaseLife();
  m.grid->insertTile(ob);
  return ob;
}

// Gives null both for an empty cell and for a tile of another type, so one check covers "no
// obstacle here".
std::shared_ptr<mTileZhangai1> obstacleAt(mGame13& m, int x, int y) {
  return std::dynamic_pointer_cast<mTileZhangai1>(m.grid->getCellContent({x, y}));
}

}  // namespace

TEST_F(SwipeVariants, PreviewIsTheNextSpawn) {
  Played<mGame13> p;
  // Set up by hand because play clears the recorder after begin, and the first preview is
  // announced during begin.
  p.m = make<mGame13>(13, "GAMEATYPE_PRINCESS");
  p.rec.attach(*p.m);
  p.m->begin();
  auto previews = p.rec.named("nexttile");
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(p.rec.names().back(), "nexttile");
  for (int i = 0; i < 10; ++i) {
    // The preview is read before the recorder is cleared, as the swipe below replaces it with the
    // preview of the following spawn.
    const int shown = p.rec.named("nexttile").back()->payload->tile->key();
    EXPECT_TRUE(shown == 2 || shown == 11);
    EXPECT_EQ(p.rec.named("nexttile").back()->payload->tile->position(), (CellPoint{3, 3}));
    p.rec.clear();
    p.m->move(i % 2 ? "l" : "r");  // every swipe is valid in this mode
    auto spawned = p.rec.named("newtile");
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0]->payload->tile->key(), shown);
    // nexttile of the following spawn, then newtile, then validOperation.
    auto names = p.rec.names();
    // Index of the first event with the given name. The model draws the next preview before it
    // announces the tile spawned now, so a view must not take the latest nexttile for the tile
    // being placed.
    auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("nexttile"), at("newtile"));
    EXPECT_LT(at("newtile"), at("validOperation"));
  }
}

TEST_F(SwipeVariants, ObstacleHits) {
  struct Case {
    const char* name;
    const char* board;  // row 1; the obstacle goes to (1,1)
    int life;
    int livesAfter;  // 0: destroyed
    std::vector<std::string> hitEvents;
  };
  // A hit needs a tile that travelled or merged on its way to the obstacle. In "20 . 5 5 ." the
  // first 5 slides to column 2 and hits (5 to 4), then the second merges into it there and hits
  // again (4 to 3).
  const Case cases[] = {
      {"a tile next to it does not hit", "20 5 . . .", 5, 5, {}},
      {"a tile from two cells away hits", "20 . 5 . .", 5, 4, {"onhit"}},
      {"a merge right before it hits", "20 5 5 . .", 5, 4, {"onhit"}},
      {"slide, then merge into the slid tile: two hits", "20 . 5 5 .", 5, 3, {"onhit", "onhit"}},
      {"the last life", "20 . 5 . .", 1, 0, {"onhitdead", "delete"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = play<mGame13>(13, "", "GAMEATYPE_PRINCESS");
    // Adding 3 to the pointer skips the leading "20 ", so "20 . 5 . ." is laid out as ". . 5 . .".
    // The obstacle is then inserted separately, since board text cannot give it a life.
    setBoard(*p.m, std::string(". ") + (c.board + 3) + "/. . . . ./. . . . ./. . . . ./. . . . .");
    auto ob = putObstacle(*p.m, 1, 1, c.life);
    int deaths = 0;
    // The death is also announced on the global bus, outside the model's own events. The count of
    // onhitdead inside the listener proves the order: it must still be 0 at that moment.
    const auto handle = uifunc::addListener("sGame13_onTileZhangai1Dead", [&](const qv::QvEvent&) {
      ++deaths;
      EXPECT_EQ(p.rec.count("onhitdead"), 0);  // the global event comes first
    });
    p.m->move("l");
    // The listener captures deaths and p by reference, and both end with this loop round. Left
    // registered, it would reach into dead variables on the next obstacle's death.
    uifunc::removeListener(handle);
    std::vector<std::string> hits;
    for (const auto& n : p.rec.names())
      if (n == "onhit" || n == "onhitdead" || n == "delete") hits.push_back(n);
    EXPECT_EQ(hits, c.hitEvents);
    if (c.livesAfter == 0) {
      EXPECT_EQ(deaths, 1);
      EXPECT_FALSE(p.m->grid->getCellContent({1, 1}) && p.m->grid->getCellContent({1, 1})->isObstacle());
      // The way is free once the obstacle is gone, so the 5 from column 3 goes on to column 1
      // instead of stopping at column 2.
      EXPECT_EQ(p.m->grid->tileAt(1, 1)->key(), 5);  // the destroying tile took its cell
      EXPECT_EQ(p.rec.named("onhitdead")[0]->payload->direction, "l");
    } else {
      EXPECT_EQ(ob->life(), c.livesAfter);
      EXPECT_EQ(deaths, 0);
    }
  }
}

TEST_F(SwipeVariants, UndoGivesObstaclesTheirLivesBack) {
  struct Case {
    const char* row;
    int life;
    int hitsTaken;
  };
  // The last number counts hits of both kinds. ". 5 5 ." with life 2 takes two: the slide brings
  // it to 1, the merge destroys it, and undo must reverse both. "5 . . ." takes none, as the tile
  // is already next to the obstacle.
  for (const Case c : {Case{". 5 5 .", 5, 2}, Case{". 5 . .", 3, 1}, Case{". 5 . .", 1, 1}, Case{". 5 5 .", 2, 2},
                       Case{"5 . . .", 5, 0}}) {
    SCOPED_TRACE(testing::Message() << c.row << " life " << c.life);
    auto p = play<mGame13>(13, "", "GAMEATYPE_PRINCESS");
    setBoard(*p.m, std::string(". ") + c.row + "/. . . . ./. . . . ./. . . . ./. . . . .");
    putObstacle(*p.m, 1, 1, c.life);
    p.m->move("l");
    p.rec.clear();
    p.m->resetToPrevState();
    // Looked up on the board again, because undo has to bring a destroyed obstacle back into its
    // cell, not merely correct a life count.
    auto ob = obstacleAt(*p.m, 1, 1);
    ASSERT_TRUE(ob);
    EXPECT_EQ(ob->life(), c.life);
    EXPECT_EQ(p.rec.count("unonhit") + p.rec.count("unonhitdead"), c.hitsTaken);
    // The view shows the lives of the obstacle in the payload; they are already right.
    for (const auto* e : p.rec.named("unonhit"))
      EXPECT_EQ(dynamic_cast<mTileZhangai1&>(*e->payload->tile).life(), c.life);
  }
}

TEST_F(SwipeVariants, ObstaclesAreSavedWithTheirLivesAndDroppedOnCandidates) {
  auto p = play<mGame13>(13, ". . . . ./. . . . ./. . . . ./. . . . ./. . . . 2", "GAMEATYPE_PRINCESS");
  putObstacle(*p.m, 2, 2, 3);
  p.m->save();
  auto saved = storedSaved(13);
  bool found = false;
  for (const auto& t : saved["layout"])
    if (t["x"] == 2 && t["y"] == 2) {
      // The life travels in the tile's userdata. Without it a loaded obstacle could not be told
      // from a fresh one.
      EXPECT_EQ(t["userdata"], (nlohmann::json{{"life", 3}}));
      found = true;
    }
  EXPECT_TRUE(found);
  auto q = play<mGame13>(13, "", "GAMEATYPE_PRINCESS");
  auto ob = obstacleAt(*q.m, 2, 2);
  ASSERT_TRUE(ob);
  EXPECT_EQ(ob->life(), 3);
  EXPECT_EQ(ob->oftype(), "mTileZhangai1");
  EXPECT_FALSE(ob->movable());
  EXPECT_FALSE(ob->deletable());

  // Drops: on a free candidate; none when all six are taken; only a log line
  // on a full board.
  std::set<std::pair<int, int>> cells;
  for (int i = 0; i < 40; ++i) {
    // The explicit empty board matters: begin would otherwise leave the obstacle saved above on
    // the board and block one of the candidates.
    auto d = play<mGame13>(13, ". . . . ./. . . . ./. . . . ./. . . . ./. . . . .", "GAMEATYPE_PRINCESS");
    d.m->tryAddTileZhangai1();
    auto nt = d.rec.named("newtile");
    ASSERT_EQ(nt.size(), 1u);
    EXPECT_TRUE(nt[0]->payload->tile->isObstacle());
    cells.insert({nt[0]->payload->tile->x, nt[0]->payload->tile->y});
  }
  // Forty random drops are meant to reach each of the six candidates, which are columns 2 and 4 of
  // rows 2 to 4. The board below fills exactly these cells with 3s.
  EXPECT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells.count({2, 2}), 1u);
  auto t = play<mGame13>(13, ". . . . ./. 3 . 3 ./. 3 . 3 ./. 3 . 3 ./. . . . .", "GAMEATYPE_PRINCESS");
  t.m->tryAddTileZhangai1();
  // Free cells remain outside the candidates, but the drop does not fall back on them: no tile and
  // no event.
  EXPECT_TRUE(t.rec.events.empty());
}

// --- modes 5 and 6: one-cell steps ---------------------------------------------------

TEST_F(SwipeVariants, OneCellSteps) {
  struct Case {
    const char* before;
    const char* dir;
    const char* after;
    int merges;
  };
  // Tiles shift by one cell, starting at the edge they move towards. A pair merges only if its
  // front tile is stuck: ". 1 1 ." to the right just shifts to ". . 1 1", and the next swipe
  // merges it. In "1 1 1 1" the front pair merges and the rest closes up by one.
  const Case cases[] = {
      {"1 2 . 3", "r", ". 1 2 3", 0}, {"1 1 . .", "r", ". 1 1 .", 0}, {". 1 1 .", "r", ". . 1 1", 0},
      {". . 1 1", "r", ". . . 2", 1}, {"1 1 1 1", "r", ". 1 1 2", 1}, {"1 1 1 1", "l", "2 1 1 .", 1},
      {". 3 . 3", "l", "3 . 3 .", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " " << c.dir);
    auto p = play<mGame6>(6, std::string(c.before) + "/. . . ./. . . ./. . . .");
    p.m->move(c.dir);
    EXPECT_EQ(boardText(*p.m), std::string(c.after) + "/. . . ./. . . ./. . . .");
    EXPECT_EQ(p.rec.count("merge"), c.merges);
    EXPECT_EQ(p.rec.count("newtile"), 0);  // the first swipe of a cycle spawns nothing
  }
  // Columns: "u" and "d".
  auto p = play<mGame6>(6, "1 . . ./. . . ./1 . . ./2 . . .");
  // The 1 from row 3 moves up behind the 1 in row 1 without merging, since one step is all it has.
  // Both swipes are too early in the cycle to spawn, so whole boards can be compared.
  p.m->move("u");
  EXPECT_EQ(boardText(*p.m), "1 . . ./1 . . ./2 . . ./. . . .");
  p.m->move("d");
  EXPECT_EQ(boardText(*p.m), ". . . ./1 . . ./1 . . ./2 . . .");
}

TEST_F(SwipeVariants, ModeFiveHalvesAndWallSwipes) {
  for (const char* row : {"11 12 . .", "12 11 . ."}) {
    SCOPED_TRACE(row);
    // The 3 keeps a chain tile on the board, so the swipe must be valid through what it changes.
    // Boards of halves alone are the separate case at the end.
    auto p = play<mGameThrees>(5, std::string(row) + "/. . . ./. . . ./. . . 3");
    const long long before = p.m->score;
    p.m->move("l");
    EXPECT_EQ(p.m->grid->tileAt(1, 1)->key(), 1);
    // The two halves make the chain's tile 1 for no points; the score
    // events still come.
    EXPECT_EQ(p.m->score, before);
    EXPECT_EQ(p.rec.count("deltascore"), 1);
    EXPECT_EQ(p.rec.count("newtile"), 1);
  }
  // Tiles of the chain score their product as everywhere.
  auto chain = play<mGameThrees>(5, "1 1 . ./. . . ./. . . ./. . . 3");
  const long long before = chain.m->score;
  chain.m->move("l");
  // The gain is the score of the product, not the sum of the two merged tiles.
  EXPECT_EQ(chain.m->score - before, chain.m->grid->tileAt(1, 1)->score());
  EXPECT_GT(chain.m->score, before);
  // Against the wall: nothing moves, stepDone, no spawn.
  auto w = play<mGameThrees>(5, "3 . . ./4 . . ./. . . ./. . . .");
  w.m->move("l");
  EXPECT_EQ(w.rec.count("stepDone"), 1);
  EXPECT_EQ(w.rec.count("newtile"), 0);
  // Only halves on the board: every swipe is valid and spawns.
  auto h = play<mGameThrees>(5, "11 . . ./11 . . ./. . . ./. . . .");
  h.m->move("l");
  EXPECT_EQ(h.rec.count("validOperation"), 1);
  EXPECT_EQ(h.rec.count("newtile"), 1);
}

TEST_F(SwipeVariants, ModeSixSpawnCycle) {
  auto p = play<mGame6>(6, "1 . . ./. . . ./. . . ./. . . .");
  // The lone tile walks (1,1), (1,2), (2,2), (2,1), so each of the three swipes moves something
  // and counts. The next "l" then meets the wall.
  const char* dirs[] = {"r", "d", "l"};
  for (int i = 0; i < 3; ++i) {
    p.m->move(dirs[i]);
    EXPECT_EQ(p.rec.count("validOperation"), i + 1);
    EXPECT_EQ(p.rec.count("newtile"), 0);
  }
  p.m->move("l");  // against the wall: stepDone, the cycle does not move
  EXPECT_EQ(p.rec.count("stepDone"), 1);
  EXPECT_EQ(p.rec.count("newtile"), 0);
  // The fourth valid swipe spawns four tiles at once. That the count was still at three shows that
  // the swipe against the wall was not counted.
  p.m->move("u");
  EXPECT_EQ(p.rec.count("newtile"), 4);
  EXPECT_EQ(p.m->roundCd, 1);
  // Only two free cells at the fourth: two tiles, and the cycle restarts.
  auto q = play<mGame6>(6, "1 2 1 2/2 1 2 1/1 2 1 2/. . 3 4");
  // Only the bottom row moves, between ". 3 4 ." and ". . 3 4". The rows above are full and have
  // no like neighbours, so exactly two cells stay free for the fourth swipe.
  for (const char* d : {"l", "r", "l"}) q.m->move(d);
  EXPECT_EQ(q.rec.count("newtile"), 0);
  q.m->move("r");
  EXPECT_EQ(q.rec.count("newtile"), 2);
  EXPECT_EQ(q.m->roundCd, 1);
  // Undo takes the four tiles away but leaves the cycle.
  q.m->resetToPrevState();
  EXPECT_EQ(q.m->roundCd, 1);
  EXPECT_EQ(q.m->grid->emptyCellCount(), 2);
}

// --- cold palace, swipes --------------------------------------------------------------

namespace {

// Cold palace games count swipes instead of points, and a lower best is better. They have their
// own create call and keep the best in the player's row, so this fixture does not use play.
class ColdSwipe : public SpecialTest {
 protected:
  std::shared_ptr<mGameLG> m;
  Recorder rec;
  void start(int mode, const std::string& board, long long best = 9999) {
    // The stored best has to be in the row before begin, which reads and announces it.
    handler->row(101004000 + mode)["hisBestScoreLg"] = best;
    GameConf* conf = GameConf::lookup(mode);
    m = mGameLG::create(level(mode), conf->rows(), conf->cols(), "GAMEATYPE_LENGGONG");
    rec.attach(*m);
    m->begin();
    if (!board.empty()) setBoard(*m, board);
    rec.clear();
  }
};

}  // namespace

TEST_F(ColdSwipe, BeginAndCounting) {
  handler->row(101004000)["hisBestScoreLg"] = 12;
  m = mGameLG::create(level(0), 4, 4);
  rec.attach(*m);
  m->begin();
  // begin sends best and score twice: first with the default 9999, then with the stored value. A
  // view that took only the first pair would show the wrong best.
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"bestscore", "score", "bestscore", "score", "newtile"}));
  EXPECT_EQ(rec.named("bestscore")[0]->payload->number, 9999);
  EXPECT_EQ(rec.named("bestscore")[1]->payload->number, 12);
  // A swipe that merges and moves counts exactly 1 and scores nothing else.
  start(0, "1 1 2 ./. . . ./. . . ./. . . .");
  m->move("l", 2.5);
  EXPECT_EQ(m->score, 1);
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"swipespeed", "merge", "move", "score", "newtile"}));
  EXPECT_EQ(m->grid->tileAt(1, 1)->key(), 2);
  // The moving 2 stops behind the 2 just made from the pair of 1s, since a product does not merge
  // again in the same swipe.
  EXPECT_EQ(m->grid->tileAt(1, 2)->key(), 2);
  rec.clear();
  // Nothing changes: stepDone, no count, no spawn.
  start(0, "1 . . ./2 . . ./. . . ./. . . .");
  m->move("l");
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"stepDone"}));
  EXPECT_EQ(m->score, 0);
  m->move("x");
  // An unknown direction is ignored without any event; the one name is the stepDone of the swipe
  // before.
  EXPECT_EQ(rec.names().size(), 1u);
  // Row by row for "d": the bottom row first, then the row above.
  start(0, "1 . . ./. 1 . ./. . . ./. . . .");
  m->move("d");
  auto moves = rec.named("move");
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0]->payload->cell, (CellPoint{2, 2}));
  EXPECT_EQ(moves[1]->payload->cell, (CellPoint{1, 1}));
}

TEST_F(ColdSwipe, FinishedGamesLowerTheBest) {
  struct Case {
    long long stored, expected;
  };
  // The game ends after one swipe, so the best becomes the smaller of the stored value and 1: 9999
  // and 5 drop to 1, while a stored 0 stays.
  for (const Case c : {Case{9999, 1}, Case{0, 0}, Case{5, 1}}) {
    SCOPED_TRACE(c.stored);
    // One swipe left fills the last cell with a tile 1 and leaves no pair.
    start(0, "1 2 1 2/2 1 2 1/1 2 1 2/2 . 3 4", c.stored);
    // The bottom row becomes "2 3 4 ." and the spawned 1 lands at (4,4), between the 4 on its left
    // and the 2 above. No like neighbours remain, so the game is over.
    m->move("l");
    EXPECT_EQ(rec.names().back(), "gameover");
    EXPECT_FALSE(rec.named("gameover")[0]->payload);
    EXPECT_EQ(m->bestscore, c.expected);
    m->save();
    // Saving passes the best to the handler, not the swipe count of this game.
    EXPECT_EQ(handler->lgReports.back(), c.expected);
    // A swipe on the finished board: stepDone, the unchanged best, gameover again.
    rec.clear();
    m->move("u");
    EXPECT_EQ(rec.names(), (std::vector<std::string>{"stepDone", "bestscore", "gameover"}));
  }
  // Counted tiles of mode 10 merge without counts.
  start(10, "12 12 . ./. . . ./. . . ./. . . .");
  m->move("l");
  EXPECT_EQ(m->grid->tileAt(1, 1)->key(), 12);
  // The product is again a tile 12, but it carries no count, unlike in the normal mode 10 game.
  EXPECT_FALSE(m->grid->tileAt(1, 1)->obscount);
  // reset keeps the best and reports nothing.
  const auto reports = handler->lgReports.size();
  m->reset();
  EXPECT_EQ(m->score, 0);
  EXPECT_EQ(handler->lgReports.size(), reports);
}
