/*
 * Drives table, list and page views and checks which cells exist, where they stand and where the
 * content rests. A table pulls its rows through the callbacks of a TableViewSource when reloadData
 * runs or its offset changes, so the cases set direction and fill order first, then reload, then
 * scroll. Touches go straight to the event dispatcher, and tick advances the animations that
 * follow. The y axis points up: an offset of 0 shows the bottom of the content and a negative one
 * shows parts further up.
 */
#include <gtest/gtest.h>

#include "engine/EventDispatcher.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/TableView.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class TableViewTest : public testsupport::EngineTest {
 protected:
  EventDispatcher& events() { return director().getEventDispatcher(); }
  // Sends evenly spaced moves between press and release: with 4 steps a 300-point drag moves 75
  // points at a time.
  void drag(Vec2 from, Vec2 to, int steps = 4) {
    events().handleTouchBegan(0, from);
    for (int i = 1; i <= steps; ++i) events().handleTouchMoved(0, from + (to - from) * (float(i) / steps));
    events().handleTouchEnded(0, to);
  }

  // A table of `count` rows of 100 points in a 300-point view.
  TableViewPtr makeTable(long& count, int& built, std::vector<long>* touched = nullptr) {
    TableViewSource src;
    // count and built are captured by reference, so they must outlive the table. A test changes
    // the number of rows through its own variable and then calls reloadData.
    src.numberOfCells = [&count](TableView*) { return count; };
    src.cellSize = [](TableView*, long) { return Size(200, 100); };
    src.cellAtIndex = [&built](TableView* t, long) {
      // A recycled cell is preferred and a new one is created only when none is waiting, so built
      // counts real creations.
      auto c = t->dequeueCell();
      if (!c) {
        c = TableViewCell::create();
        ++built;
      }
      return c;
    };
    if (touched) src.cellTouched = [touched](TableView*, TableViewCell* c) { touched->push_back(c->getIdx()); };
    auto t = TableView::create(src, Size(200, 300));
    t->setDirection(ScrollView::Direction::VERTICAL);
    return t;
  }

  // Keeps the order of usedCells, which the cases compare with ascending lists.
  static std::vector<long> indices(const TableView& t) {
    std::vector<long> out;
    for (auto& c : t.usedCells()) out.push_back(c->getIdx());
    return out;
  }
};

}  // namespace

TEST_F(TableViewTest, BuildsOnlyVisibleCellsAndReusesThemWhileScrolling) {
  Scene* scene = runScene();
  long count = 50;
  int built = 0;
  auto t = makeTable(count, built);
  scene->addChild(t);
  t->reloadData();
  EXPECT_EQ(indices(*t), (std::vector<long>{0, 1, 2}));
  // Cell 0 at the top of a 5000-point container.
  EXPECT_FLOAT_EQ(t->cellAtIndex(0)->getPositionY(), 4900);
  // The table opens at 300 - 5000 = -4700. Twenty moves of 50 bring it to -3700, so the view
  // covers 3700 to 4000, where cells 12 to 10 stand.
  for (int i = 0; i < 20; ++i) t->setContentOffset(t->getContentOffset() + Vec2(0, 50));
  EXPECT_EQ(indices(*t), (std::vector<long>{10, 11, 12}));
  EXPECT_LE(built, 5);              // a handful of cells serve the whole list
  t->setContentOffset(Vec2(0, 0));  // the bottom
  EXPECT_EQ(indices(*t).back(), 49);
}

TEST_F(TableViewTest, BottomUpNumbersFromTheBottomAndReloadKeepsTheOffset) {
  Scene* scene = runScene();
  long count = 10;
  int built = 0;
  auto t = makeTable(count, built);
  t->setVerticalFillOrder(TableView::FillOrder::BOTTOM_UP);
  scene->addChild(t);
  t->reloadData();
  // Opens at the top, where the highest numbers stand.
  EXPECT_EQ(indices(*t), (std::vector<long>{7, 8, 9}));
  // Cell i stands at i * 100 here, so cell 9 is the top row of the 1000-point container.
  EXPECT_FLOAT_EQ(t->cellAtIndex(9)->getPositionY(), 900);
  // Lies inside the range of -700 to 0, so a reload has no reason to move it.
  t->setContentOffset(Vec2(0, -400));
  auto before = indices(*t);
  t->reloadData();
  EXPECT_FLOAT_EQ(t->getContentOffset().y, -400);
  EXPECT_EQ(indices(*t), before);
  // Fewer rows: the offset moves into the new range.
  count = 2;
  // Two rows fill only 200 of the 300 points, so -400 is no longer a valid offset.
  t->reloadData();
  EXPECT_FLOAT_EQ(t->getContentOffset().y, 0);
  EXPECT_EQ(indices(*t), (std::vector<long>{0, 1}));
}

TEST_F(TableViewTest, HorizontalTableAndCellTouches) {
  Scene* scene = runScene();
  long count = 8;
  int built = 0;
  std::vector<long> touched;
  TableViewSource src;
  src.numberOfCells = [&](TableView*) { return count; };
  src.cellSize = [](TableView*, long) { return Size(160, 132); };
  src.cellAtIndex = [](TableView* t, long) {
    auto c = t->dequeueCell();
    return c ? c : TableViewCell::create();
  };
  src.cellTouched = [&](TableView*, TableViewCell* c) { touched.push_back(c->getIdx()); };
  auto t = TableView::create(src, Size(640, 132));
  t->setDirection(ScrollView::Direction::HORIZONTAL);
  scene->addChild(t);
  t->reloadData();
  // Four cells of 160 fill the 640 points exactly; cell 4 begins at the view's edge and is not
  // built.
  EXPECT_EQ(indices(*t), (std::vector<long>{0, 1, 2, 3}));
  // x 170 falls in cell 1, which spans 160 to 320.
  events().handleTouchBegan(0, {170, 60});
  events().handleTouchEnded(0, {170, 60});
  EXPECT_EQ(touched, (std::vector<long>{1}));
  drag({600, 60}, {300, 60});  // a drag is not a touch on a cell
  EXPECT_EQ(touched.size(), 1u);
  EXPECT_LT(t->getContentOffset().x, 0);
  // Eight cells are 1280 wide, so the right end is at offset -640. Four ticks of 0.1 s outlast the
  // 0.3 s scroll.
  t->scrollToRight(0.3f);
  tick(0.1f, 4);
  EXPECT_EQ(indices(*t).back(), 7);
  (void)built;
}

TEST_F(TableViewTest, ListViewStacksItemsFromTheTopWithMargins) {
  auto list = ListView::create();
  list->setContentSize({300, 200});
  list->setItemsMargin(10);
  for (float h : {50.f, 80.f, 120.f}) {
    auto item = Node::create();
    item->setContentSize({100, h});
    list->pushBackCustomItem(item);
  }
  // 50 + 80 + 120 plus two margins of 10: margins stand between items, not at the outer ends.
  EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 270);
  EXPECT_FLOAT_EQ(list->getItem(0)->getPositionY(), 220);  // top edge at 270
  // Positions are bottom edges: 220 - 10 - 80 = 130, and the last item follows at 130 - 10 - 120 =
  // 0.
  EXPECT_FLOAT_EQ(list->getItem(1)->getPositionY(), 130);
  EXPECT_FLOAT_EQ(list->getItem(2)->getPositionY(), 0);
  EXPECT_FLOAT_EQ(list->getItem(0)->getPositionX(), 100);  // centred
  list->removeItem(0);
  // The removed item takes one margin with it: 80 + 10 + 120.
  EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 210);
}

TEST_F(TableViewTest, PageViewTurnsAfterThirtyPercentAndAnnounces) {
  Scene* scene = runScene();
  auto pv = PageView::create();
  pv->setContentSize({720, 1280});
  for (int i = 0; i < 3; ++i) pv->addPage(Widget::create());
  scene->addChild(pv);
  int turns = 0;
  pv->addPageEventListener([&](PageView*, PageView::EventType) { ++turns; });

  drag({600, 600}, {600 - 0.25f * 720, 600});  // 25 %: back to page 0
  // Half a second lets the page settle before its position is read.
  tick(0.1f, 5);
  EXPECT_EQ(pv->getCurrentPageIndex(), 0);
  EXPECT_FLOAT_EQ(pv->getInnerContainerPosition().x, 0);
  drag({600, 600}, {600 - 0.35f * 720, 600});  // 35 %: page 1
  tick(0.1f, 5);
  EXPECT_EQ(pv->getCurrentPageIndex(), 1);
  EXPECT_FLOAT_EQ(pv->getInnerContainerPosition().x, -720);
  // Two drags gave two events although only one changed the page, so a listener must not take an
  // event as proof of a new page.
  EXPECT_EQ(turns, 2);
  pv->scrollToPage(0);
  tick(0.1f, 5);
  EXPECT_EQ(pv->getCurrentPageIndex(), 0);
  EXPECT_EQ(turns, 3);
  drag({100, 600}, {700, 600});  // before the first page there is none
  tick(0.1f, 5);
  EXPECT_EQ(pv->getCurrentPageIndex(), 0);
}
