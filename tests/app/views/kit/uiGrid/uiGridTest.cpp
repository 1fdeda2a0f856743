// Board geometry with its own numbers, and the swipe detector driven by
// synthetic touches on an injected processor clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/components/behavior/Event.h"
#include "app/views/kit/qvGestures.h"
#include "app/views/kit/uiGrid.h"
#include "engine/Clock.h"
#include "engine/EventListener.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec2;

// Each cell is the tile plus the gap on both of its sides: 140 wide and 120 + 2 * 25 = 170 high,
// so the board is 4 * 140 = 560 by 4 * 170 = 680. Rows count from the top while y grows upwards,
// so the centre of {1, 1} is (70, 680 - 85 = 595).
TEST(uiGridTest, GeometryOfAFourByFourBoard) {
  auto grid = uiGrid::create(4, 4, {140, 120}, {0, 25});
  grid->setAnchorPoint({0, 0});  // grid space = world space
  EXPECT_EQ(grid->getContentSize(), (engine::Size{560, 680}));
  EXPECT_EQ(grid->pos({1, 1}), (Vec2{70, 595}));
  EXPECT_EQ(grid->pos({4, 4}), (Vec2{490, 85}));
  EXPECT_EQ(grid->pos({1, 1}, {0, 0}), (Vec2{0, 680 - 25 - 120}));
  EXPECT_EQ(grid->tilerc({70, 595}), (std::pair<int, int>{1, 1}));
  EXPECT_EQ(grid->tilerc({490, 85}), (std::pair<int, int>{4, 4}));
  // Not clamped: outside points give rows and columns outside the board.
  EXPECT_EQ(grid->tilerc({-1, 300}).second, 0);
  EXPECT_EQ(grid->tilerc({100, -1}).first, 5);
  // The top edge itself already counts as outside: y = 680 gives row 0 or less, not row 1.
  EXPECT_LE(grid->tilerc({100, 680}).first, 0);

  auto tile = engine::Node::create();
  tile->setContentSize({50, 50});
  // The anchor is used twice, as the tile's own anchor point and as the spot inside the cell where
  // it is placed, so a tile smaller than the cell still lines up with that corner.
  grid->addTile(tile, {2, 3}, {0, 1});
  EXPECT_EQ(tile->getAnchorPoint(), (Vec2{0, 1}));
  EXPECT_EQ(tile->getPosition(), grid->pos({2, 3}, {0, 1}));
  EXPECT_EQ(tile->getParent(), grid.get());
}

// Rows and columns count from 1 and the column runs fastest. The board is not square, so swapping
// the two would show.
TEST(uiGridTest, TraverseGoesRowByRow) {
  auto grid = uiGrid::create(2, 3, {10, 10}, {1, 1});
  std::vector<std::pair<int, int>> seen;
  grid->traverse([&](int r, int c) { seen.emplace_back(r, c); });
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}));
}

// Each direction owns a quarter turn centred on its axis, with y upwards. The diagonals are shared
// unevenly: right takes both of its borders, up and down take the ones towards the left, and left
// takes none.
TEST(qvGesturesDirection, SectorsAndDiagonals) {
  struct Case {
    float dx, dy;
    const char* dir;
  };
  for (const Case& c : {Case{-30, 0, "l"}, Case{0, 30, "u"}, Case{0, -30, "d"}, Case{30, 0, "r"}, Case{30, 30, "r"},
                        Case{30, -30, "r"}, Case{-30, 30, "u"}, Case{-30, -30, "d"}}) {
    EXPECT_EQ(qvGestures::directionOf(c.dx, c.dy), c.dir) << c.dx << "," << c.dy;
  }
}

class qvGesturesTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Time moves only when a test changes now_, so the speeds below are exact. The lambda holds
    // this fixture, which is why TearDown has to take it out again.
    engine::clock::setProcessTimeSource([this] { return now_; });
    scene_ = runScene();
    gestures_ = qvGestures::create({400, 400});
    gestures_->setPosition(200, 200);  // anchored at its bottom-left: (200..600, 200..600)
    gestures_->setAnchorPoint({0, 0});
    scene_->addChild(gestures_);
    gestures_->component<components::Event>()->addEventListener(
        qvGestures::EvtOnSwipe, [this](const qv::QvEvent& e) { swipes_.push_back(e.json()); });
    tick(0.f);
  }
  void TearDown() override {
    engine::clock::setProcessTimeSource(nullptr);
    EngineTest::TearDown();
  }
  // No move is sent between the two ends, so direction and speed come from the start point, the
  // end point and the clock alone.
  void swipe(Vec2 from, Vec2 to, double seconds = 0.1) {
    auto& d = director().getEventDispatcher();
    d.handleTouchBegan(1, from);
    now_ += seconds;
    d.handleTouchEnded(1, to);
  }
  double now_ = 5.0;
  engine::Scene* scene_ = nullptr;
  std::shared_ptr<qvGestures> gestures_;
  std::vector<nlohmann::json> swipes_;
};

TEST_F(qvGesturesTest, SwipesBeyondTwentyPointsReportDirectionAndSpeed) {
  swipe({300, 300}, {320, 300});
  EXPECT_TRUE(swipes_.empty());  // exactly 20 points
  // The limit is strict: 20 points were not a swipe, 20.01 are.
  swipe({300, 300}, {300, 320.01f});
  ASSERT_EQ(swipes_.size(), 1u);
  EXPECT_EQ(swipes_[0]["direction"], "u");
  swipe({300, 300}, {250, 300}, 0.5);
  ASSERT_EQ(swipes_.size(), 2u);
  EXPECT_EQ(swipes_[1]["direction"], "l");
  EXPECT_NEAR(swipes_[1]["speed"].get<double>(), 10.0, 1e-6);  // 50 points in 5 tenths
  // Ends outside: evaluated with its real end point.
  swipe({580, 300}, {700, 300});
  ASSERT_EQ(swipes_.size(), 3u);
  EXPECT_EQ(swipes_[2]["direction"], "r");
  // Equal clock readings: infinite speed.
  swipe({300, 300}, {300, 200}, 0.0);
  ASSERT_EQ(swipes_.size(), 4u);
  // The JSON value keeps the infinity as a number in memory; written out as text it would become
  // null.
  EXPECT_TRUE(std::isinf(swipes_[3]["speed"].get<double>()));
}

TEST_F(qvGesturesTest, OutsideTouchesPassAndDisabledReportingStillSwallows) {
  int below = 0;
  auto under = engine::EventListenerTouchOneByOne::create();
  under->onTouchBegan = [&](engine::Touch*, engine::Event*) {
    ++below;
    return true;
  };
  // This listener stands behind the detector and counts what gets past it. A swipe from (100, 100)
  // starts outside the 200..600 square and arrives here; one from (300, 300) must not, whether
  // reporting is on or off.
  director().getEventDispatcher().addEventListenerWithFixedPriority(under, 10);
  swipe({100, 100}, {100, 300});
  EXPECT_TRUE(swipes_.empty());
  EXPECT_EQ(below, 1);
  gestures_->setGestureEnabled(false);
  swipe({300, 300}, {300, 500});
  EXPECT_TRUE(swipes_.empty());
  EXPECT_EQ(below, 1);  // claimed and swallowed
  gestures_->setGestureEnabled(true);
  swipe({300, 300}, {300, 500});
  EXPECT_EQ(swipes_.size(), 1u);
}

}  // namespace
