#include <gtest/gtest.h>

#include "engine/EventDispatcher.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace engine::ui;
using Type = Widget::TouchEventType;

namespace {

class WidgetTest : public testsupport::EngineTest {
 protected:
  EventDispatcher& events() { return director().getEventDispatcher(); }
  void tap(Vec2 p, int id = 0) {
    events().handleTouchBegan(id, p);
    events().handleTouchEnded(id, p);
  }
  void drag(Vec2 from, Vec2 to, int steps = 5, int id = 0) {
    events().handleTouchBegan(id, from);
    for (int i = 1; i <= steps; ++i) events().handleTouchMoved(id, from + (to - from) * (float(i) / steps));
    events().handleTouchEnded(id, to);
  }
  std::shared_ptr<Widget> box(Vec2 pos, Size size, std::vector<std::string>& log, const std::string& name) {
    auto w = Widget::create();
    w->setContentSize(size);
    w->setPosition(pos);
    w->setTouchEnabled(true);
    w->addTouchEventListener([&log, name](Widget*, Type t) {
      static const char* names[] = {"began", "moved", "ended", "cancelled"};
      log.push_back(name + ":" + names[static_cast<int>(t)]);
    });
    return w;
  }
};

}  // namespace

TEST_F(WidgetTest, TopmostClaimsAndSwallowsOrLetsThrough) {
  Scene* scene = runScene();
  std::vector<std::string> log;
  auto below = box({100, 100}, {100, 100}, log, "below");
  auto above = box({110, 110}, {100, 100}, log, "above");
  scene->addChild(below, 1);
  scene->addChild(above, 2);

  tap({110, 110});
  EXPECT_EQ(log, (std::vector<std::string>{"above:began", "above:ended"}));

  log.clear();
  above->setSwallowTouches(false);
  tap({110, 110});
  EXPECT_EQ(log, (std::vector<std::string>{"above:began", "below:began", "above:ended", "below:ended"}));

  // Outside the top widget's box the one below answers; outside both nobody does.
  log.clear();
  tap({55, 55});
  EXPECT_EQ(log, (std::vector<std::string>{"below:began", "below:ended"}));
  log.clear();
  tap({45, 45});
  tap({170, 170});
  EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTest, HiddenAncestorsDisabledAndUntouchableWidgetsTakeNothing) {
  Scene* scene = runScene();
  std::vector<std::string> log;
  auto parent = Node::create();
  auto w = box({100, 100}, {50, 50}, log, "w");
  parent->addChild(w);
  scene->addChild(parent);

  parent->setVisible(false);
  tap({100, 100});
  parent->setVisible(true);
  w->setEnabled(false);
  tap({100, 100});
  w->setEnabled(true);
  w->setTouchEnabled(false);
  tap({100, 100});
  EXPECT_TRUE(log.empty());
  w->setTouchEnabled(true);
  tap({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"w:began", "w:ended"}));
}

TEST_F(WidgetTest, TouchThatEndsOutsideIsCancelledAndHighlightFollowsTheFinger) {
  Scene* scene = runScene();
  std::vector<std::string> log;
  auto w = box({100, 100}, {50, 50}, log, "w");
  scene->addChild(w);
  events().handleTouchBegan(0, {100, 100});
  EXPECT_TRUE(w->isHighlighted());
  events().handleTouchMoved(0, {300, 300});
  EXPECT_FALSE(w->isHighlighted());
  events().handleTouchEnded(0, {300, 300});
  EXPECT_EQ(log, (std::vector<std::string>{"w:began", "w:moved", "w:cancelled"}));
}

TEST_F(WidgetTest, ScrollViewClampsOpensAtTheTopAndJumps) {
  Scene* scene = runScene();
  auto sv = ScrollView::create();
  sv->setContentSize({400, 600});
  sv->setInnerContainerSize({400, 2000});
  scene->addChild(sv);
  // Opens with the container's top at the view's top.
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -1400);

  drag({200, 300}, {200, 200});  // finger down: content moves down, already at its top
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -1400);
  drag({200, 100}, {200, 400});
  tick(1.f / 60, 120);  // the glide after release stays inside the range
  float y = sv->getInnerContainerPosition().y;
  EXPECT_GT(y, -1400);
  EXPECT_LE(y, 0);
  drag({200, 10}, {200, 590}, 1);
  drag({200, 10}, {200, 590}, 1);
  drag({200, 10}, {200, 590}, 1);
  tick(1.f / 60, 120);
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, 0);  // the bottom, never past it
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().x, 0);  // vertical only

  sv->jumpToPercentVertical(0);
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -1400);
  sv->jumpToPercentVertical(50);
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -700);
  sv->jumpToBottom();
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, 0);
  // Set directly, the position is not clamped.
  sv->setInnerContainerPosition({0, 250});
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, 250);

  sv->jumpToTop();
  sv->scrollToBottom(0.5f);
  tick(0.25f);
  float mid = sv->getInnerContainerPosition().y;
  EXPECT_GT(mid, -1400);
  EXPECT_LT(mid, 0);
  tick(0.25f);
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, 0);
  EXPECT_FALSE(sv->isAutoScrolling());
}

TEST_F(WidgetTest, ADragOverAButtonScrollsAndNeverPressesIt) {
  Scene* scene = runScene();
  auto sv = ScrollView::create();
  sv->setContentSize({400, 600});
  sv->setInnerContainerSize({400, 2000});
  sv->setClippingEnabled(true);
  scene->addChild(sv);
  std::vector<std::string> log;
  auto button = box({200, 1700}, {200, 100}, log, "b");  // on screen at y 300
  sv->addChildToInner(button);

  drag({200, 300}, {200, 200});
  drag({200, 260}, {200, 420});
  EXPECT_EQ(std::count(log.begin(), log.end(), "b:ended"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "b:cancelled"), 2);
  EXPECT_GT(sv->getInnerContainerPosition().y, -1400);

  // A small jitter is still a tap.
  sv->jumpToTop();
  log.clear();
  events().handleTouchBegan(0, {200, 300});
  events().handleTouchMoved(0, {202, 303});
  events().handleTouchEnded(0, {202, 303});
  EXPECT_EQ(log.back(), "b:ended");
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -1400);

  // Scrolled out of the clipped view, the button is not there to tap.
  log.clear();
  sv->setInnerContainerPosition({0, -1400 + 400});  // button's centre at y 700, above the view
  tap({200, 700});
  EXPECT_TRUE(log.empty());
  sv->setClippingEnabled(false);
  tap({200, 700});
  EXPECT_EQ(log.back(), "b:ended");
}

TEST_F(WidgetTest, BothWaysViewMovesOnBothAxesWithinItsRange) {
  Scene* scene = runScene();
  auto sv = ScrollView::create();
  sv->setDirection(ScrollView::Direction::BOTH);
  sv->setInertiaScrollEnabled(false);
  sv->setContentSize({720, 1280});
  sv->setInnerContainerSize({1600, 2400});
  scene->addChild(sv);
  sv->setInnerContainerPosition({-400, -600});
  drag({400, 400}, {300, 500});
  EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(-500, -500));
  drag({100, 100}, {700, 1200});
  drag({100, 100}, {700, 1200});
  EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(0, 0));  // the bottom-left corner, not past it
  drag({700, 1200}, {10, 10}, 2);
  drag({700, 1200}, {10, 10}, 2);
  EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(sv->minContainerX(), sv->minContainerY()));
  EXPECT_FLOAT_EQ(sv->minContainerX(), -880);
}

TEST_F(WidgetTest, TheWheelScrollsTheInnermostViewUnderThePointerUnlessSomethingCoversIt) {
  Scene* scene = runScene();
  auto outer = ScrollView::create();
  outer->setContentSize({720, 1280});
  outer->setInnerContainerSize({720, 3000});
  scene->addChild(outer);
  auto list = ScrollView::create();  // a list on the outer view's visible part
  list->setContentSize({300, 300});
  list->setInnerContainerSize({300, 900});
  list->setPosition({100, 1720 + 100});  // on screen at 100..400, 100..400
  outer->addChildToInner(list);
  const float outerTop = outer->getInnerContainerPosition().y, listTop = list->getInnerContainerPosition().y;

  // A turn away from the player (content down) at the top moves nothing.
  events().handleScroll({250, 250}, {0, -60});
  EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, listTop);
  EXPECT_FLOAT_EQ(outer->getInnerContainerPosition().y, outerTop);
  // Towards the player: the list under the pointer scrolls, the view around it not.
  events().handleScroll({250, 250}, {0, 60});
  EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, listTop + 60);
  EXPECT_FLOAT_EQ(outer->getInnerContainerPosition().y, outerTop);
  // Beside the list, the outer view scrolls.
  events().handleScroll({600, 900}, {0, 60});
  EXPECT_FLOAT_EQ(outer->getInnerContainerPosition().y, outerTop + 60);
  outer->setInnerContainerPosition({0, outerTop});
  // A list at its end hands the turn on.
  list->jumpToBottom();
  events().handleScroll({250, 250}, {0, 60});
  EXPECT_FLOAT_EQ(outer->getInnerContainerPosition().y, outerTop + 60);
  outer->setInnerContainerPosition({0, outerTop});

  // A dialog's mask over the screen takes the wheel away from what lies under it.
  std::vector<std::string> log;
  auto mask = box({360, 640}, {720, 1280}, log, "mask");
  scene->addChild(mask);
  events().handleScroll({600, 900}, {0, 60});
  EXPECT_FLOAT_EQ(outer->getInnerContainerPosition().y, outerTop);
  // ...but not from a list on the dialog itself.
  auto onDialog = ScrollView::create();
  onDialog->setContentSize({200, 200});
  onDialog->setInnerContainerSize({200, 500});
  onDialog->setPosition({260, 540});  // on the mask's centre
  mask->addChild(onDialog);
  const float dialogTop = onDialog->getInnerContainerPosition().y;
  events().handleScroll({360, 640}, {0, 60});
  EXPECT_FLOAT_EQ(onDialog->getInnerContainerPosition().y, dialogTop + 60);
  EXPECT_FLOAT_EQ(outer->getInnerContainerPosition().y, outerTop);
  EXPECT_TRUE(log.empty());  // the wheel is not a touch
  mask->removeFromParent();

  // A horizontal view turns a vertical wheel into a sideways move.
  auto strip = ScrollView::create();
  strip->setDirection(ScrollView::Direction::HORIZONTAL);
  strip->setContentSize({720, 100});
  strip->setInnerContainerSize({2000, 100});
  scene->addChild(strip);
  events().handleScroll({360, 50}, {0, 60});  // towards the player: on to the right
  EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().x, -60);
}
