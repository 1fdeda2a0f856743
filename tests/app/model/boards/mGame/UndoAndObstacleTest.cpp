/*
 * Checks how a swipe treats an obstacle on a 4 by 4 board, and how recorded steps are undone. The
 * obstacle tests set the board from text, put a rock into an empty cell, swipe left and compare
 * the rock's life, the board and the order of events. Global events go into the same recorder as
 * the model's events, so their order can be compared. The state saver tests run without a game: a
 * small host receives what undo hands back and keeps it for the checks.
 */
#include <gtest/gtest.h>

#include "app/configs/kvq.h"
#include "app/model/boards/gmutils.h"
#include "app/model/boards/mStateSaverHedao10.h"
#include "app/model/boards/mStateSaverHuanghou.h"
#include "app/utilities/GlobalEventBus.h"
#include "support/ModelFixture.h"

using namespace tiles_test;

namespace {

// An obstacle with lives kept in its user data, as the two-chain mode has.
class Rock : public mTile {
 public:
  // The value carries 20 as its key. RockGame::loadLayout tests for the same number, so the two
  // must change together.
  Rock(int x, int y, int lives) : mTile(x, y, gmutils::set(false, false, false, 20, 20, 0, 0, 0)) {
    setUserdata(std::make_shared<nlohmann::json>(nlohmann::json{{"life", lives}}));
  }
  bool isObstacle() const override { return true; }
  // Writes into the shared JSON record, so each tile that holds the same pointer sees the new
  // count.
  void onHit() override { (*userdata())["life"] = (*userdata())["life"].get<int>() - 1; }
  bool dead() const override { return (*userdata())["life"].get<int>() <= 0; }
  int life() const { return (*userdata())["life"].get<int>(); }
};

// A mode-0 model whose rule table knows the rock's type (so undo can rebuild it).
class RockGame : public mGame {
 public:
  RockGame(std::shared_ptr<mGuanka> g, int r, int c, std::string t) : mGame(std::move(g), r, c, std::move(t)) {}
  // Rebuilds the board from nothing. A tile made by mTile::create would not have Rock's overrides,
  // so records with key 20 take their own branch.
  void loadLayout(const SavedLayout& layout) override {
    grid->clear();
    for (const auto& rec : layout.tiles) {
      TilePtr t;
      if (rec.value && gmutils::key(*rec.value) == 20) {
        // The 0 lives are only a filler: the next line replaces the whole record with the saved
        // one.
        auto rock = std::make_shared<Rock>(*rec.x, *rec.y, 0);
        rock->setUserdata(rec.userdata);
        t = rock;
      } else {
        // The blank tile gets its cell and value from unserialize, which must run before
        // insertTile because that call places a tile by its own position.
        t = mTile::create(0, 0, "");
        t->unserialize(rec);
      }
      grid->insertTile(t);
    }
  }
};

class ObstacleTest : public ModelTest {
 protected:
  std::shared_ptr<RockGame> m;
  Recorder rec;
  int deaths = 0;
  uifunc::ListenerHandle bus = 0;

  void SetUp() override {
    ModelTest::SetUp();
    // The marker lands in the list that also holds the model's events, which lets a test check
    // what follows the global event.
    bus = uifunc::addListener("sGame13_onTileZhangai1Dead", [this](const qv::QvEvent&) {
      ++deaths;
      rec.events.push_back({"<global>", {}, {}});
    });
  }
  void TearDown() override {
    // The listener captures this fixture, so it must be gone before the fixture is destroyed.
    uifunc::removeListener(bus);
    ModelTest::TearDown();
  }
  // Builds a new game on each call, so a test may call it twice. The rock's cell must be "." in
  // the board text, as insertTile refuses a taken cell. The recorder is attached last, which keeps
  // the setup's events out of the checks.
  std::shared_ptr<Rock> start(const std::string& board, CellPoint rockAt, int lives) {
    m = mGame::make<RockGame>(level(0), 4, 4, kvq::GAMETYPE_NORMAL);
    m->begin();
    setBoard(*m, board);
    auto rock = std::make_shared<Rock>(rockAt.x, rockAt.y, lives);
    m->grid->insertTile(rock);
    m->_refreshMaxTile(kvq::EVT_MGAME_STEP);
    rec.clear();
    rec.attach(*m);
    return rock;
  }
};

}  // namespace

TEST_F(ObstacleTest, AdjacentTilesDoNotHitAndTravellingTilesDo) {
  auto rock = start(". 1 . ./. . . 1/. . . ./. . . .", {1, 1}, 3);
  // Row 1: the 1 beside the rock does not hit. Row 2 has no rock.
  m->move("l");
  EXPECT_EQ(rock->life(), 3);
  EXPECT_TRUE(rec.named("onhit").empty());

  rock = start(". . . 1/. . . ./. . . ./. . . .", {1, 1}, 3);
  m->move("l");  // travels two cells, hits, stops next to the rock
  EXPECT_EQ(rock->life(), 2);
  ASSERT_EQ(rec.named("onhit").size(), 1u);
  EXPECT_EQ(rec.named("onhit")[0]->payload->tile, rock);
  EXPECT_EQ(m->getTileAt({1, 2})->key(), 1);
  auto names = rec.names();
  // The differences are positions in the event list: the hit must be announced before the move.
  EXPECT_LT(std::find(names.begin(), names.end(), "onhit") - names.begin(),
            std::find(names.begin(), names.end(), "move") - names.begin());
}

TEST_F(ObstacleTest, ADestroyingHitTakesTheObstaclesCell) {
  auto rock = start(". . . 1/. . . ./. . . ./. . . .", {1, 1}, 1);
  // One life less one hit is 0, so the rock is dead and the 1 goes on into (1,1) instead of
  // stopping at (1,2).
  m->move("l");
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(m->getTileAt({1, 1})->key(), 1);
  auto names = rec.names();
  auto at = std::find(names.begin(), names.end(), "<global>");
  ASSERT_NE(at, names.end());
  // The range covers the three events straight after the global one, so nothing may come between
  // them.
  EXPECT_EQ(std::vector<std::string>(at + 1, at + 4), (std::vector<std::string>{"onhitdead", "delete", "move"}));
  EXPECT_EQ(rec.named("onhitdead")[0]->payload->direction, "l");
}

TEST_F(ObstacleTest, AMergeNextToAnObstacleAlwaysHitsAndTheLineCloses) {
  // [rock(1 life), A, A, B] swiped left: [product, B, -, -].
  auto rock = start(". 2 2 3/. . . ./. . . ./. . . .", {1, 1}, 1);
  // The 2s merge into a 3 that takes the dead rock's cell, and the 3 from column 4 closes up to
  // column 2. The two 3s stay apart, as a product does not merge again in the same swipe.
  m->move("l");
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(boardText(*m, rec.named("newtile").empty() ? nullptr : rec.named("newtile")[0]->payload->tile),
            "3 3 . ./. . . ./. . . ./. . . .");
  EXPECT_EQ(rec.named("merge")[0]->payload->tile->position(), (CellPoint{1, 1}));
}

TEST_F(ObstacleTest, UndoRestoresTheBoardAndReplaysHits) {
  auto rock = start(". . . 1/. . . ./. . . ./. . . .", {1, 1}, 3);
  m->move("l");
  EXPECT_EQ(rock->life(), 2);
  rec.clear();
  m->resetToPrevState();
  auto names = rec.names();
  EXPECT_NE(std::find(names.begin(), names.end(), "unonhit"), names.end());
  // The rebuilt rock shares the life record with the one in the replay, so
  // the board view's increaseLife on it brings the lives back.
  auto rebuilt = std::dynamic_pointer_cast<Rock>(m->getTileAt({1, 1}));
  ASSERT_TRUE(rebuilt);
  // Compares addresses, not contents: two separate records with equal lives would fail here.
  EXPECT_EQ(rebuilt->userdata().get(), rec.named("unonhit")[0]->payload->tile->userdata().get());
  EXPECT_EQ(m->getTileAt({1, 4})->key(), 1);
}

TEST(StateSaver, BatchVariantsSplitAtBatchDone) {
  struct Host : UndoHost {
    long long undoScore() const override { return 0; }
    TilePtr undoMaxTile() const override { return nullptr; }
    void saveLayout(SavedLayout&) override {}
    void loadLayout(const SavedLayout&) override {}
    void setScore(long long) override {}
    void _updateMaxTile(const TilePtr&) override {}
    void _undoOperations(const UndoOps& ops) override { seen = ops; }
    void _undoDone() override {}
    UndoOps seen;
  } host;
  // Records one step, commits it with flush, undoes it and returns the operation names by batch.
  // The events are empty because only the names matter.
  auto run = [&](mStateSaver& s, const std::vector<std::string>& names) {
    s.setValidOps({"move", "merge", "newtile", "delete", "switch"});
    s.save();
    for (const auto& n : names) s.saveOp(n, TileEventRef());
    s.flush();
    s.undo();
    std::vector<std::vector<std::string>> batches;
    for (std::size_t b = 0; b < host.seen.batchCount(); ++b) {
      batches.emplace_back();
      for (std::size_t i = host.seen.batchBegin(b); i < host.seen.batchEnd(b); ++i)
        batches.back().emplace_back(host.seen.ops[i].name);
    }
    return batches;
  };
  using B = std::vector<std::vector<std::string>>;
  mStateSaverHuanghou h(host);
  EXPECT_EQ(run(h, {"move", "merge", "onBatchDone", "newtile"}), (B{{"move", "merge"}, {"newtile"}}));
  mStateSaverHedao10 g(host);
  // A batch end before the first operation opens no batch, while one after "move" leaves an empty
  // batch at the end.
  EXPECT_EQ(run(g, {"onBatchDone", "move", "onBatchDone"}), (B{{"move"}, {}}));
  // "score" is not among the valid operations, so nothing is kept and there is no batch at all.
  EXPECT_EQ(run(g, {"onBatchDone", "score"}), B{});
  // The plain record keeps one flat list.
  mStateSaver plain(host);
  // With no batches the returned list is empty, so the checks read the host's copy instead.
  run(plain, {"move", "onBatchDone", "merge"});
  EXPECT_EQ(host.seen.ops.size(), 2u);
  EXPECT_EQ(host.seen.batchCount(), 0u);
}

TEST(StateSaver, AStepWithoutEventsCommitsNoEvents) {
  struct Host : UndoHost {
    long long score = 5;
    long long undoScore() const override { return score; }
    TilePtr undoMaxTile() const override { return nullptr; }
    void saveLayout(SavedLayout&) override {}
    void loadLayout(const SavedLayout&) override {}
    void setScore(long long n) override { restored = n; }
    void _updateMaxTile(const TilePtr&) override {}
    void _undoOperations(const UndoOps& ops) override { replayed = ops.ops.size(); }
    void _undoDone() override { done = true; }
    // The starting values -1 and 99 differ from the expected 5 and 0, so a callback that never ran
    // would show.
    long long restored = -1;
    std::size_t replayed = 99;
    bool done = false;
  } host;
  mStateSaver s(host);
  s.setValidOps({"move"});
  EXPECT_FALSE(s.undo());
  s.save();
  s.saveOp("move", TileEventRef());
  s.flush();
  s.save();  // a second step with no event
  // Changed after save, so getting 5 back proves that the score is taken at save and not at flush.
  host.score = 9;
  s.flush();
  ASSERT_TRUE(s.undo());
  EXPECT_EQ(host.restored, 5);
  // The "move" of the first step must not leak into the second.
  EXPECT_EQ(host.replayed, 0u);
  EXPECT_TRUE(host.done);
}
