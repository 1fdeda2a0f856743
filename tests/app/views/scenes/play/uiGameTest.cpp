// The board animator: its time tables and time scale, what each model event
// plays and when the scene hears of it, checked to the hundredth of a second
// under tick().
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/configs/kvq.h"
#include "app/model/boards/TileEvent.h"
#include "app/model/boards/mGame.h"
#include "app/model/game/GameConf.h"
#include "app/model/player/User.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/scenes/play/GameController.h"
#include "app/views/scenes/play/uiGame.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleSystem.h"
#include "support/RequestTestSupport.h"

namespace {

// Records the callbacks with the game time they came at.
class RecordingController : public GameController {
 public:
  // Points at the fixture's game time. note() reads through it, so it must be set before the first
  // event can reach the controller.
  double* clock = nullptr;
  std::vector<std::pair<std::string, double>> calls;
  // Shares ownership of every sprite handed out, so a raw pointer from getTileAt() can still be
  // inspected after its sprite has left the grid.
  std::vector<std::shared_ptr<engine::Sprite>> made;
  TilePtr maxTile;
  long long cur = -1, best = -1;
  int removed = 0;

  void note(const std::string& what) { calls.emplace_back(what, *clock); }
  int count(const std::string& what) const {
    int n = 0;
    for (const auto& c : calls) n += c.first == what;
    return n;
  }
  double firstAt(const std::string& what) const {
    for (const auto& c : calls)
      if (c.first == what) return c.second;
    return -1;
  }

  // Stands in for real tile art: the scale is the 0.95 the fixture gives the animator, and the
  // tile is attached so that tileOfSprite() can name it later.
  std::shared_ptr<engine::Sprite> createUiTile(const TilePtr& tile) override {
    auto s = engine::Sprite::create();
    s->setContentSize({100, 100});
    s->setScale(0.95f);
    setTileOfSprite(*s, tile);
    made.push_back(s);
    return s;
  }
  // Detaches the sprite at once. The count is not reset by settle(), so it covers the whole test.
  void removeTile(engine::Node* sprite) override {
    ++removed;
    sprite->removeFromParent();
  }
  void operationDone() override { note("operationDone"); }
  void setCurScore(long long n) override { cur = n; }
  void setBestScore(long long n) override { best = n; }
  void onNewTile(const TilePtr&, engine::Sprite*) override { note("onNewTile"); }
  void onMerge(const TilePtr&, const TilePtr&, const TilePtr&) override { note("onMerge"); }
  void onMergeDone(const TilePtr&, engine::Sprite*) override { note("onMergeDone"); }
  void onValidOperation() override { note("onValidOperation"); }
  void setMaxTile(const TilePtr& tile) override { maxTile = tile; }
  void onNewGame(bool) override { note("onNewGame"); }
  void onGameOver(const TilePtr&) override { note("onGameOver"); }
  // While null, a merge plays without a particle, yet the request for one is still recorded.
  std::shared_ptr<engine::Node> particle;  // handed out when set
  std::shared_ptr<engine::Node> createParticle() override {
    note("createParticle");
    return particle;
  }
  int controllerCols() const override { return 4; }
};

class BoardAnimatorTest : public requesttest::RequestWorld {
 protected:
  // Builds a 4 by 4 board on a running scene and connects the animator to grid, controller and
  // scale before it is given the game.
  void SetUp() override {
    RequestWorld::SetUp();
    registerPlayer();
    auto* scene = runScene();
    grid = uiGrid::create(4, 4, {133, 114}, {0, 23.75f});
    scene->addChild(grid);
    controller.clock = &time;
    model = mGame::create(CurUser->getGuankaByItemid(101004000), 4, 4, kvq::GAMETYPE_NORMAL);
    anim = uiGame::create();
    anim->setUiGrid(grid.get());
    anim->setController(&controller);
    anim->setTileScale(0.95);
    anim->setGame(model);
  }
  // The animator goes before the model it listens to, and both go before the world they were built
  // in.
  void TearDown() override {
    anim.reset();
    model.reset();
    RequestWorld::TearDown();
  }
  // Game time moves in steps of 0.01 s.
  void run(double seconds) {
    // Rounded, not truncated: a difference such as 0.03 - 0.01 can fall just under a whole
    // hundredth, and truncation would then lose a tick.
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 100)); i < n; ++i) {
      tick(0.01f);
      // Advanced after the tick, so a callback is stamped with the start of its tick: one fired in
      // the tick from 0.04 to 0.05 is noted at 0.04.
      time += 0.01;
    }
  }
  TilePtr tile(int x, int y, int key = 1) { return GameConf::lookup(0)->makeTile(x, y, key); }
  // Sends the event straight from the model object without playing a move, so each test decides
  // the exact events and their order.
  void emit(const char* name, TileEventRef p = {}) { model->_emit(name, p); }
  void newtile(const TilePtr& t) { emit("newtile", tile_event::tile(t)); }
  // The tile must already hold its new position when this is called; the cell it left travels
  // separately in the event.
  void moveEvent(const TilePtr& t, CellPoint from) {
    auto p = TileEventRef::make();
    p->tile = t;
    p->cell = from;
    p->hasCell = true;
    emit("move", p);
  }
  // Half a second outlasts the 0.24 s pop-in. Clearing the calls afterwards lets each test count
  // from zero.
  void settle() {
    run(0.5);
    controller.calls.clear();
  }

  double time = 0;
  RecordingController controller;
  std::shared_ptr<uiGrid> grid;
  std::shared_ptr<mGame> model;
  std::shared_ptr<uiGame> anim;
};

TEST(BoardAnimatorTimes, TablesAndTimeScaleToTheHundredth) {
  struct Row {
    int d;
    double move, pop;
  };
  for (const Row& r :
       {Row{0, 0.04, 0.1}, Row{1, 0.04, 0.1}, Row{2, 0.05, 0.09}, Row{3, 0.06, 0.08}, Row{4, 0.06, 0.08}}) {
    // Distance 0 counts as 1 and distance 4 as 3. In each row move and pop add up to 0.14 s, so a
    // longer slide is paid for by a shorter pop.
    EXPECT_NEAR(uiGame::_timeForDistance(r.d), r.move, 1e-9) << r.d;
    EXPECT_NEAR(uiGame::_mergeTimeForDistance(r.d), r.pop, 1e-9) << r.d;
  }
  struct Speed {
    std::optional<double> v;
    double scale;
  };
  for (const Speed& s :
       {Speed{100.0, 2.43}, Speed{500.0, 2.14}, Speed{1000.0, 1.81}, Speed{1500.0, 1.5}, Speed{2000.0, 1.22},
        Speed{2450.0, 1.0}, Speed{std::nullopt, 1.0}, Speed{3000.0, 0.75}, Speed{9000.0, 0.75}}) {
    // The scale multiplies durations, so slow swipes play longer; it stops falling at 0.75, and no
    // speed at all gives 1. The expected values are rounded to two decimals, hence the wider
    // tolerance.
    EXPECT_NEAR(uiGame::timeScaleForSpeed(s.v), s.scale, 0.005) << s.v.value_or(-1);
  }
}

TEST_F(BoardAnimatorTest, MoveEndsFirstWhileTheNewTilePopsOn) {
  auto a = tile(1, 1);
  newtile(a);
  settle();
  a->setPosition({1, 2});
  moveEvent(a, {1, 1});
  newtile(tile(3, 3));
  // The map and the draw order change with the event itself, before any time has passed; only the
  // sprite's position is animated.
  EXPECT_EQ(anim->getTileAt({1, 1}), nullptr);
  ASSERT_NE(anim->getTileAt({1, 2}), nullptr);
  EXPECT_EQ(anim->getTileAt({1, 2})->getLocalZOrder(), anim->zOrder({1, 2}));
  // Checks stand on both sides of each end: 0.03 and 0.05 s around the move's 0.04, then 0.23 and
  // 0.25 s around the pop-in's 0.24.
  run(0.03);
  EXPECT_EQ(controller.count("operationDone"), 0);
  run(0.02);
  EXPECT_EQ(controller.count("operationDone"), 1);  // the move, at 0.04 s
  run(0.18);
  EXPECT_EQ(controller.count("onNewTile"), 0);
  run(0.02);
  EXPECT_EQ(controller.count("operationDone"), 2);  // the pop-in, at 0.24 s
  EXPECT_EQ(controller.count("onNewTile"), 1);
  EXPECT_EQ(anim->getTileAt({1, 2})->getPosition(), grid->pos({1, 2}));
}

TEST_F(BoardAnimatorTest, SwipeSpeedScalesMovesUntilTheNextSpeed) {
  struct Case {
    double speed;
    int cells;
    double doneBy;  // seconds, to the hundredth
  };
  // Move time times scale, rounded up to the tick: 0.04 x 0.75 = 0.03 and 0.06 x 0.75 = 0.045, so
  // 0.05; 0.04 x 2.43 = 0.097, so 0.10, and 0.06 x 2.43 = 0.146, so 0.15.
  for (const Case& c : {Case{3000, 1, 0.03}, Case{3000, 3, 0.05}, Case{100, 1, 0.10}, Case{100, 3, 0.15}}) {
    auto a = tile(2, 1);
    newtile(a);
    settle();
    auto p = TileEventRef::make();
    p->speed = c.speed;
    emit("swipespeed", p);
    a->setPosition({2, 1 + c.cells});
    moveEvent(a, {2, 1});
    run(c.doneBy - 0.01);
    EXPECT_EQ(controller.count("operationDone"), 0) << c.speed << " " << c.cells;
    run(0.01);
    EXPECT_EQ(controller.count("operationDone"), 1) << c.speed << " " << c.cells;
    // Empties the cell for the next case; settle() then drops whatever callbacks the removal and
    // the earlier move left.
    emit("delete", tile_event::tile(a));
    settle();
  }
  // The last speed stays for an undo or an item use.
  EXPECT_NEAR(anim->timeScale(), uiGame::timeScaleForSpeed(100.0), 1e-9);
}

TEST_F(BoardAnimatorTest, MergeShrinksTheTargetAfterItsWaitAndPopsTheProduct) {
  for (int cells : {1, 3}) {
    auto target = tile(1, 1);
    auto moving = tile(1, 1 + cells);
    newtile(target);
    newtile(moving);
    settle();
    // Taken before the merge, because afterwards the map gives the product's sprite for this cell.
    auto* targetSprite = anim->getTileAt({1, 1});
    auto product = tile(1, 1, 2);
    auto p = TileEventRef::make();
    // The roles in a merge event: tile is the product, tile2 the tile that stood still on the same
    // cell, tile3 the one that slid in.
    p->tile = product;
    p->tile2 = target;
    p->tile3 = moving;
    emit("merge", p);
    EXPECT_EQ(controller.count("onMerge"), 1);  // at once
    EXPECT_EQ(anim->getTileAt({1, 1 + cells}), nullptr);
    ASSERT_NE(anim->getTileAt({1, 1}), nullptr);
    EXPECT_NE(anim->getTileAt({1, 1}), targetSprite);
    // The product is in the map from the start but stays transparent until its pop.
    EXPECT_EQ(anim->getTileAt({1, 1})->getOpacity(), 0);
    run(0.02);
    // Over one cell the shrink has no wait. Over three it waits 0.04 s, so at 0.02 s the scale is
    // still untouched.
    if (cells == 1)
      EXPECT_LT(targetSprite->getScale(), 0.95f);  // shrinking from the start
    else
      EXPECT_FLOAT_EQ(targetSprite->getScale(), 0.95f);  // waits 2/3 of 0.06 s first
    // All of it: T + 1.4 M, 0.18 s over one cell and 0.172 s over three,
    // both within the tick that ends at 0.18 s.
    run(0.15);
    // At 0.17 s neither merge is over: T + 1.4 M is 0.04 + 0.14 = 0.18 for one cell and 0.06 +
    // 0.112 = 0.172 for three.
    EXPECT_EQ(controller.count("operationDone"), 0) << cells;
    run(0.01);
    EXPECT_EQ(controller.count("operationDone"), 1) << cells;
    EXPECT_EQ(controller.count("onMergeDone"), 1);
    EXPECT_EQ(controller.count("createParticle"), 1);
    EXPECT_EQ(anim->getTileAt({1, 1})->getOpacity(), 255);
    EXPECT_NEAR(anim->getTileAt({1, 1})->getScale(), 0.95f, 1e-4);
    EXPECT_EQ(targetSprite->getParent(), nullptr);
    emit("delete", tile_event::tile(product));
    settle();
  }
}

TEST_F(BoardAnimatorTest, AnEndlessMergeParticleStopsWhenTheMergeHasPlayed) {
  engine::ParticleConfig endless;
  endless.maxParticles = 10;
  // With no end of its own, the emitter can only fall silent here if the animator stops it. The
  // short life then lets the last particles die well within the final 0.5 s.
  endless.duration = -1;
  endless.emissionRate = 20;
  endless.life = 0.2f;
  auto particle = engine::ParticleSystem::createWithConfig(endless);
  particle->setAutoRemoveOnFinish(true);
  // The controller and the local variable both keep the particle alive, so it can still be asked
  // for its parent after removing itself.
  controller.particle = particle;
  newtile(tile(1, 1));
  newtile(tile(1, 2));
  settle();
  auto p = TileEventRef::make();
  p->tile = tile(1, 1, 2);
  p->tile2 = tile(1, 1);
  p->tile3 = tile(1, 2);
  emit("merge", p);
  run(0.1);
  EXPECT_EQ(particle->getParent(), grid.get());
  EXPECT_TRUE(particle->isActive());
  run(0.1);  // the merge has played (0.18 s)
  EXPECT_FALSE(particle->isActive());
  run(0.5);  // its last particles die and it leaves
  EXPECT_EQ(particle->getParent(), nullptr);
}

TEST_F(BoardAnimatorTest, UndoOfAMergeRecreatesBothTilesAndMovesOneBack) {
  auto product = tile(1, 1, 2);
  newtile(product);
  settle();
  auto p = TileEventRef::make();
  p->tile = product;
  p->tile2 = tile(1, 1);
  p->tile3 = tile(1, 3);
  emit("unmerge", p);
  auto* moving = anim->getTileAt({1, 3});
  auto* target = anim->getTileAt({1, 1});
  ASSERT_NE(moving, nullptr);
  ASSERT_NE(target, nullptr);
  // The map already lists the sprite under the cell it returns to, while it is still drawn where
  // the merge took place.
  EXPECT_EQ(moving->getPosition(), grid->pos({1, 1}));  // starts on the merged cell
  EXPECT_EQ(tileOfSprite(moving), p->tile3);
  // Shrink 0.05, pop 0.1, slide over two cells 0.05.
  run(0.19);
  // The three stages add up to 0.20 s and give a single report, so nothing may have come at 0.19
  // s.
  EXPECT_EQ(controller.count("operationDone"), 0);
  run(0.01);
  EXPECT_EQ(controller.count("operationDone"), 1);
  EXPECT_EQ(moving->getPosition(), grid->pos({1, 3}));
  EXPECT_TRUE(target->isVisible());
}

TEST_F(BoardAnimatorTest, EventsWithoutSpritesOnlyChangeTheMap) {
  // Never announced by a newtile event, so the animator holds no sprite for it and has no
  // animation to wait for.
  auto ghost = tile(2, 2);
  ghost->setPosition({2, 3});
  moveEvent(ghost, {2, 2});
  emit("delete", tile_event::tile(tile(4, 4)));
  run(0.1);
  EXPECT_EQ(controller.count("operationDone"), 0);
  // A quick reset of an empty board reports at once, once.
  emit("quickreset", tile_event::none());
  EXPECT_EQ(controller.count("operationDone"), 1);
  // A step that moved nothing: at once.
  emit("stepDone");
  EXPECT_EQ(controller.count("operationDone"), 2);
}

TEST_F(BoardAnimatorTest, QuickResetClearsEveryCellAndReportsOnce) {
  newtile(tile(1, 1));
  newtile(tile(4, 4));
  settle();
  emit("quickreset", tile_event::none());
  // The report and the emptied map come before any time passes; the sprites themselves are removed
  // during the following 0.06 s.
  EXPECT_EQ(controller.count("operationDone"), 1);
  EXPECT_TRUE(anim->getAllChars().empty());
  run(0.06);
  EXPECT_EQ(controller.removed, 2);
  // The two removals must not report again, or one reset would count as several finished
  // operations.
  EXPECT_EQ(controller.count("operationDone"), 1);
}

TEST_F(BoardAnimatorTest, AStepThatStartsNoAnimationIsEndedByTheAnimator) {
  // beginStep() and endStep() bracket one step of the model. endStep() reports only if nothing in
  // between started an animation or reported already.
  anim->beginStep();
  emit("validOperation");  // a full board that moved nothing, reported as valid
  anim->endStep();
  EXPECT_EQ(controller.count("operationDone"), 1);
  // A step that animates is left to its animations.
  auto a = tile(1, 1);
  newtile(a);
  settle();
  anim->beginStep();
  a->setPosition({1, 4});
  moveEvent(a, {1, 1});
  anim->endStep();
  EXPECT_EQ(controller.count("operationDone"), 0);
  // Three cells take 0.06 s at scale 1, since no swipe speed was sent.
  run(0.06);
  EXPECT_EQ(controller.count("operationDone"), 1);
  // One that already reported (stepDone) gets nothing more.
  anim->beginStep();
  emit("stepDone");
  anim->endStep();
  // The count runs on from the animated step: one for its move and one for stepDone, with none
  // added by endStep().
  EXPECT_EQ(controller.count("operationDone"), 2);
}

TEST_F(BoardAnimatorTest, SwitchExchangesSpritesAndOrders) {
  auto a = tile(1, 1);
  auto b = tile(3, 2, 2);
  newtile(a);
  newtile(b);
  settle();
  auto* sa = anim->getTileAt({1, 1});
  auto* sb = anim->getTileAt({3, 2});
  auto p = TileEventRef::make();
  p->tile = tile(3, 2);      // a's clone at its new cell
  p->tile2 = tile(1, 1, 2);  // b's clone at its new cell
  emit("switch", p);
  // The sprites trade places in the map at once, each kept rather than recreated, and take the
  // draw order of their new cell.
  EXPECT_EQ(anim->getTileAt({3, 2}), sa);
  EXPECT_EQ(anim->getTileAt({1, 1}), sb);
  EXPECT_EQ(sa->getLocalZOrder(), anim->zOrder({3, 2}));
  run(0.05);  // two rows: 0.05 s
  // Each of the two sliding tiles reports its own end, so one switch gives two.
  EXPECT_EQ(controller.count("operationDone"), 2);
  EXPECT_EQ(sa->getPosition(), grid->pos({3, 2}));
}

TEST_F(BoardAnimatorTest, ScoreEventsAndTheFloater) {
  auto number = [](long long n) { return tile_event::number(n); };
  emit("score", number(12));
  emit("bestscore", number(40));
  EXPECT_EQ(controller.cur, 12);
  EXPECT_EQ(controller.best, 40);
  // Finds floaters as the labels directly under the grid, looked up afresh on each call because
  // they remove themselves.
  auto floaters = [this] {
    std::vector<engine::Label*> out;
    for (const auto& c : grid->getChildren())
      if (auto* l = dynamic_cast<engine::Label*>(c.get())) out.push_back(l);
    return out;
  };
  struct Case {
    long long delta;
    const char* text;
  };
  for (const Case& c : {Case{8, "+8"}, Case{-4, "-4"}, Case{0, nullptr}}) {
    auto p = TileEventRef::make();
    p->number = c.delta;
    p->tile = tile(2, 2);
    emit("deltascore", p);
    auto labels = floaters();
    // A change of zero shows no label, so the case must end before labels[0] is read.
    if (!c.text) {
      EXPECT_TRUE(labels.empty());
      continue;
    }
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), c.text);
    EXPECT_EQ(labels[0]->getPosition(), grid->pos({2, 2}, {1, 1}));
    // Long enough for the floater to vanish; otherwise the next case would find two labels, and
    // the zero case one.
    run(1.5);
    EXPECT_TRUE(floaters().empty());
  }
}

TEST_F(BoardAnimatorTest, TheMarkerFollowsTheLargestTileAndLeavesWithItsSprite) {
  auto a = tile(1, 1, 3);
  newtile(a);
  newtile(tile(1, 2, 3));
  settle();
  emit("maxcat", tile_event::tile(a));
  auto* marker = anim->maxcat();
  ASSERT_NE(marker, nullptr);
  // As a child of the tile's sprite the marker needs no moving of its own, but it also goes when
  // that sprite is removed.
  EXPECT_EQ(marker->getParent(), anim->getTileAt({1, 1}));
  EXPECT_EQ(marker->getTag(), uiGame::kMaxcatTag);
  // The tile merges away: its sprite goes and takes the marker with it.
  auto p = TileEventRef::make();
  p->tile = tile(1, 2, 4);
  p->tile2 = tile(1, 2, 3);
  // The marked tile is the one that slides in, so its sprite does not survive the merge.
  p->tile3 = a;
  emit("merge", p);
  run(0.3);
  EXPECT_EQ(anim->maxcat(), nullptr);
  // maxtile / unmaxtile name the record tile.
  auto rec = TileEventRef::make();
  // One event serves both directions: maxtile takes the new record from tile, unmaxtile goes back
  // to the earlier one in tile2.
  rec->tile = tile(1, 2, 4);
  rec->tile2 = a;
  emit("maxtile", rec);
  EXPECT_EQ(controller.maxTile, rec->tile);
  emit("unmaxtile", rec);
  EXPECT_EQ(controller.maxTile, a);
  // Without a payload the record is cleared, and the controller is told so with null.
  emit("maxtile");
  EXPECT_EQ(controller.maxTile, nullptr);
}

}  // namespace
