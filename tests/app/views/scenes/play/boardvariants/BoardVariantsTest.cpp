// The board animator variants: the tutorial's follows fewer events; mode
// 10's puts counter labels on counted tiles and pays gold by tens bands,
// taking it back when the merge is undone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/model/boards/TileEvent.h"
#include "app/model/boards/mGame.h"
#include "app/model/boards/mGame13.h"
#include "app/model/boards/mTileZhangai1.h"
#include "app/model/game/GameConf.h"
#include "app/model/player/User.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/plugins/pluginTileZhangai1.h"
#include "app/views/scenes/play/GameController.h"
#include "app/views/scenes/play/uiGame10.h"
#include "app/views/scenes/play/uiGame13.h"
#include "app/views/scenes/play/uiGame14.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "support/RequestTestSupport.h"

namespace {

// Feeds board animators with events emitted by hand on a real model, then checks the sprites,
// labels and gold that result. This controller stands in for the game scene: it supplies bare
// sprites tied to their model tiles, takes removed ones off the grid and ignores score and
// game-over calls. The fixture owns grid, model and animator, and bind joins them for the variant
// under test. Since the animations take time, most checks come after a tick.
class QuietController : public GameController {
 public:
  std::shared_ptr<engine::Sprite> createUiTile(const TilePtr& tile) override {
    auto s = engine::Sprite::create();
    s->setContentSize({100, 100});
    // Ties the sprite to its model tile, the link that tileOfSprite reads back.
    setTileOfSprite(*s, tile);
    return s;
  }
  void removeTile(engine::Node* sprite) override { sprite->removeFromParent(); }
  void operationDone() override {}
  void setCurScore(long long) override {}
  void setBestScore(long long) override {}
  void setMaxTile(const TilePtr&) override {}
  void onNewGame(bool) override {}
  void onGameOver(const TilePtr&) override {}
  std::shared_ptr<engine::Node> createParticle() override { return nullptr; }
  int controllerCols() const override { return 4; }
  // The configuration is 13 for every test here, including those that bind another mode's
  // animator.
  GameConf* controllerGameconf() const override { return GameConf::lookup(13); }
};

class BoardVariantsTest : public requesttest::RequestWorld {
 protected:
  // The player must be registered before the model is made, because the level comes from CurUser.
  // The grid joins the running scene so that ticks reach its actions.
  void SetUp() override {
    RequestWorld::SetUp();
    registerPlayer();
    auto* scene = runScene();
    grid = uiGrid::create(4, 4, {140, 120}, {0, 25});
    scene->addChild(grid);
    model = mGame::create(CurUser->getGuankaByItemid(101004000), 4, 4, kvq::GAMETYPE_NORMAL);
  }
  // The animator is released before the model it was bound to, and both before the player and
  // database go.
  void TearDown() override {
    anim.reset();
    model.reset();
    RequestWorld::TearDown();
  }
  // Grid and controller are set before the game, so the animator has both by the time it meets the
  // model. It binds whatever model holds at that moment, so a test that needs another game must
  // replace model first.
  template <class T>
  void bind() {
    anim = T::create();
    anim->setUiGrid(grid.get());
    anim->setController(&controller);
    anim->setGame(model);
  }
  // Builds an ordinary tile from configuration 0 and gives it a counter; obscount is the number
  // the label shows.
  TilePtr counted(int x, int y, int count) {
    auto t = GameConf::lookup(0)->makeTile(x, y, 1);
    t->obscount = count;
    return t;
  }
  // Goes out through the model's own emitter without playing a move, so a test chooses the exact
  // event and its tiles.
  void emit(const char* name, TileEventRef p) { model->_emit(name, p); }
  // Merge and unmerge share this layout: tile is the result, tile2 the one that stood on the
  // target cell, tile3 the one that moved in. Swapping the last two would bring the labels back on
  // the wrong cells after an undo.
  void mergeEvent(const char* name, const TilePtr& merged, const TilePtr& target, const TilePtr& moving) {
    auto p = TileEventRef::make();
    p->tile = merged;
    p->tile2 = target;
    p->tile3 = moving;
    emit(name, p);
  }
  // Gives "-" both when the cell has no sprite and when its sprite has no counter label.
  std::string counterOn(int x, int y) {
    auto* s = anim->getTileAt({x, y});
    auto* l = s ? dynamic_cast<engine::Label*>(s->getChildByTag(uiGame10::kCounterTag)) : nullptr;
    return l ? l->getString() : "-";
  }
  long long gold() { return CurUser->countForItemid(kvq::ITEMID_GOLD); }

  QuietController controller;
  std::shared_ptr<uiGrid> grid;
  std::shared_ptr<mGame> model;
  std::shared_ptr<uiGame> anim;
};

TEST_F(BoardVariantsTest, TheTutorialAnimatorFollowsAllButFourEvents) {
  bind<uiGame14>();
  for (const char* name : uiGame::events()) {
    const std::string n = name;
    // These four must have no listener at all, and every other name in uiGame::events() at least
    // one, so an event newly added to that list is expected to be followed here too.
    const bool dropped = n == "deltascore" || n == "lotteryOnReplay" || n == "maxcat" || n == "quickreset";
    auto* events = model->component<components::Event>();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->listenerCount(n) > 0, !dropped) << n;
  }
}

TEST_F(BoardVariantsTest, CountedTilesCarryLabelsAndBandsPayOnceAcrossUndo) {
  bind<uiGame10>();
  const long long start = gold();
  struct Case {
    int c1, c2;
    long long paid;
  };
  // 6+5=11 enters the first ten and pays 10. 13+4=17 stays in the band that 13 was already in and
  // pays nothing. 15+15=30 pays 30, the full tens of the new count, not the 20 between the bands.
  for (const Case c : {Case{6, 5, 10}, Case{13, 4, 0}, Case{15, 15, 30}}) {
    auto target = counted(1, 4, c.c1);
    auto moving = counted(1, 3, c.c2);
    emit("newtile", tile_event::tile(target));
    emit("newtile", tile_event::tile(moving));
    tick(0.5f);
    EXPECT_EQ(counterOn(1, 4), std::to_string(c.c1));
    auto merged = counted(1, 4, c.c1 + c.c2);
    // Taken before the first merge and kept through undo and second merge, so the later checks
    // measure the net effect of all three steps.
    const long long before = gold();
    mergeEvent("merge", merged, target, moving);
    tick(0.5f);
    EXPECT_EQ(gold() - before, c.paid) << c.c1 << "+" << c.c2;
    EXPECT_EQ(counterOn(1, 4), std::to_string(c.c1 + c.c2));
    // Undo: both tiles come back with their labels, the award goes back.
    mergeEvent("unmerge", merged, target, moving);
    tick(0.5f);
    EXPECT_EQ(gold(), before) << c.c1 << "+" << c.c2;
    EXPECT_EQ(counterOn(1, 4), std::to_string(c.c1));
    EXPECT_EQ(counterOn(1, 3), std::to_string(c.c2));
    // Merge again: paid once more, so merge, undo, merge pays once in all.
    auto again = counted(1, 4, c.c1 + c.c2);
    mergeEvent("merge", again, target, moving);
    tick(0.5f);
    EXPECT_EQ(gold() - before, c.paid);
    // Clears the cell, because the next case puts its tiles on the same two places.
    emit("delete", tile_event::tile(again));
    tick(0.5f);
  }
  // The three cases add up to 10 + 0 + 30.
  EXPECT_EQ(gold() - start, 40);
  // A merge into an ordinary tile (no counter): no gold, no label.
  auto a = counted(2, 4, 60), b = counted(2, 3, 45);
  emit("newtile", tile_event::tile(a));
  emit("newtile", tile_event::tile(b));
  tick(0.5f);
  const long long before = gold();
  // The parts count 60 and 45, but the merged tile is made without a counter, and it is the result
  // that decides: no award and no label.
  mergeEvent("merge", GameConf::lookup(0)->makeTile(2, 4, 2), a, b);
  tick(0.5f);
  EXPECT_EQ(gold(), before);
  EXPECT_EQ(counterOn(2, 4), "-");
}

TEST_F(BoardVariantsTest, ModeThirteenPreviewsTheNextTileAndShowsTheObstaclesLives) {
  // Replaces the fixture's normal game before bind, so the animator listens to the mode 13 model.
  model = mGame13::create(CurUser->getGuankaByItemid(101004013), 4, 4, kvq::GAMETYPE_PRINCESS);
  bind<uiGame13>();
  auto* anim13 = static_cast<uiGame13*>(anim.get());
  ASSERT_NE(anim13->spLotus(), nullptr);
  EXPECT_FLOAT_EQ(anim13->spLotus()->getScale(), 0.6f);
  // Looked up anew on each call, since the preview node is replaced and a stored pointer would go
  // stale.
  auto preview = [&] { return anim13->spLotus()->getChildByTag(uiGame13::kPreviewTag); };
  model->begin();
  tick(0.6f);
  ASSERT_NE(preview(), nullptr);
  // A weak pointer does not keep the old preview alive, so the check below accepts either outcome:
  // destroyed, or merely detached from its parent.
  std::weak_ptr<engine::Node> first = preview()->getPtr();
  emit("nexttile", tile_event::tile(GameConf::lookup(13)->makeTile(3, 3, 2)));
  tick(0.6f);
  EXPECT_TRUE(first.expired() || !first.lock()->getParent()) << "each preview replaces the last";
  EXPECT_NE(preview(), nullptr);
  anim13->hideNextTileUi();
  EXPECT_FALSE(anim13->spLotus()->isVisible());
  anim13->showNextTileUi();
  EXPECT_TRUE(anim13->spLotus()->isVisible());

  auto obstacle = mTileZhangai1::create(2, 2, GameConf::lookup(13)->tileType(mGame13::kObstacleKey));
  emit("newtile", tile_event::tile(obstacle));
  tick(0.5f);
  // Reads the label on the sprite rather than the model's own count, with "-" for a missing sprite
  // or label.
  auto lives = [&]() -> std::string {
    auto* s = anim->getTileAt({2, 2});
    auto* l = s ? dynamic_cast<engine::Label*>(s->getChildByTag(pluginTileZhangai1::kLivesTag)) : nullptr;
    return l ? l->getString() : "-";
  };
  EXPECT_EQ(lives(), "5");
  // A hit that does not kill: the lives, a bubble and a shake that goes.
  obstacle->onHit();
  emit("onhit", tile_event::tile(obstacle));
  // No tick comes between the event and these checks: the label and the bubble must appear at
  // once, and only the bubble's removal needs time.
  EXPECT_EQ(lives(), "4");
  EXPECT_NE(grid->getChildByName("hitEffect"), nullptr);
  tick(0.1f, 6);
  EXPECT_EQ(grid->getChildByName("hitEffect"), nullptr);
  // Undone: the model gives the life back; the view shows it, adding none.
  obstacle->increaseLife();
  emit("unonhit", tile_event::tile(obstacle));
  EXPECT_EQ(lives(), "5");
  // The last hit: no label, the sprite see-through; the delete takes it.
  auto p = TileEventRef::make();
  p->tile = obstacle;
  p->direction = "l";
  // The obstacle was just given its life back and onHit is not called again, so the label must
  // vanish because of the event, not because the model's count ran out.
  emit("onhitdead", p);
  EXPECT_EQ(lives(), "-");
  // The sprite still occupies its cell at opacity 0; only the delete event that follows empties
  // it.
  EXPECT_EQ(anim->getTileAt({2, 2})->getOpacity(), 0);
  emit("delete", tile_event::tile(obstacle));
  tick(0.5f);
  EXPECT_EQ(anim->getTileAt({2, 2}), nullptr);
}

}  // namespace
