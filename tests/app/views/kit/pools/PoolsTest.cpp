// Object pool, radio group, sprite pool, plain queue and the draggable node.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/utilities/AssertionError.h"
#include "app/utilities/Queue.h"
#include "app/utilities/mRadioGroup.h"
#include "app/views/kit/QVDraggable.h"
#include "app/views/kit/SpritePool.h"
#include "app/views/kit/mObjectPool.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/GameLog.h"

namespace {

using engine::Node;

// --- object pool -----------------------------------------------------------

class ObjectPoolTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Fixes the sequence of engine::random, so that whatever is drawn from it repeats from run to
    // run.
    engine::random::seed(7);
    pool_ = mObjectPool::create(
        [this](mObjectPool&, const mObjectPool::Args& args) {
          ++created_;
          auto node = Node::create();
          // Extra arguments of createObj arrive here as std::any, and any_cast throws if the first
          // one is not exactly an int. Without arguments the node keeps its default tag.
          if (!args.empty()) node->setTag(std::any_cast<int>(args[0]));
          return node;
        },
        [this](Node& n) {
          ++resets_;
          n.setTag(-5);
        });
  }
  std::shared_ptr<mObjectPool> pool_;
  int created_ = 0;
  int resets_ = 0;
};

// The pool moves objects between three sets: avail, ready to hand out; inuse; and backup, where
// returned ones wait. A hand-out takes from avail, turns to backup once avail is empty, and
// creates an object when both are empty.
TEST_F(ObjectPoolTest, ReturnedObjectsComeBackOnlyAfterAvailRunsOut) {
  pool_->preload(2);
  EXPECT_EQ(created_, 2);
  auto a = pool_->createObj();
  auto b = pool_->createObj();
  EXPECT_NE(a, b);
  EXPECT_EQ(created_, 2);
  EXPECT_EQ(pool_->availCount(), 0u);
  auto c = pool_->createObj({7});  // none free: the pool grows
  EXPECT_EQ(created_, 3);
  EXPECT_EQ(c->getTag(), 7);  // extra arguments reach the create function
  EXPECT_EQ(pool_->inuseCount(), 3u);

  EXPECT_TRUE(pool_->removeObj(a.get()));
  EXPECT_TRUE(pool_->removeObj(b.get()));
  EXPECT_EQ(resets_, 2);
  EXPECT_EQ(a->getTag(), -5);
  EXPECT_EQ(pool_->backupCount(), 2u);

  auto d = pool_->createObj();  // avail empty: backup becomes avail
  EXPECT_TRUE(d == a || d == b);
  EXPECT_EQ(created_, 3);
  EXPECT_EQ(pool_->availCount(), 1u);
  EXPECT_EQ(pool_->backupCount(), 0u);
  EXPECT_EQ(pool_->inuseCount(), 2u);
}

// After preload(3), a is taken and returned, so avail holds 2 and a waits in backup. Those 2 go
// out first; the fourth hand-out finds avail empty and brings a back, with nothing new created.
TEST_F(ObjectPoolTest, ReturnsWaitWhileAvailStillHoldsObjects) {
  pool_->preload(3);
  auto a = pool_->createObj();
  pool_->recycle(a.get());
  // Two untouched objects are still available: they go first.
  auto b = pool_->createObj();
  auto c = pool_->createObj();
  EXPECT_NE(b, a);
  EXPECT_NE(c, a);
  EXPECT_EQ(pool_->createObj(), a);
  EXPECT_EQ(created_, 3);
}

TEST_F(ObjectPoolTest, EmptyPoolMakesAnObjectOnEveryHandOutUntilOneComesBack) {
  pool_->preload(0);
  auto a = pool_->createObj();
  auto b = pool_->createObj();
  EXPECT_EQ(created_, 2);
  pool_->removeObj(b.get());
  EXPECT_EQ(pool_->createObj(), b);
  EXPECT_EQ(created_, 2);
}

TEST_F(ObjectPoolTest, BadReturnsAreRefusedAndLogged) {
  testsupport::GameLog log(tmp_.file("log"));
  pool_->preload(1);
  auto a = pool_->createObj();
  auto other = mObjectPool::create([](mObjectPool&, const mObjectPool::Args&) { return Node::create(); }, nullptr);
  auto stranger = other->createObj();

  EXPECT_FALSE(pool_->removeObj(nullptr));
  EXPECT_FALSE(pool_->removeObj(stranger.get()));  // another pool's object
  EXPECT_TRUE(pool_->removeObj(a.get()));
  EXPECT_FALSE(pool_->removeObj(a.get()));  // returned twice
  // Of the four returns to pool_ one is accepted, so the reset function ran once and backup holds
  // a once. A double entry could be handed out to two users.
  EXPECT_EQ(resets_, 1);
  EXPECT_EQ(pool_->backupCount(), 1u);
  EXPECT_EQ(pool_->inuseCount(), 0u);
  EXPECT_TRUE(other->isInUse(stranger.get()));
  EXPECT_TRUE(log.mentions("mObjectPool::remove - no object given"));
  // One for the stranger and one for the second return of a; a null pointer has its own message.
  EXPECT_EQ(log.count("mObjectPool::remove - object not in use in this pool"), 2);
  EXPECT_TRUE(log.mentions("mObjectPool::remove inuse:\",0,\", avail:\",0,\", backup:\",1"));
}

TEST_F(ObjectPoolTest, ClearReleasesEverythingAndFinishesThePool) {
  pool_->preload(2);
  auto held = pool_->createObj();
  std::weak_ptr<Node> free;
  {
    // The inner scope drops the test's own reference to the object, so free shows whether the pool
    // alone keeps it.
    auto tmp = pool_->createObj();
    pool_->removeObj(tmp.get());
    free = tmp;
  }
  EXPECT_FALSE(free.expired());  // the pool keeps returned objects alive
  pool_->clear();
  EXPECT_TRUE(free.expired());
  EXPECT_EQ(pool_->availCount() + pool_->backupCount() + pool_->inuseCount(), 0u);

  // clear() also forgot the object still in use: held lives on through the test's own pointer but
  // no longer counts as belonging to the pool.
  EXPECT_FALSE(pool_->removeObj(held.get()));  // left alone
  EXPECT_EQ(resets_, 1);
  // A cleared pool does not start again: createObj gives null and preload creates nothing, which
  // leaves created_ at 2.
  EXPECT_EQ(pool_->createObj(), nullptr);
  pool_->preload(3);
  EXPECT_EQ(created_, 2);
}

// --- radio group -------------------------------------------------------------

struct FakeMember : RadioMember {
  FakeMember(std::shared_ptr<mRadioGroup> g, nlohmann::json t) : group(std::move(g)), tag(std::move(t)) {}
  // Stores the state before telling the group, which then calls this with false on the other
  // members. Only a switch to on is reported, so those calls do not go back to the group.
  void setRadioSelected(bool on) override {
    calls.push_back(on);
    selected = on;
    if (on) group->onItemSelected(this);
  }
  nlohmann::json getRadioTag() const override { return tag; }
  // Members hold the group strongly. The group has to hold them weakly, or neither side would be
  // released and b.reset() below would not free b.
  std::shared_ptr<mRadioGroup> group;
  nlohmann::json tag;
  bool selected = false;
  std::vector<bool> calls;
};

TEST(RadioGroup, SelectionAndBroadcastLeaveOneMemberSelected) {
  auto g = mRadioGroup::create();
  auto a = std::make_shared<FakeMember>(g, 1);
  auto b = std::make_shared<FakeMember>(g, "x");
  auto c = std::make_shared<FakeMember>(g, "x");
  // The list copies the three pointers but is gone after the loop, so b.reset() can later drop the
  // last strong reference to b.
  for (auto& m : {a, b, c}) g->addItem(m);

  a->setRadioSelected(true);
  EXPECT_TRUE(a->selected);
  EXPECT_EQ(b->calls, std::vector<bool>{false});
  EXPECT_EQ(c->calls, std::vector<bool>{false});

  g->broadcast(42);  // no member carries it
  EXPECT_TRUE(a->selected);
  EXPECT_EQ(b->calls.size(), 1u);

  // b is switched on first and turns off a and c; then c is switched on and turns off b.
  g->broadcast("x");  // both carry it: the last one stays selected
  EXPECT_FALSE(a->selected);
  EXPECT_FALSE(b->selected);
  EXPECT_TRUE(c->selected);

  // A member that went is skipped; clear forgets everyone.
  b.reset();
  g->broadcast(1);
  EXPECT_TRUE(a->selected);
  EXPECT_FALSE(c->selected);
  g->clear();
  g->onItemSelected(nullptr);
  EXPECT_FALSE(c->selected);
  EXPECT_EQ(g->size(), 0u);
}

// --- sprite pool -------------------------------------------------------------

class SpritePoolTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = runScene();
  }
  engine::Scene* scene_ = nullptr;
  SpritePool pool_;
};

TEST_F(SpritePoolTest, ATakenBackSpriteComesBackResetButWhereItWas) {
  auto a = pool_.get_or_create();
  auto b = pool_.get_or_create();
  auto c = pool_.get_or_create();
  EXPECT_EQ(pool_.inuseCount(), 3u);
  for (auto& s : {a, b, c}) scene_->addChild(s);

  b->setPosition(120, 340);
  b->setRotation(90);
  b->setScale(1.5f);
  b->setOpacity(10);
  b->setVisible(false);
  b->setLocalZOrder(4);
  b->setGlobalZOrder(2);
  b->addChild(engine::Label::create());
  b->runAction(engine::MoveBy::create(5.f, {100, 0}));
  pool_.remove(b.get());
  EXPECT_EQ(b->getParent(), nullptr);
  EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
  EXPECT_TRUE(pool_.isFree(b.get()));

  auto d = pool_.get_or_create();
  EXPECT_EQ(d, b);
  EXPECT_EQ(pool_.inuseCount(), 3u);
  EXPECT_EQ(d->getChildrenCount(), 0u);
  EXPECT_FLOAT_EQ(d->getScaleX(), 1.f);
  EXPECT_FLOAT_EQ(d->getScaleY(), 1.f);
  EXPECT_EQ(d->getOpacity(), 255);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->getLocalZOrder(), 0);
  EXPECT_FLOAT_EQ(d->getGlobalZOrder(), 0.f);
  // Position and rotation are not reset, so whoever takes a sprite from the pool must set both.
  EXPECT_EQ(d->getPosition(), engine::Vec2(120, 340));
  EXPECT_FLOAT_EQ(d->getRotation(), 90.f);
}

TEST_F(SpritePoolTest, TreesGiveBackTheirPoolSpritesAndKeepOtherNodes) {
  // A tile with its name card.
  auto tile = pool_.get_or_create();
  auto card = pool_.get_or_create();
  tile->addChild(card);
  scene_->addChild(tile);
  // Returning a tile also returns the pool sprite below it and detaches it, so a reused tile
  // brings no old card along.
  pool_.remove(tile.get());
  EXPECT_TRUE(pool_.isFree(tile.get()));
  EXPECT_TRUE(pool_.isFree(card.get()));
  EXPECT_EQ(card->getParent(), nullptr);

  // A plain layer of two pool sprites and a label.
  auto layer = engine::Layer::create();
  auto s1 = pool_.get_or_create();
  auto s2 = pool_.get_or_create();
  auto label = engine::Label::create();
  layer->addChild(s1);
  layer->addChild(s2);
  layer->addChild(label);
  scene_->addChild(layer);
  EXPECT_EQ(pool_.availCount(), 0u);
  pool_.remove(layer.get());
  EXPECT_EQ(layer->getParent(), nullptr);
  EXPECT_TRUE(pool_.isFree(s1.get()));
  EXPECT_TRUE(pool_.isFree(s2.get()));
  EXPECT_EQ(label->getParent(), layer.get());  // not pooled, stays in its tree
  EXPECT_FALSE(pool_.owns(label.get()));
  EXPECT_FALSE(pool_.owns(layer.get()));
  EXPECT_EQ(pool_.availCount(), 2u);

  // recycle alone leaves a layer where it is; a label is left untouched.
  auto layer2 = engine::Layer::create();
  auto s3 = pool_.get_or_create();
  layer2->addChild(s3);
  scene_->addChild(layer2);
  pool_.recycle(layer2.get());
  EXPECT_EQ(layer2->getParent(), scene_);
  EXPECT_TRUE(pool_.isFree(s3.get()));
  auto label2 = engine::Label::create();
  auto inner = pool_.get_or_create();
  label2->addChild(inner);
  pool_.recycle(label2.get());
  // Recycling a label does not look for pool sprites below it, so inner stays attached and in use.
  EXPECT_EQ(inner->getParent(), label2.get());
  EXPECT_FALSE(pool_.isFree(inner.get()));
}

TEST_F(SpritePoolTest, ForeignAndTwiceReturnedSpritesAreLeftAlone) {
  testsupport::GameLog log(tmp_.file("log"));
  auto foreign = engine::Sprite::create();
  auto mine = pool_.get_or_create();
  foreign->addChild(mine);
  foreign->setScale(3);
  scene_->addChild(foreign);
  pool_.remove(foreign.get());
  // Not pooled and not reset; the pool's sprite under it is not touched either.
  EXPECT_FALSE(pool_.owns(foreign.get()));
  EXPECT_FLOAT_EQ(foreign->getScale(), 3.f);
  // remove() detaches a foreign sprite even though it does not pool it; the scale of 3 shows that
  // no reset ran.
  EXPECT_EQ(foreign->getParent(), nullptr);
  EXPECT_EQ(mine->getParent(), foreign.get());
  EXPECT_TRUE(log.mentions("SpritePool:recycle() - sprite not from this pool"));
  EXPECT_TRUE(log.mentions("SpritePool - no free sprite, made one; held:\",1"));

  pool_.remove(mine.get());
  pool_.remove(mine.get());
  // One entry, not two: a sprite listed twice as free could be given to two callers at once.
  EXPECT_EQ(pool_.availCount(), 1u);
  EXPECT_TRUE(log.mentions("SpritePool:recycle() - sprite already free"));
  EXPECT_EQ(pool_.get_or_create(), mine);
  EXPECT_EQ(pool_.availCount(), 0u);

  // remove() asserts on null, while recycle() below accepts it and returns.
  EXPECT_THROW(pool_.remove(nullptr), qv::AssertionError);
  pool_.recycle(nullptr);
}

TEST_F(SpritePoolTest, CleanupReleasesTheFreeSpritesAndLeavesTheSceneAlone) {
  auto inScene = pool_.get_or_create();
  scene_->addChild(inScene);
  std::weak_ptr<engine::Sprite> free;
  {
    auto s = pool_.get_or_create();
    pool_.recycle(s.get());
    free = s;
  }
  std::weak_ptr<engine::Sprite> shown = inScene;
  inScene.reset();
  EXPECT_FALSE(free.expired());
  pool_.cleanup();
  EXPECT_TRUE(free.expired());
  EXPECT_FALSE(shown.expired());  // its parent still holds it
  // A finished pool keeps nothing more.
  auto late = pool_.get_or_create();
  ASSERT_NE(late, nullptr);
  EXPECT_FALSE(pool_.owns(late.get()));
  // lock() yields a temporary owner that lasts through the whole statement, so the raw pointer
  // stays valid during recycle().
  pool_.recycle(shown.lock().get());
  EXPECT_EQ(shown.lock()->getParent(), scene_);
}

TEST_F(SpritePoolTest, SpriteWithFrameShowsTheFrame) {
  auto tex = engine::TextureCache::getInstance()->addImage(writePng("t.png", 8, 8, {255, 0, 0, 255}));
  ASSERT_NE(tex, nullptr);
  auto frame = engine::SpriteFrame::create(tex, {0, 0, 4, 4});
  engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "tile_2.png");
  auto s = pool_.spriteWithFrame("tile_2.png");
  EXPECT_EQ(s->getSpriteFrame(), frame);
  pool_.recycle(s.get());
  // A missing frame: the sprite comes back with its last frame.
  auto again = pool_.spriteWithFrame("no_such_frame.png");
  // A frame name that is not in the cache gives neither null nor a blank sprite: reuse does not
  // clear the frame, so the old tile still shows.
  EXPECT_EQ(again, s);
  EXPECT_EQ(again->getSpriteFrame(), frame);
}

// --- queue -------------------------------------------------------------------

TEST(PlainQueue, FrontAndBackOrder) {
  Queue<int> q;
  EXPECT_TRUE(q.isEmpty());
  // An empty queue answers without throwing: pop() and top() give nullopt, and peek() gives a null
  // pointer.
  EXPECT_EQ(q.pop(), std::nullopt);
  EXPECT_EQ(q.top(), std::nullopt);
  q.insertAtFirst(5);
  EXPECT_EQ(q.size(), 1);
  EXPECT_EQ(q.first(), 5);
  q.clear();
  q.push(1);
  q.push(2);
  q.insertAtFirst(0);
  EXPECT_EQ(q.size(), 3);
  EXPECT_EQ(q.top(), 0);
  std::vector<int> popped;
  while (auto v = q.pop()) popped.push_back(*v);
  // The loop tests whether pop() holds a value, not the value itself, so the leading 0 does not
  // end it early.
  EXPECT_EQ(popped, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(q.isEmpty());
  EXPECT_EQ(q.peek(), nullptr);
}

// --- draggable -----------------------------------------------------------------

class DraggableTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = runScene();
  }
  // The anchor is the centre, so pos is the middle of the box, and half its size is the least
  // distance from that middle to a screen edge.
  std::shared_ptr<Node> box(engine::Size size, engine::Vec2 pos) {
    auto n = Node::create();
    n->setContentSize(size);
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(pos);
    scene_->addChild(n);
    QVDraggable::extends(n.get());
    tick(0.f);
    return n;
  }
  // One finger, id 1, makes a single move and lifts at the same point, so the whole shift comes
  // from to - from.
  void drag(engine::Vec2 from, engine::Vec2 to) {
    auto& d = director().getEventDispatcher();
    d.handleTouchBegan(1, from);
    d.handleTouchMoved(1, to);
    d.handleTouchEnded(1, to);
  }
  engine::Scene* scene_ = nullptr;
};

TEST_F(DraggableTest, DragsFromInsideOnlyAndStaysOnScreen) {
  auto n = box({100, 100}, {200, 300});
  drag({400, 600}, {500, 700});  // outside the centred box: not claimed
  EXPECT_EQ(n->getPosition(), engine::Vec2(200, 300));

  // The node moves by the finger's shift, not to the finger: (200, 300) + (50, 100) = (250, 400).
  drag({210, 290}, {260, 390});
  EXPECT_EQ(n->getPosition(), engine::Vec2(250, 400));

  struct Case {
    engine::Vec2 to;
    engine::Vec2 expected;
  };
  const engine::Size win = director().getWinSize();
  // Each drag starts on the node's centre, so without limits the node would end at to. With half a
  // size of 50, x = -500 is raised to 50 and x = 2000 is lowered to the window width minus 50.
  const Case cases[] = {
      {{-500, 400}, {50, 400}},               // left edge
      {{250, -900}, {250, 50}},               // bottom
      {{2000, 400}, {win.width - 50, 400}},   // right edge
      {{250, 5000}, {250, win.height - 50}},  // top
      {{-900, -900}, {50, 50}},               // corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
    // Put back for each case, since the previous one left the node at an edge, where a touch at
    // (250, 400) would miss it.
    n->setPosition(250, 400);
    drag({250, 400}, c.to);
    EXPECT_EQ(n->getPosition(), c.expected);
  }
}

TEST_F(DraggableTest, ANodeWiderThanTheScreenTakesTheRightAndTopRules) {
  const engine::Size win = director().getWinSize();
  auto n = box({win.width + 200, win.height + 200}, {win.width / 2, win.height / 2});
  // Both edges cannot be kept at once. At a window width of 720 the node is 920 wide: the left
  // rule would put its centre at 460, the right rule at 720 - 460 = 260, and the right rule wins.
  // The top wins over the bottom in the same way.
  drag({win.width / 2, win.height / 2}, {win.width / 2 + 1, win.height / 2 + 1});
  EXPECT_FLOAT_EQ(n->getPositionX(), win.width - (win.width + 200) / 2);
  EXPECT_FLOAT_EQ(n->getPositionY(), win.height - (win.height + 200) / 2);
  EXPECT_THROW(QVDraggable::extends(nullptr), qv::AssertionError);
}

}  // namespace
