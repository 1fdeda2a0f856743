// The spare controls and helpers: containers, the badge, the toggle, the
// drawer, the event protocol and the registries.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/utilities/AssertionError.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/PriorQueue.h"
#include "app/utilities/QVWatcher.h"
#include "app/utilities/Stack.h"
#include "app/utilities/TwoNumberMap.h"
#include "app/utilities/UIMethodEntry.h"
#include "app/utilities/mEventRegistry.h"
#include "app/utilities/qvEventProtocol.h"
#include "app/views/kit/Drawer.h"
#include "app/views/kit/FuncBtn.h"
#include "app/views/kit/QVDrag.h"
#include "app/views/kit/QVTabLayout.h"
#include "app/views/kit/ToggleButton.h"
#include "app/views/kit/qvui.h"
#include "support/LoggedTest.h"

namespace {

// Containers are tested alone, while the controls run in a live scene and are driven by taps,
// touches and ticks. Several parts talk through named events: a tap on the badge button or a
// finished drawer dispatches one, and a listener counts it in a local variable. Listeners on the
// shared bus are taken out again within the test, because they capture its locals by reference.
class SpareKitTest : public testsupport::LoggedTest {};

TEST(SpareContainersTest, PriorityQueueLeavesLargestFirstAndKeepsArrivalAmongEquals) {
  PriorQueue<int> q;
  for (int v : {3, 7, 5, 1}) q.push(v);
  std::vector<int> out;
  while (auto v = q.pop()) out.push_back(*v);
  EXPECT_EQ(out, (std::vector<int>{7, 5, 3, 1}));
  EXPECT_FALSE(q.top().has_value());

  PriorQueue<std::pair<int, char>> ties;
  // Strictly greater, so an equal item does not count as ahead and queues behind the earlier one:
  // 'a' leaves before 'b'.
  ties.setcomp([](const auto& a, const auto& b) { return a.first > b.first; });
  ties.setcomp(nullptr);  // keeps the one set
  ties.push({2, 'a'});
  ties.push({2, 'b'});
  // insertat() goes by place, not by rank: at index 1, counted from 0, 'z' leaves second although
  // 9 is the largest.
  ties.insertat({9, 'z'}, 1);
  EXPECT_EQ(ties.pop()->second, 'a');
  EXPECT_EQ(ties.pop()->second, 'z');
  EXPECT_EQ(ties.pop()->second, 'b');

  Stack<int> s;
  EXPECT_FALSE(s.pop().has_value());
  s.push(1);
  s.push(2);
  EXPECT_EQ(s.top(), 2);
  EXPECT_EQ(s.pop(), 2);
  EXPECT_EQ(s.size(), 1);

  TwoNumberMap m;
  m.set(1, 4, std::string("x"));
  EXPECT_EQ(std::any_cast<std::string>(m.get(4, 1)), "x");
  EXPECT_EQ(TwoNumberMap::key(1, 4), TwoNumberMap::key(4, 1));
  // Both pairs add up to 5, so a key made from the sum alone would clash here.
  EXPECT_NE(TwoNumberMap::key(1, 4), TwoNumberMap::key(2, 3));
  EXPECT_FALSE(m.get(2, 3).has_value());
  // An empty std::any is refused, as get() returns one to mean that nothing is stored.
  EXPECT_THROW(m.set(1, 2, std::any()), qv::AssertionError);
  m.cleanup();
  EXPECT_EQ(m.size(), 0u);
}

TEST_F(SpareKitTest, BadgeCountsAndTapsSendTheRowsEvent) {
  auto* scene = runScene();
  EXPECT_EQ(FuncBtn::createWithId(1), nullptr);  // no table of rows
  FuncBtn::setConfigLookup([](long long id) -> std::optional<nlohmann::json> {
    if (id != 7) return std::nullopt;
    return nlohmann::json{{"icon", ""}, {"event", "onFuncShop"}};
  });
  auto btn = FuncBtn::createWithId(7);
  // The row is read while the button is made. The lookup can go now, and the tap below still sends
  // onFuncShop.
  FuncBtn::setConfigLookup(nullptr);
  ASSERT_NE(btn, nullptr);
  btn->setBadge(0);  // never shown before: shows "0"
  ASSERT_NE(btn->badge(), nullptr);
  EXPECT_EQ(btn->badge()->getString(), "0");
  // Values above 99 show as "99+", with 99 itself still exact, and negative ones as "0".
  for (auto [n, text] : std::vector<std::pair<int, std::string>>{{150, "99+"}, {-3, "0"}, {42, "42"}, {99, "99"}}) {
    btn->setBadge(n);
    EXPECT_EQ(btn->badge()->getString(), text) << n;
  }
  btn->setBadge(0);
  EXPECT_FALSE(btn->badge()->isVisible());

  int heard = 0;
  auto h = uifunc::addListener("onFuncShop", [&](const qv::QvEvent&) { ++heard; });
  qv::ui::addTo(btn, scene, {0.5f, 0.5f}, {360, 640});
  tap({360, 640});
  EXPECT_EQ(heard, 1);
  btn->setTouchEnabled(false);
  tap({360, 640});
  EXPECT_EQ(heard, 1);
  uifunc::removeListener(h);
}

TEST_F(SpareKitTest, ToggleMovesThroughItsButtonsAndCallsTheirOwnListeners) {
  auto* scene = runScene();
  std::vector<int> calls;
  std::vector<std::shared_ptr<engine::ui::Button>> buttons;
  for (int i = 0; i < 3; ++i) {
    auto b = qv::ui::newButtonForSize({100, 60});
    b->addTouchEventListener([&calls, i](engine::ui::Widget*, engine::ui::Widget::TouchEventType t) {
      if (t == engine::ui::Widget::TouchEventType::ENDED) calls.push_back(i);
    });
    buttons.push_back(b);
  }
  buttons[1]->setContentSize({120, 40});
  auto toggle = ToggleButton::createWithButtons(buttons);
  // Each axis takes the largest button: 120 from the second, 60 from the others.
  EXPECT_EQ(toggle->getContentSize(), (engine::Size{120, 60}));
  qv::ui::addTo(toggle, scene, {0.5f, 0.5f}, {360, 640});
  std::vector<int> order{toggle->idx()};
  for (int i = 0; i < 3; ++i) {
    tap({360, 640});
    order.push_back(toggle->idx());
  }
  // A tap calls the listener of the button now showing and then moves on, so the calls run 0, 1, 2
  // while the index ends back at 0.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(buttons[1]->getOpacity(), 0);
  toggle->setToggleEnabled(false);
  tap({360, 640});
  EXPECT_EQ(toggle->idx(), 0);
}

TEST_F(SpareKitTest, DrawerOpensUpwardsAndTheArrowWaitsForIt) {
  auto* scene = runScene();
  auto drawer = Drawer::create();
  std::vector<engine::Node::Ptr> items;
  for (float w : {60.f, 80.f}) {
    auto b = qv::ui::newButtonForSize({w, w});
    items.push_back(b);
  }
  drawer->setItems(items);
  EXPECT_EQ(drawer->cellsize(), (engine::Size{80, 80}));
  EXPECT_EQ(items[0]->getOpacity(), 0);
  qv::ui::addTo(drawer, scene, {0.5f, 0.5f}, {360, 200});
  // The arrow is never handed the drawer; the two work together through events.
  auto arrow = ExpandBtn::create();
  qv::ui::addTo(arrow, scene, {0.5f, 0.5f}, {600, 100});
  int done = 0;
  auto h = uifunc::addListener(Drawer::kEvtActionDone, [&](const qv::QvEvent&) { ++done; });

  const float y0 = items[1]->getPositionY();
  arrow->setExpanding(true);
  arrow->setExpanding(false);  // ignored until the drawer is done
  EXPECT_TRUE(arrow->isExpanding());
  tick(0.05f, 5);
  EXPECT_EQ(drawer->state(), Drawer::ST_EXPAND);
  EXPECT_EQ(done, 1);
  // The second item rises two cells with a tenth of spacing: 80 x 2 x 1.1 = 176.
  EXPECT_NEAR(items[1]->getPositionY() - y0, 80.f * 2 * 1.1f, 1e-3);
  EXPECT_EQ(items[1]->getOpacity(), 255);
  EXPECT_TRUE(std::static_pointer_cast<engine::ui::Widget>(items[1])->isTouchEnabled());
  drawer->expand();  // already open: nothing
  tick(0.05f, 5);
  EXPECT_EQ(done, 1);
  arrow->setExpanding(false);
  tick(0.05f, 5);
  EXPECT_EQ(drawer->state(), Drawer::ST_CONTRACT);
  EXPECT_NEAR(items[1]->getPositionY(), y0, 1e-3);
  uifunc::removeListener(h);
}

TEST_F(SpareKitTest, DragLayerMovesItsTargetFromInsideItsBox) {
  auto* scene = runScene();
  auto layer = QVDrag::create({720, 1280});
  auto target = engine::Node::create();
  target->setContentSize({100, 100});
  target->setPosition(300, 300);
  layer->addChild(target);
  scene->addChild(layer);
  layer->setTarget(target);
  tick(0.f);
  auto& d = director().getEventDispatcher();
  d.handleTouchBegan(1, {500, 500});  // outside the box
  d.handleTouchMoved(1, {600, 600});
  d.handleTouchEnded(1, {600, 600});
  EXPECT_EQ(target->getPosition(), (engine::Vec2{300, 300}));
  // This point is left of the target's position and still takes hold, which fits a box centred
  // there, from 250 to 350. The drag adds (-360, 1070) to (300, 300), giving (-60, 1370).
  d.handleTouchBegan(2, {260, 330});
  d.handleTouchMoved(2, {-100, 1400});  // no limits
  d.handleTouchEnded(2, {-100, 1400});
  EXPECT_EQ(target->getPosition(), (engine::Vec2{-60, 1370}));
}

TEST_F(SpareKitTest, TabGridRefusesItemsBeforeItsSizeAndPlacesThemInCells) {
  auto grid = QVTabLayout::create();
  // Without a cell size the item is dropped with a log line, so the row count stays 0.
  grid->addItem(engine::Node::create(), 1, 1);
  EXPECT_TRUE(logged("[QVTabLayout] plz call setTabSize first!"));
  EXPECT_EQ(grid->rowCount(), 0);
  grid->setTabSize({100, 50});
  auto a = engine::Node::create();
  auto b = engine::Node::create();
  grid->addItem(a, 1, 3);  // padded with two empty places
  grid->addItem(b, 2, 1);
  // Rows count from 1 at the top, and a node is placed at its cell's centre. For row 1, column 3:
  // x = 2 x 100 + 50 = 250, and y = 100 - 25 = 75. That y depends on the number of rows, so done()
  // comes after the last item.
  grid->done();
  EXPECT_EQ(grid->getContentSize(), (engine::Size{300, 100}));
  EXPECT_EQ(a->getPosition(), (engine::Vec2{250, 75}));
  EXPECT_EQ(b->getPosition(), (engine::Vec2{50, 25}));
}

TEST_F(SpareKitTest, EventProtocolStopsRemovesAndUpperCases) {
  qvEventProtocol obj;
  std::vector<std::string> heard;
  const std::string h1 = obj.addEventListener("onTap", [&](const qv::QvEvent& e) {
    heard.push_back("1:" + e.name + ":" + e.json().dump());
    return qvEventProtocol::kRemove;
  });
  obj.addEventListener("ONTAP", [&](const qv::QvEvent&) {
    heard.push_back("2");
    return qvEventProtocol::kStop;
  });
  obj.addEventListener("onTap", [&](const qv::QvEvent&) {
    heard.push_back("3");
    return qvEventProtocol::kContinue;
  });
  EXPECT_EQ(h1, "HANDLE_1");
  obj.dispatchEvent("ontap", 5);
  EXPECT_EQ(heard, (std::vector<std::string>{"1:ONTAP:5", "2"}));
  // The names differ in case but share one list. The first listener removed itself and the second
  // stopped the event before the third, so two remain.
  EXPECT_EQ(obj.listenerCount("onTap"), 2);
  obj.dispatchEvent("nobody");
  obj.removeAllEventListenersForEvent("onTap");
  EXPECT_EQ(obj.listenerCount("onTap"), 0);
}

TEST_F(SpareKitTest, RegistriesKeepOneHandlePerName) {
  mEventRegistry::init();
  int a = 0, b = 0;
  mEventRegistry::registerGlobal("evtA", [&](const qv::QvEvent&) { ++a; });
  EXPECT_TRUE(logged("mEventRegistry::registerGlobal"));
  uifunc::dispatchEvent("evtA");
  mEventRegistry::removeGlobal("evtA");
  uifunc::dispatchEvent("evtA");
  EXPECT_EQ(a, 1);
  // A handle that is not 0 therefore does not prove that the listener is still active.
  EXPECT_NE(mEventRegistry::handleOf("evtA"), 0);  // the entry stays

  auto& entry = UIMethodEntry::getInstance();
  entry.init();
  const std::string h = entry.addEventListener("onShared", [&](const qv::QvEvent&) { ++b; });
  entry.dispatchEvent("onShared");
  entry.removeEventListener("onShared", h);
  entry.dispatchEvent("onShared");
  EXPECT_EQ(b, 1);

  auto* watcher = QVWatcher::getInstance();
  // The arguments arrive as std::any, so the function has to cast to the exact type that was
  // passed.
  watcher->bindFunction([](qv::MethodArgs& args) -> std::any { return std::any_cast<int>(args.at(0)) * 2; }, "twice");
  EXPECT_EQ(std::any_cast<int>(watcher->call("twice", {std::any(21)})), 42);
  watcher->unbindFunction("twice");
  // Calling a name that is no longer bound gives an empty std::any rather than an error.
  EXPECT_FALSE(watcher->call("twice", {std::any(1)}).has_value());
}

}  // namespace
