// Layout containers and basic controls: row, column, boxed, area and spacer
// arithmetic with the numbers the screens rely on, grids, node lifecycles,
// touch targets and the close notifier that moves dialog queues on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/components/GameObject.h"
#include "app/components/ui/UIQueue.h"
#include "app/configs/kvq.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/controls/QVButton.h"
#include "app/views/controls/QVDialog.h"
#include "app/views/controls/QVGridLayout.h"
#include "app/views/controls/QVLayout.h"
#include "app/views/controls/QVNode.h"
#include "app/views/kit/qvui.h"
#include "engine/Node.h"
#include "support/EngineFixture.h"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;

// The default anchor is the bottom-left corner, so a box made without an anchor has its position
// at its lower left corner. Tests that need another reference point pass it in.
Node::Ptr box(float w, float h, Vec2 anchor = {0, 0}) {
  auto n = Node::create();
  n->setContentSize({w, h});
  n->setAnchorPoint(anchor);
  return n;
}
// Left, bottom, right and top of a child in its parent's space.
struct Span {
  // Edges rather than positions are compared, because a position alone says nothing about where a
  // node appears until its anchor is taken into account.
  float l, b, r, t;
};
// The anchor is a fraction of the size, so the left edge is the position minus that fraction of
// the width. A 60 wide node anchored at its centre and placed at x 140 spans 140 - 30 = 110 to 140
// + 30 = 170. Scale and rotation are not considered, so this holds only for nodes that have
// neither.
Span spanOf(const Node::Ptr& n) {
  const Size s = n->getContentSize();
  const Vec2 a = n->getAnchorPoint();
  const Vec2 p = n->getPosition();
  return {p.x - a.x * s.width, p.y - a.y * s.height, p.x + (1 - a.x) * s.width, p.y + (1 - a.y) * s.height};
}
// The sizes are float sums, hence a tolerance instead of exact equality.
void expectSize(const Node& n, float w, float h) {
  EXPECT_NEAR(n.getContentSize().width, w, 1e-3);
  EXPECT_NEAR(n.getContentSize().height, h, 1e-3);
}

TEST(QVLayoutTest, RowAlongTheMiddleLine) {
  auto a = box(100, 50, kvq::AP_CC), b = box(60, 80, kvq::AP_CC);
  auto row = QVLayout::createWithItems({a, b}, QVLayout::VerCen, 10);
  // The width is 100 + 10 + 60 = 170, with the gap only between the items. The height is that of
  // the tallest item, 80, which puts the middle line at 40.
  expectSize(*row, 170, 80);
  EXPECT_EQ(a->getParent(), row.get());
  EXPECT_NEAR(spanOf(a).l, 0, 1e-3);
  EXPECT_NEAR(spanOf(a).r, 100, 1e-3);
  EXPECT_NEAR(spanOf(b).l, 110, 1e-3);
  EXPECT_NEAR(spanOf(b).r, 170, 1e-3);
  EXPECT_NEAR((spanOf(a).b + spanOf(a).t) / 2, 40, 1e-3);
  EXPECT_NEAR((spanOf(b).b + spanOf(b).t) / 2, 40, 1e-3);
}

TEST(QVLayoutTest, ColumnStacksUpwardsCentred) {
  auto a = box(40, 20), b = box(60, 30, {1, 1});  // anchors do not change where items appear
  // setItems hands back the layout itself, so creation and filling can be chained in one
  // expression.
  auto col = QVLayout::create()->setItems({a, b}, QVLayout::HorCen, 5);
  // Heights add up along the column, 20 + 5 + 30 = 55, while the width is the widest item's 60.
  // The first item stays at the bottom and the second starts at 20 + 5 = 25.
  expectSize(*col, 60, 55);
  EXPECT_NEAR(spanOf(a).b, 0, 1e-3);
  EXPECT_NEAR(spanOf(a).t, 20, 1e-3);
  EXPECT_NEAR(spanOf(b).b, 25, 1e-3);
  EXPECT_NEAR(spanOf(b).t, 55, 1e-3);
  EXPECT_NEAR((spanOf(a).l + spanOf(a).r) / 2, 30, 1e-3);
  EXPECT_NEAR((spanOf(b).l + spanOf(b).r) / 2, 30, 1e-3);
}

TEST(QVLayoutTest, EveryDirectionAlignsItsEdge) {
  // In a row the big item takes 40 and the gap 5, hence x 45. Across the row the free height is 40
  // - 10 = 30, giving 30 for top, 15 for centre and 0 for bottom. In a column the free width is 40
  // - 20 = 20. The bare texts, and the one with a prefix, pin the fallback: a row then aligns at
  // the top and a column at the right.
  struct Case {
    const char* dir;
    float aL, aB;  // where the small item (20 x 10) lands next to a 40 x 40 one
  };
  // Row texts: the small item follows at x 45; column texts: it sits above at y 45.
  const std::vector<Case> cases = {
      {QVLayout::VerTop, 45, 30}, {QVLayout::VerCen, 45, 15}, {QVLayout::VerBtm, 45, 0},
      {"Vertical", 45, 30},       {QVLayout::HorLft, 0, 45},  {QVLayout::HorCen, 10, 45},
      {QVLayout::HorRgt, 20, 45}, {"Horizontal", 20, 45},     {"xxVerticalCenter", 45, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    auto big = box(40, 40), small = box(20, 10);
    // The returned layout is dropped at once. The items live on through the test's own pointers
    // and keep the positions they were given, which is all that is checked.
    QVLayout::createWithItems({big, small}, c.dir, 5);
    EXPECT_NEAR(spanOf(small).l, c.aL, 1e-3);
    EXPECT_NEAR(spanOf(small).b, c.aB, 1e-3);
  }
}

TEST(QVLayoutTest, UnknownDirectionPlacesNothingAndBadCallsStop) {
  auto layout = QVLayout::create();
  // An odd size set beforehand shows that an unknown direction leaves the layout's size alone,
  // where a fresh layout could hide a reset.
  layout->setContentSize({7, 9});
  auto a = box(10, 10);
  layout->setItems({a}, "diagonal", 5);
  layout->setItemsArea({a}, "sideways", Size{100, 100});
  expectSize(*layout, 7, 9);
  // The item must stay without a parent as well, so the direction has to be settled before
  // anything is added.
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(layout->getChildrenCount(), 0u);

  // The message text is part of the contract here, so the exception is caught by hand. Without the
  // explicit failure after the call, a call that does not throw would pass unnoticed.
  try {
    QVLayout::create()->setItems({}, QVLayout::VerTop, 0);
    ADD_FAILURE() << "an empty list must stop";
  } catch (const qv::AssertionError& e) {
    EXPECT_STREQ(e.what(), "at least one item specified");
  }
  EXPECT_THROW(QVLayout::create()->setItemsBoxed({}, QVLayout::VerTop, 0), qv::AssertionError);
  EXPECT_THROW(QVLayout::create()->setItemdict({}, QVLayout::VerTop), qv::AssertionError);
  // A list that is not empty but holds a null item must stop too, so checking the list's length is
  // not enough.
  EXPECT_THROW(QVLayout::create()->setItems({nullptr}, QVLayout::VerTop, 0), qv::AssertionError);
  try {
    // The area is optional in the signature but required in fact: leaving it out is an assertion,
    // not a fallback to the items' own size.
    QVLayout::create()->setItemsArea({box(1, 1)}, QVLayout::VerTop, std::nullopt);
    ADD_FAILURE() << "no area must stop";
  } catch (const qv::AssertionError& e) {
    EXPECT_STREQ(e.what(), "areasize should not be nil");
  }
}

TEST(QVLayoutTest, NegativeGapOverlapsNeighbours) {
  auto a = box(50, 10), b = box(50, 10);
  auto row = QVLayout::createWithItems({a, b}, QVLayout::VerTop, -2);
  // A negative gap is subtracted like any other gap is added: 50 - 2 + 50 = 98, and the second
  // item starts at 50 - 2 = 48, two units inside the first.
  expectSize(*row, 98, 10);
  EXPECT_NEAR(spanOf(b).l, 48, 1e-3);
}

TEST(QVLayoutTest, AreaSpreadsItemsWithAndWithoutEndSpacing) {
  struct Case {
    const char* what;
    int n;
    // The setting takes a boolean, a number or nothing. The number 0 counts as on, unlike in a C++
    // condition; among the values tried here only false and nothing switch it off.
    QVLayout::EndSpacing spacing;
    std::vector<float> starts;
  };
  // Two 50 wide items leave 300 - 100 = 200 free. With end spacing that is shared by three gaps of
  // 66.667, so the second starts at 66.667 + 50 + 66.667 = 183.333. Without it one gap takes all
  // 200 and the second starts at 250. A single item gets 250 / 2 = 125 on each side, or starts at
  // 0, since there is no gap between items to divide by.
  const std::vector<Case> cases = {
      {"two, end spacing", 2, true, {66.667f, 183.333f}},
      {"two, none", 2, false, {0, 250}},
      {"one, end spacing", 1, true, {125}},
      {"one, none", 1, false, {0}},
      {"the number 0 turns it on", 2, 0, {66.667f, 183.333f}},
      {"nothing turns it off", 2, std::nullopt, {0, 250}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QVLayout::Items items;
    for (int i = 0; i < c.n; ++i) items.push_back(box(50, 20, kvq::AP_CC));
    auto row = QVLayout::create()->setItemsArea(items, QVLayout::VerCen, Size{300, 100}, c.spacing);
    // Only the length along the direction comes from the area. The height is the items' 20, not
    // the area's 100.
    expectSize(*row, 300, 20);
    for (int i = 0; i < c.n; ++i) EXPECT_NEAR(spanOf(items[i]).l, c.starts[i], 1e-2);
  }
  // Longer than the area: the layout takes the items' length and they overlap.
  auto a = box(200, 10), b = box(200, 10);
  auto col = QVLayout::create()->setItemsArea({box(10, 200), box(10, 200)}, QVLayout::HorLft, Size{50, 300}, false);
  // The two lengths of 200 exceed the area's 300, so the column reports 400 rather than cutting to
  // the area.
  expectSize(*col, 10, 400);
  auto row = QVLayout::create()->setItemsArea({a, b}, QVLayout::VerTop, Size{300, 50}, false);
  // The free space is 300 - 400 = -100 and goes into the single gap, so the second item starts at
  // 200 - 100 = 100.
  EXPECT_NEAR(spanOf(b).l, 100, 1e-3);
}

TEST(QVLayoutTest, BoxedCellsCentreItemsByTheirAnchor) {
  auto a = box(20, 10, kvq::AP_CC), b = box(60, 30, kvq::AP_CC), c = box(20, 10, kvq::AP_BL);
  auto row = QVLayout::create()->setItemsBoxed({a, b, c}, QVLayout::VerBtm, 4);
  // Each cell is as wide as the widest item, 60, so cells start at 0, 64 and 128. The height is
  // the tallest item's 30.
  expectSize(*row, 3 * 60 + 2 * 4, 30);
  EXPECT_NEAR(a->getPositionX(), 30, 1e-3);  // centred in its 60-wide cell
  EXPECT_NEAR(spanOf(a).b, 0, 1e-3);         // its own height stands on the bottom edge
  EXPECT_NEAR(b->getPositionX(), 64 + 30, 1e-3);
  EXPECT_NEAR(spanOf(c).l, 128, 1e-3);  // anchored left: at the cell's left
  auto d = box(20, 10, kvq::AP_CC), e = box(20, 10, kvq::AP_CC);
  // The given cell size counts along the column only: two cells of 40 make 80, but the width stays
  // the items' 20 and not the 5 asked for. The second item's centre is at 40 + 20 = 60.
  auto col = QVLayout::create()->setItemsBoxed({d, e}, QVLayout::HorLft, 0, Size{5, 40});
  expectSize(*col, 20, 80);
  EXPECT_NEAR(e->getPositionY(), 60, 1e-3);
  EXPECT_NEAR(spanOf(e).l, 0, 1e-3);
}

TEST(QVLayoutTest, DictNumbersAreSpacers) {
  auto a = box(30, 10), b = box(20, 40);
  // Numbers and nodes may be mixed in any order, including a leading number, and no other gap is
  // added: 12 + 30 + 8 + 20 = 70. The second node therefore starts at 12 + 30 + 8 = 50.
  auto row = QVLayout::create()->setItemdict({12.f, a, 8.f, b}, QVLayout::VerTop);
  expectSize(*row, 70, 40);
  EXPECT_NEAR(spanOf(a).l, 12, 1e-3);
  EXPECT_NEAR(spanOf(a).t, 40, 1e-3);
  EXPECT_NEAR(spanOf(b).l, 50, 1e-3);
}

TEST(QVGridLayoutTest, ItemsFillRowsFromTheTopLeft) {
  std::vector<Node::Ptr> items;
  // Item 2 is the widest and item 4 the tallest, so the 40 x 30 cell has to be gathered from two
  // different items.
  for (int i = 0; i < 7; ++i) items.push_back(box(i == 2 ? 40 : 20, i == 4 ? 30 : 10));
  auto grid = QVGridLayout::create({items.begin(), items.begin() + 5}, 2, 3, {2, 1});
  // cell 40 x 30, border 2 x 1 on each side: 3 * 44 by 2 * 32
  expectSize(*grid, 132, 64);
  EXPECT_EQ(grid->getChildrenCount(), 5u);
  // The grid sets positions to cell centres here. Columns are 44 wide, so the centres are at 22,
  // 66 and 110; rows are 32 high and fill from the top, so the first row is at 64 - 16 = 48 and
  // the second at 16.
  auto centre = [&](int k) { return items[k]->getPosition(); };
  EXPECT_NEAR(centre(0).x, 22, 1e-3);
  EXPECT_NEAR(centre(0).y, 48, 1e-3);  // top row
  EXPECT_NEAR(centre(2).x, 110, 1e-3);
  EXPECT_NEAR(centre(3).y, 16, 1e-3);  // 4 and 5 in the bottom row
  EXPECT_NEAR(centre(4).x, 66, 1e-3);

  std::vector<Node::Ptr> more;
  for (int i = 0; i < 8; ++i) more.push_back(box(10, 10));
  // Eight items are offered to 2 x 3 = 6 places. The two left over are skipped without an error
  // and stay without a parent.
  auto full = QVGridLayout::create(more, 2, 3, {}, {.ap = kvq::AP_BL, .relap = std::nullopt});
  EXPECT_EQ(full->getChildrenCount(), 6u);
  EXPECT_EQ(more[6]->getParent(), nullptr);
  // Index 4 is the second item of the bottom row, and with 10 x 10 cells and no border that cell
  // begins at (10, 0).
  EXPECT_NEAR(more[4]->getPositionX(), 10, 1e-3);  // bottom-left of its cell
  EXPECT_NEAR(more[4]->getPositionY(), 0, 1e-3);
  // A node of no size counts as 10 x 10.
  auto zero = QVGridLayout::create({Node::create()}, 1, 1);
  expectSize(*zero, 10, 10);
  EXPECT_THROW(QVGridLayout::create({}, 1, 1), qv::AssertionError);
  EXPECT_THROW(QVGridLayout::create({box(1, 1)}, 0, 1), qv::AssertionError);
  EXPECT_STREQ(QVGridLayout::S_MAXITEM, "maxitem");
}

class ControlsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The queue test relies on this: it never extends its dialogs itself, yet expects to find a
    // notifier on the one it shows.
    qv::ui::installDialogCloseNotifier();
  }
};

class HookedNode : public QVNode {
 public:
  std::vector<std::string> seen;
  void onEnter() override { seen.push_back("enter"); }
  void onEnterTransitionDidFinish() override { seen.push_back("finish"); }
  // The listener count is written into the record at the moment the hook runs, which makes the
  // order of cleaning up and calling the hook visible.
  void onExit() override { seen.push_back("exit:" + std::to_string(listenerCount())); }
};

TEST_F(ControlsTest, NodeListenersEndAtExitBeforeItsHook) {
  auto* scene = runScene();
  tick(0.f);
  auto node = std::make_shared<HookedNode>();
  int heard = 0;
  // The listener is added before the node enters the scene and must already work for the first
  // event after entering.
  node->addListener("ping", [&](const qv::QvEvent&) { ++heard; });
  scene->addChild(node);
  uifunc::dispatchEvent("ping");
  node->removeFromParent();
  uifunc::dispatchEvent("ping");
  EXPECT_EQ(heard, 1);
  // The count of 0 at exit proves that the listeners are gone before the node's own hook runs, so
  // a hook must not count on hearing further events.
  EXPECT_EQ(node->seen, (std::vector<std::string>{"enter", "finish", "exit:0"}));
}

TEST_F(ControlsTest, ExtendedNodeTakesTouchesOnItsArea) {
  auto* scene = runScene();
  auto panel = box(200, 100);
  qv::ui::addTo(panel, scene, kvq::AP_BL, {100, 100});
  EXPECT_EQ(qv::ui::btnExtends(panel), panel.get());
  auto* inner = QVButton::touchTarget(panel.get());
  ASSERT_NE(inner, nullptr);
  expectSize(*inner, 200, 100);
  // The inner target lies centred over the panel, so its position in the panel's space is half of
  // 200 x 100.
  EXPECT_NEAR(inner->getPositionX(), 100, 1e-3);
  EXPECT_NEAR(inner->getPositionY(), 50, 1e-3);

  // What lies beneath the panel never hears a touch on it.
  int below = 0, ended = 0;
  // This button covers the whole 720 x 1280 screen, and its callback counts each call without
  // looking at the touch type. The later total of 1 for a full tap therefore also shows that it is
  // called once per tap.
  auto under = qv::ui::newButtonForSize({720, 1280}, [&](auto*, auto, const auto&) { ++below; });
  qv::ui::addTo(under, scene, kvq::AP_BL);
  // It was added after the panel and would otherwise be drawn and touched first. The negative
  // order puts it beneath.
  under->setLocalZOrder(-1);
  EXPECT_TRUE(
      QVButton::addTouchEventListener(panel.get(), [&](engine::ui::Widget*, engine::ui::Widget::TouchEventType t) {
        if (t == engine::ui::Widget::TouchEventType::ENDED) ++ended;
      }));
  tick(0.f);
  auto& d = director().getEventDispatcher();
  // The panel spans (100, 100) to (300, 200), so this point lies on the panel and on the button
  // beneath.
  d.handleTouchBegan(1, {150, 150});
  d.handleTouchEnded(1, {150, 150});
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(below, 0);
  QVButton::setTouchEnabled(panel.get(), false);
  d.handleTouchBegan(2, {150, 150});
  d.handleTouchEnded(2, {150, 150});
  EXPECT_EQ(ended, 1);
  // Switching the panel off does more than silence it: the same touch now falls through to the
  // button beneath.
  EXPECT_EQ(below, 1);
  EXPECT_FALSE(QVButton::setTouchEnabled(box(1, 1).get(), true));  // never extended

  try {
    QVButton::extend(static_cast<Node*>(nullptr));
    ADD_FAILURE();
  } catch (const qv::AssertionError& e) {
    EXPECT_STREQ(e.what(), "QVButton.extend, passed in object is nil");
  }
}

TEST_F(ControlsTest, EnabledQvSwitchesTouchesAndLookTogether) {
  auto button = QVButton::create();
  button->setEnabledQV(false);
  EXPECT_FALSE(button->isTouchEnabled());
  EXPECT_FALSE(button->isBright());
  button->setEnabledQV(true);
  EXPECT_TRUE(button->isTouchEnabled());
  EXPECT_TRUE(button->isBright());
  // Every factory button is a QVButton.
  qv::ui::ButtonParams p;
  p.normal = "nothing_here";
  // A failed cast and a missing button both give null, so this one check covers both.
  EXPECT_NE(std::dynamic_pointer_cast<QVButton>(qv::ui::newButton(p)), nullptr);
}

// A bare owner is enough, as the test only needs two separate objects that each carry a queue.
class Host : public GameObject {};

TEST_F(ControlsTest, QueuedDialogClosingSendsOneCloseAndEveryQueueMovesOn) {
  runScene();
  tick(0.f);
  Host hostA, hostB;
  auto* qa = static_cast<components::UIQueue*>(hostA.addComponent(components::UIQueue::kName));
  auto* qb = static_cast<components::UIQueue*>(hostB.addComponent(components::UIQueue::kName));
  int closes = 0;
  // The handle is kept because the callback refers to local variables. It has to be removed before
  // they go out of scope.
  auto counter = uifunc::addListener(QVDialog::kCloseEvent, [&](const qv::QvEvent& e) {
    ++closes;
    EXPECT_FALSE(e.hasData());
  });
  std::vector<std::string> shown;
  auto make = [&](const std::string& name) {
    auto d = box(300, 200);
    d->setName(name);
    return d;
  };
  // The name is captured by value because the callback outlives this call's parameter, while the
  // shared record is captured by reference.
  auto show = [&](const std::string& name) { return [&shown, name](engine::Scene*) { shown.push_back(name); }; };
  auto a1 = make("a1"), a2 = make("a2"), b1 = make("b1"), b2 = make("b2");
  // Only this dialog is really put into the scene, so it is the only one whose removal can send a
  // close event. The others just record that their turn came.
  qa->queueshow(a1, [&, a1](engine::Scene* s) {
    shown.push_back("a1");
    s->addChild(a1);
  });
  qa->queueshow(a2, show("a2"));
  qb->queueshow(b1, show("b1"));
  qb->queueshow(b2, show("b2"));
  // The notifier is a centred child named after nothing but the dialog's class.
  QVDialog* notifier = nullptr;
  // The notifier is looked up by type, as its name is no help in finding it.
  for (const auto& child : a1->getChildren())
    if (auto* n = dynamic_cast<QVDialog*>(child.get())) notifier = n;
  ASSERT_NE(notifier, nullptr);
  EXPECT_EQ(notifier->cname(), "Node");
  EXPECT_NEAR(notifier->getPositionX(), 150, 1e-3);

  a1->removeFromParent();  // the dialog removes itself
  EXPECT_EQ(closes, 1);
  // Both queues show their first dialog at once. The single close event then moves both on, so b2
  // appears although b1 itself was never closed.
  EXPECT_EQ(shown, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
  uifunc::removeListener(counter);
  hostA.removeComponent(components::UIQueue::kName);
  hostB.removeComponent(components::UIQueue::kName);
}

TEST_F(ControlsTest, DialogExtendsNotifiesWhenTheSceneGoes) {
  auto* scene = runScene();
  tick(0.f);
  int closes = 0;
  auto counter = uifunc::addListener(QVDialog::kCloseEvent, [&](const qv::QvEvent&) { ++closes; });
  auto dialog = box(100, 100);
  EXPECT_EQ(qv::ui::dialogExtends(dialog), dialog.get());
  // A null dialog is passed through as null here, unlike in QVButton.extend, which asserts.
  EXPECT_EQ(qv::ui::dialogExtends(static_cast<Node*>(nullptr)), nullptr);
  scene->addChild(dialog);
  // The dialog is not removed by hand, and the test still holds a pointer to it, so the event must
  // come from leaving the scene and not from destruction.
  director().replaceScene(engine::Scene::create());
  tick(0.f);
  tick(0.f);
  // The count is taken after two frames, so a second notification in the later one would show up
  // too.
  EXPECT_EQ(closes, 1);
  uifunc::removeListener(counter);
}

}  // namespace
