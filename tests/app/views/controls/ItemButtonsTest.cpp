// The three item buttons and the look-alike, built off screen over a fake
// game scene and a real player.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/QVView.h"
#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/player/mTimedDaojuManager.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/controls/uiDaojuFake.h"
#include "app/views/controls/uiDaojuHDH.h"
#include "app/views/controls/uiDaojuHM.h"
#include "app/views/controls/uiDaojuJH.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/Toast.h"
#include "app/views/scenes/play/DaojuDelegate.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "support/RequestTestSupport.h"

namespace {

// A 4 x 4 board whose cell (x, y) covers the world square from
// (100 y, 100 x) to (100 y + 100, 100 x + 100).
class FakeScene : public DaojuDelegate {
 public:
  // Keyed by (x, y), each entry pairs the sprite the buttons animate with the model tile that
  // carries the rules. An absent key is an empty cell.
  std::map<std::pair<int, int>, std::pair<engine::Node::Ptr, TilePtr>> cells;
  // Calls are only logged and the board itself never changes, so a deleted or switched tile is
  // still found in its old cell afterwards.
  std::vector<std::string> calls;
  bool runOut = false;
  void put(int x, int y, const std::string& type) {
    cells[{x, y}] = {engine::Sprite::create(), mTile::create(x, y, type)};
  }
  // Empty cells are visited too, with a null sprite, so a full pass makes 16 calls however few
  // tiles were put on the board.
  void traverse(const TraverseFn& fn) override {
    for (int x = 1; x <= 4; ++x)
      for (int y = 1; y <= 4; ++y) fn(x, y, getTileAt({x, y}));
  }
  // The axes are crossed: the vertical coordinate gives x and the horizontal one y. The point
  // (250, 150) becomes cell (1, 2).
  CellPoint tilerc(engine::Vec2 p) const override { return {int(p.y / 100), int(p.x / 100)}; }
  // The cast is sound because put() stores nothing but sprites.
  engine::Sprite* getTileAt(CellPoint c) const override {
    auto it = cells.find({c.x, c.y});
    return it == cells.end() ? nullptr : static_cast<engine::Sprite*>(it->second.first.get());
  }
  TilePtr getmTileAt(CellPoint c) const override {
    auto it = cells.find({c.x, c.y});
    return it == cells.end() ? nullptr : it->second.second;
  }
  // An empty cell counts as not deletable, just like an obstacle. To tell the two apart, the tile
  // itself has to be looked at.
  bool canDeleteTile(CellPoint c) const override {
    auto t = getmTileAt(c);
    return t && t->deletable();
  }
  void deleteTile(CellPoint c) override { calls.push_back("delete " + std::to_string(c.x) + std::to_string(c.y)); }
  void deleteTileNoSaving(CellPoint) override {}
  // Counted instead of logged, so that putting the board back does not clutter the list of calls
  // that tests compare exactly.
  void resetTileAt(int, int) override { ++resets; }
  void resetToPrevState() override { calls.push_back("undo"); }
  void switchTiles(const TilePtr& a, const TilePtr& b) override {
    calls.push_back("switch " + std::to_string(a->x) + std::to_string(a->y) + std::to_string(b->x) +
                    std::to_string(b->y));
  }
  engine::Vec2 tilepos(CellPoint, engine::Vec2) const override { return {}; }
  uiGrid* getUiGrid() const override { return nullptr; }
  int gamemode() const override { return 0; }
  bool hasOnDaojuRunOut() const override { return runOut; }
  void onDaojuRunOut(int itemId) override { calls.push_back("runout " + std::to_string(itemId)); }
  int resets = 0;
};

// The centre of a cell in world space.
engine::Vec2 at(int x, int y) { return {100.f * y + 50, 100.f * x + 50}; }

class ItemButtonsTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    // The stock set up here is what user-bound buttons show by default, so several expected counts
    // start at 2.
    registerPlayer();  // 100 gold, 2 delete items
    mTimedDaojuManager::getInstance().init();
    scene_ = runScene();
    // Toasts are cleared before and after each test, as shown() counts labels by their text and
    // one left over would falsify it.
    Toast::reset();
    board.put(1, 1, "1110");
    board.put(1, 2, "1110");
    board.put(2, 2, "0110");  // an obstacle
  }
  void TearDown() override {
    Toast::reset();
    RequestWorld::TearDown();
  }
  template <class T>
  std::shared_ptr<T> add(std::shared_ptr<T> button) {
    // The button must be in the running scene before it is tapped. The zero-length frame lets the
    // scene settle without using up any animation time.
    scene_->addChild(button);
    tick(0.f);
    return button;
  }
  // Records the four item-button events of a button.
  void record(uiDaoju& b) {
    for (const char* name : {daojuEvents::kAttemptToUseDaoju, daojuEvents::kOnDaojuClicked, daojuEvents::kOnDaojuUsed,
                             daojuEvents::kOnDaojuCancelled}) {
      // The count is read while the event is being raised, so an entry such as "ONDAOJUUSED 1"
      // after a start of 2 proves that the copy was spent before the event. The callback keeps a
      // reference to the button, which must therefore outlive it.
      b.events()->addEventListener(
          name, [this, &b](const qv::QvEvent& e) { events.push_back(e.name + " " + std::to_string(b.count())); });
    }
  }
  void tap(engine::Vec2 p) {
    // A zero-length frame comes first, so taps add nothing to the delays that tests measure with
    // tick().
    tick(0.f);
    auto& d = director().getEventDispatcher();
    // Each tap uses a new touch id, shared by its begin and its end.
    d.handleTouchBegan(++touch_, p);
    d.handleTouchEnded(touch_, p);
  }
  // Labels of the running scene that read the text.
  int shown(const std::string& text) {
    return int(uifunc::findNodes(scene_, [&](engine::Node* n) {
                 auto* l = dynamic_cast<engine::Label*>(n);
                 return l && l->getString() == text;
               }).size());
  }
  static std::string badge(engine::Node& b) {
    auto* l = dynamic_cast<engine::Label*>(b.findDescendantByName("lblnum"));
    // The question mark stands for a face with neither number nor plus sign, so a broken face
    // fails with a readable value instead of a null access.
    return l ? l->getString() : (b.findDescendantByName("plus") ? "+" : "?");
  }

  engine::Scene* scene_ = nullptr;
  FakeScene board;
  std::vector<std::string> events;
  int touch_ = 0;
};

TEST_F(ItemButtonsTest, FaceShowsTheCountOr99PlusOrThePlusSign) {
  struct Case {
    long long n;
    const char* text;
  } cases[] = {{100, "99+"}, {99, "99"}, {1, "1"}, {0, "+"}};
  for (const auto& c : cases) {
    auto b = QVView::make<uiDaojuHDH>(&board, c.n);
    EXPECT_EQ(badge(*b), c.text) << c.n;
    ASSERT_NE(b->getChildByTag(uiDaoju::kTagButton), nullptr);
    // The button takes over the size of its inner image button, so outer layouts can place it by
    // its own size.
    EXPECT_EQ(b->getContentSize(), b->getChildByTag(uiDaoju::kTagButton)->getContentSize());
  }
  // The user-bound count follows the inventory.
  auto bound = add(QVView::make<uiDaojuHDH>(&board));
  EXPECT_EQ(badge(*bound), "2");
  // The badge has to change on the living button, 2 + 3 = 5, without the button being made anew.
  Request::accquireItems(nlohmann::json::array({{{"itemid", kvq::ITEMID_HDH}, {"num", 3}}}));
  EXPECT_EQ(badge(*bound), "5");
}

TEST_F(ItemButtonsTest, TapsByCountAndUsability) {
  // A fixed count of 0: nothing at all.
  auto none = add(QVView::make<uiDaojuHDH>(&board, 0));
  record(*none);
  none->onClick();
  EXPECT_TRUE(events.empty());
  // The one child is the button itself, so no toast and no mask were added either.
  EXPECT_EQ(scene_->getChildrenCount(), 1u);

  // Usable with copies: attempt, then clicked.
  auto hdh = add(QVView::make<uiDaojuHDH>(&board, 1));
  record(*hdh);
  hdh->onClick();
  EXPECT_EQ(events, (std::vector<std::string>{"ATTEMPTTOUSEDAOJU 1", "ONDAOJUCLICKED 1"}));
  // Use mode is left before the next button is tried. Cancelling raises an event of its own, which
  // is why the record is cleared afterwards and not before.
  hdh->onCancel();
  events.clear();

  // Not usable: the toast and nothing raised.
  auto hm = add(QVView::make<uiDaojuHM>(&board, 3));
  record(*hm);
  hm->onClick();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(shown("现在不可以用哦~~"), 1);
}

TEST_F(ItemButtonsTest, GlobalEventsOnlyForTheButtonsOwnItem) {
  auto hdh = add(QVView::make<uiDaojuHDH>(&board, 1));
  auto bound = add(QVView::make<uiDaojuJH>(&board));
  record(*hdh);
  uifunc::dispatchEvent(kvq::EVT_TRIGGER_DAOJU_OUTSIDE, nlohmann::json{{"id", kvq::ITEMID_JH + 0}});
  EXPECT_TRUE(events.empty());
  uifunc::dispatchEvent(daojuEvents::kMakeDaojuUsable, nlohmann::json{{"usable", false}, {"itemid", kvq::ITEMID_JH}});
  EXPECT_TRUE(hdh->isUsable());
  uifunc::dispatchEvent(daojuEvents::kSetDaojuNum, nlohmann::json{{"num", 7}, {"itemid", kvq::ITEMID_JH}});
  EXPECT_EQ(hdh->count(), 1);
  // The event names this button's own item, yet the count stays 0, because only a button with a
  // fixed count accepts a number from outside.
  EXPECT_EQ(bound->count(), 0);  // user-bound: no such event
  uifunc::dispatchEvent(daojuEvents::kSetDaojuNum, nlohmann::json{{"num", 7}, {"itemid", kvq::ITEMID_HDH}});
  EXPECT_EQ(badge(*hdh), "7");

  // Its own id: exactly a tap, the toast road included.
  uifunc::dispatchEvent(daojuEvents::kMakeDaojuUsable, nlohmann::json{{"usable", false}, {"itemid", kvq::ITEMID_HDH}});
  uifunc::dispatchEvent(kvq::EVT_TRIGGER_DAOJU_OUTSIDE, nlohmann::json{{"id", kvq::ITEMID_HDH}});
  EXPECT_EQ(shown("现在不可以用哦~~"), 1);
  uifunc::dispatchEvent(daojuEvents::kMakeDaojuUsable, nlohmann::json{{"usable", true}, {"itemid", kvq::ITEMID_HDH}});
  uifunc::dispatchEvent(kvq::EVT_TRIGGER_DAOJU_OUTSIDE, nlohmann::json{{"id", kvq::ITEMID_HDH}, {"name", "x"}});
  // The refused trigger raised nothing, so the two entries are the attempt and the click of the
  // last one. The extra field in its data does no harm.
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(ItemButtonsTest, RunOutOpensThePurchaseOrToasts) {
  auto jh = add(QVView::make<uiDaojuJH>(&board));
  jh->onClick();
  // The player holds none of this item and the scene has no handler of its own, so only the toast
  // tells where to get it.
  EXPECT_EQ(shown("乾坤挪移是加速合体的神器哦\n可在重华宫购买获得"), 1);
  board.runOut = true;
  jh->onClick();
  // With a handler the scene is given the item id and decides what follows. The single entry shows
  // that the first tap did not reach it.
  EXPECT_EQ(board.calls, (std::vector<std::string>{"runout 101001003"}));
}

TEST_F(ItemButtonsTest, DeleteUsesACopyOnTheNextFrameAfterTheTile) {
  auto hdh = add(QVView::make<uiDaojuHDH>(&board));
  record(*hdh);
  hdh->onClick();
  ASSERT_NE(hdh->catcher(), nullptr);
  ASSERT_NE(hdh->topMask(), nullptr);
  EXPECT_EQ(shown("选择一个要消除的人物~"), 1);
  tap(at(3, 3));  // an empty cell: nothing
  tap(at(2, 2));  // an obstacle: the toast, still in use mode
  EXPECT_EQ(shown("不可以删除这个哟~"), 1);
  EXPECT_TRUE(board.calls.empty());
  tap(at(1, 2));
  // The confirm step is called directly, in the same frame, to show that a use already under way
  // takes no second pick.
  hdh->_onConfirmToUse(at(1, 1));  // no second pick
  EXPECT_EQ(board.calls, (std::vector<std::string>{"delete 12"}));
  // The tile is already deleted, but the copy is not yet spent: the used event waits for the next
  // frame.
  EXPECT_EQ(events.size(), 2u);
  tick(1.f / 60);
  // Both closing events read 1, so the copy is taken from the stock before either is raised.
  EXPECT_EQ(events, (std::vector<std::string>{"ATTEMPTTOUSEDAOJU 2", "ONDAOJUCLICKED 2", "ONDAOJUUSED 1",
                                              "ONDAOJUCANCELLED 1"}));
  EXPECT_EQ(CurUser->countForItemid(kvq::ITEMID_HDH), 1);
  EXPECT_EQ(badge(*hdh), "1");
  // The 4 x 4 pass includes the empty cells, hence 16 and not the three tiles on the board.
  EXPECT_EQ(board.resets, 16);  // every cell put back
  // The touch catcher outlives the use by its closing animation, so it is checked only after that
  // time has passed.
  tick(0.3f);
  EXPECT_EQ(hdh->catcher(), nullptr);
  EXPECT_EQ(scene_->getChildByName("daojuCatcher"), nullptr);
}

TEST_F(ItemButtonsTest, DeleteWaitsTheResetDelayTheTapGroupSceneSends) {
  auto hdh = add(QVView::make<uiDaojuHDH>(&board));
  record(*hdh);
  // The payload is a bare number of seconds, not an object with fields like the other item events.
  uifunc::dispatchEvent(daojuEvents::kSetResetTilesDelayTime, 0.35);
  hdh->onClick();
  tap(at(1, 1));
  tick(0.3f);
  // 0.3 s is still short of the 0.35 s delay. Another 0.1 s brings it to 0.4 s, and the two
  // closing events arrive.
  EXPECT_EQ(events.size(), 2u);
  tick(0.1f);
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(ItemButtonsTest, UndoOnceThenUnusableUntilAStepOrAnotherItem) {
  Request::accquireItems(nlohmann::json::array({{{"itemid", kvq::ITEMID_HM}, {"num", 2}}}));
  auto hm = add(QVView::make<uiDaojuHM>(&board));
  record(*hm);
  listen(kvq::EVT_USE_HM);
  // This tap is refused before anything is raised, so the record below starts with the second tap.
  hm->onClick();
  EXPECT_EQ(shown("现在不可以用哦~~"), 1);  // unusable at the start
  uifunc::dispatchEvent(daojuEvents::kMakeDaojuUsable, nlohmann::json{{"usable", true}, {"itemid", kvq::ITEMID_HM}});
  hm->onClick();
  // The point maps to cell (12, 7), far off the board. Undo picks no tile, so any place will do,
  // and the second tap must not undo again.
  tap({700, 1200});  // anywhere confirms
  tap({700, 1200});
  EXPECT_EQ(board.calls, (std::vector<std::string>{"undo"}));
  EXPECT_EQ(seen.size(), 1u);  // EVT_USE_HM, once
  EXPECT_EQ(events, (std::vector<std::string>{"ATTEMPTTOUSEDAOJU 2", "ONDAOJUCLICKED 2", "ONDAOJUUSED 1",
                                              "ONDAOJUCANCELLED 1"}));
  EXPECT_FALSE(hm->isUsable());
  // Using this same item must not make it usable again, or undo could be repeated without a step
  // in between. Only the other item's use below brings it back.
  uifunc::dispatchEvent(kvq::EVT_ON_DAOJU_USED, kvq::ITEMID_HM);
  EXPECT_FALSE(hm->isUsable());
  uifunc::dispatchEvent(kvq::EVT_ON_DAOJU_USED, kvq::ITEMID_JH);
  EXPECT_TRUE(hm->isUsable());

  // The cancel button leaves without an undo.
  tick(0.5f);
  events.clear();
  hm->onClick();
  // The controls slide in first. The cancel button's position is read only once they have arrived,
  // or the tap would miss it.
  tick(0.3f);
  auto* cancel = hm->catcher()->findDescendantByName("btnCancel");
  ASSERT_NE(cancel, nullptr);
  const auto box = cancel->getBoundingBox();
  // The bounding box is in the parent's space, so the parent and not the button converts it to the
  // world.
  tap(cancel->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()}));
  // The count remains 1 throughout and there is no used event: cancelling spends nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"ATTEMPTTOUSEDAOJU 1", "ONDAOJUCLICKED 1", "ONDAOJUCANCELLED 1"}));
  EXPECT_EQ(board.calls.size(), 1u);
}

TEST_F(ItemButtonsTest, SwapTwoTilesThroughTheButton) {
  auto jh = add(QVView::make<uiDaojuJH>(&board, 1));
  record(*jh);
  uifunc::dispatchEvent(daojuEvents::kSetTileScale, 0.95);
  jh->onClick();
  EXPECT_EQ(shown("选择要交换的人物~"), 1);
  // The first pick only marks the tile. Nothing is switched until a second one is chosen.
  tap(at(1, 1));
  EXPECT_EQ(board.getTileAt({1, 1})->getNumberOfRunningActions() > 0, true);  // pulsing
  tap(at(1, 2));
  EXPECT_EQ(board.calls, (std::vector<std::string>{"switch 1112"}));
  // The use ends 0.3 s after the switch: at 0.29 s nothing has been raised, at 0.31 s both closing
  // events have.
  tick(0.29f);
  EXPECT_EQ(events.size(), 2u);
  tick(0.02f);
  EXPECT_EQ(events, (std::vector<std::string>{"ATTEMPTTOUSEDAOJU 1", "ONDAOJUCLICKED 1", "ONDAOJUUSED 0",
                                              "ONDAOJUCANCELLED 0"}));
  // The fixed count took one copy out of the inventory as well (none held: stays 0).
  EXPECT_EQ(CurUser->countForItemid(kvq::ITEMID_JH), 0);
}

TEST_F(ItemButtonsTest, TimedCopiesAreShownAloneAndSpentFirst) {
  Request::syncItems(nlohmann::json::array({{{"itemid", kvq::ITEMID_HM}, {"num", 5}}}));
  mTimedDaojuManager::getInstance().gain(kvq::ITEMID_HM, 2);
  auto hm = add(QVView::make<uiDaojuHM>(&board));
  // The badge reads 2 and not 5 + 2 = 7, as ordinary copies are left out while timed ones exist.
  EXPECT_EQ(badge(*hm), "2");
  ASSERT_NE(hm->getChildByTag(uiDaoju::kTagCard), nullptr);
  for (int i = 0; i < 2; ++i) {
    // Each use makes the undo item unusable again, so it has to be switched on before every round.
    hm->setUsable(true);
    hm->onClick();
    tap({10, 10});
    tick(0.5f);
  }
  EXPECT_EQ(mTimedDaojuManager::getInstance().count(kvq::ITEMID_HM), 0);
  // Both uses came out of the timed copies, so the ordinary 5 are untouched. With no timed copy
  // left, the badge falls back to them and the card goes.
  EXPECT_EQ(CurUser->countForItemid(kvq::ITEMID_HM), 5);
  EXPECT_EQ(badge(*hm), "5");
  EXPECT_EQ(hm->getChildByTag(uiDaoju::kTagCard), nullptr);
}

TEST_F(ItemButtonsTest, LookAlikeOnlyCallsBackAndCanBeDisabled) {
  auto fake = add(QVView::make<uiDaojuFake>(kvq::ITEMID_HDH));
  std::vector<int> clicks;
  fake->setOnClick([&](int id, uiDaojuFake*) { clicks.push_back(id); });
  EXPECT_EQ(badge(*fake), "2");
  fake->setClickEnabled(false);
  // While disabled, even a direct call must not reach the callback. The single entry in the list
  // below proves it.
  fake->onClick();
  EXPECT_FALSE(fake->imageButton()->isEnabled());
  fake->setClickEnabled(true);
  EXPECT_TRUE(fake->imageButton()->isEnabled());
  fake->onClick();
  EXPECT_EQ(clicks, (std::vector<int>{kvq::ITEMID_HDH}));
  uifunc::dispatchEvent(kvq::EVT_TRIGGER_DAOJU_OUTSIDE, nlohmann::json{{"id", kvq::ITEMID_HDH}});
  // Unlike the real buttons, this one ignores the outside trigger, even for its own id.
  EXPECT_EQ(clicks.size(), 1u);
  // It follows the inventory.
  Request::costItem(kvq::ITEMID_HDH, 2);
  EXPECT_EQ(badge(*fake), "+");
}

}  // namespace

namespace {

TEST_F(ItemButtonsTest, UseModeBandAndControlsSlideInAndOut) {
  auto hdh = add(QVView::make<uiDaojuHDH>(&board, 1));
  hdh->onClick();
  engine::Node* band = hdh->topMask();
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->getContentSize(), (engine::Size{720, 370}));
  // The band starts with its position on the scene's upper edge and slides down by its own height,
  // to 1280 - 370 = 910.
  EXPECT_FLOAT_EQ(band->getPosition().y, 1280.f);  // above the scene's top edge
  engine::Node* controls = hdh->catcher()->getChildByTag(uiDaoju::kTagControls);
  ASSERT_NE(controls, nullptr);
  tick(0.1f);
  tick(0.1f);
  EXPECT_NEAR(band->getPosition().y, 1280.f - 370.f, 1e-3);
  EXPECT_NEAR(controls->getPosition().y, 30.f, 1e-3);
  hdh->onCancel();
  tick(0.1f);
  tick(0.1f);
  // The slide out takes the same 0.2 s, and one more zero-length frame passes before the nodes are
  // expected to be gone.
  tick(0.f);
  EXPECT_EQ(scene_->getChildByName("topMask"), nullptr);
  EXPECT_EQ(scene_->getChildByName("daojuCatcher"), nullptr);
  hdh->onCancel();  // a second cancel does nothing
}

}  // namespace

#include "app/views/controls/uiCard.h"
#include "app/views/controls/uiTimedDaojuLabel.h"

namespace {

TEST_F(ItemButtonsTest, TheFlipCardReadsTheTimeLeftAndDropsAnExpiredCopy) {
  // The timed copy is gained before the button is made, so the card is already there when the
  // button is looked at.
  mTimedDaojuManager::getInstance().gain(kvq::ITEMID_JH, 1);
  auto jh = add(QVView::make<uiDaojuJH>(&board));
  auto* card = dynamic_cast<uiTimedDaojuLabel*>(jh->getChildByTag(uiDaoju::kTagCard));
  ASSERT_NE(card, nullptr);
  // Centred on the button's bottom edge, 5 above it.
  EXPECT_NEAR(card->getPosition().y, 5.f, 1e-3);
  EXPECT_NEAR(card->getPosition().x, jh->getContentSize().width / 2, 1e-3);
  // The card waits 3 s before its first flip. The frames are fed in parts so that each stage of
  // the animation gets its turn.
  tick(1.5f);
  tick(1.5f);  // the first flip starts
  tick(0.5f);
  tick(0.5f);
  tick(0.f);
  EXPECT_EQ(card->label()->getString(), "不足一天");  // gained just now
  // A day and a minute later the copy has expired: dropped at once.
  setNow(now() + (24 * 60 + 1) * 60 * 1000LL);
  // Reading the text is not a pure query: it also drops the expired copy and rebuilds the buttons.
  // The two checks below depend on it having run, and the card pointer must not be used after it.
  EXPECT_EQ(card->_timeLeft(), "已失效");
  EXPECT_EQ(mTimedDaojuManager::getInstance().count(kvq::ITEMID_JH), 0);
  EXPECT_EQ(jh->getChildByTag(uiDaoju::kTagCard), nullptr);  // every button rebuilt
}

}  // namespace
