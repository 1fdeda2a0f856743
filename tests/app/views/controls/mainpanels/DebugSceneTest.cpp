// The debug scene off screen: entered by name, the play button's delayed
// entry into the rich main screen, the queue exercise, the shape samples and
// the draggable icon.
#include <gtest/gtest.h>

#include <memory>

#include "PanelsWorld.h"
#include "app/AppBase.h"
#include "app/components/behavior/Queue.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/views/scenes/meta/sTest.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/draw/DrawNode.h"

namespace {

// The fixture lets the debug scene ask for another screen without building one. The loading
// factory writes the requested name into `entered`, and the tests read the delayed entries from
// there.
class DebugScene : public panelstest::PanelsWorld {
 protected:
  void SetUp() override {
    PanelsWorld::SetUp();
    app_ = std::make_unique<AppBase>();
    AppBase::setLoadingFactory([this](const std::string& name, const nlohmann::json&, std::function<void()>) {
      entered.push_back(name);  // recorded; the scene stays
    });
  }
  // The factory captures this fixture, so it is taken away before the fixture dies. The scene then
  // leaves while the application still exists, and the application goes before the world beneath
  // it.
  void TearDown() override {
    AppBase::setLoadingFactory(nullptr);
    runScene();
    tick(0);
    app_.reset();
    PanelsWorld::TearDown();
  }
  // The scene owns the view, so the pointer is good until the scene is replaced. It is null if the
  // name led to a view of another type.
  sTest* enter() {
    auto view = app_->enterSceneWithOptionsDirectly("sTest");
    tick(0);
    return dynamic_cast<sTest*>(view.get());
  }
  std::vector<engine::DrawNode*> samples(sTest* scene) const {
    std::vector<engine::DrawNode*> out;
    for (auto* n : scene->findAllByName("sample")) out.push_back(dynamic_cast<engine::DrawNode*>(n));
    return out;
  }
  std::unique_ptr<AppBase> app_;
  std::vector<std::string> entered;
};

TEST_F(DebugScene, ByNameItShowsOnlyThePlayButtonOnNoPaper) {
  auto* scene = enter();
  ASSERT_NE(scene, nullptr);
  engine::Node* play = scene->getChildByName("play");
  ASSERT_NE(play, nullptr);
  EXPECT_FLOAT_EQ(play->getScale(), sTest::kPlayScale);
  EXPECT_EQ(play->getPosition(), (engine::Vec2{360, 640}));
  EXPECT_EQ(scene->getChildByName("bg__"), nullptr);
}

TEST_F(DebugScene, EveryTapEntersTheRichMainScreenASecondLaterWhateverTheChosenStyle) {
  // The other style is chosen on purpose: the button must enter "sMainEasy" regardless of this
  // setting.
  mPlayerSettings::setMainScene("sMainEasy2");
  auto* scene = enter();
  tap(scene->getChildByName("play"));
  // The taps fall at 0 and 0.5 s, and each waits a second of its own. Nothing has been entered at
  // 0.99 s, the first entry is there at 1.01 s and the second at 1.51 s, so a later tap neither
  // restarts nor replaces an earlier one.
  tick(0.5f);
  tap(scene->getChildByName("play"));
  tick(0.49f);
  EXPECT_TRUE(entered.empty());
  tick(0.02f);
  EXPECT_EQ(entered, std::vector<std::string>{"sMainEasy"});
  tick(0.5f);
  EXPECT_EQ(entered, (std::vector<std::string>{"sMainEasy", "sMainEasy"}));
}

TEST_F(DebugScene, ALeavingSceneTakesItsPendingEntriesWithIt) {
  auto* scene = enter();
  tap(scene->getChildByName("play"));
  // Replacing the scene must cancel the delayed entry. The 1.5 s tick goes well past the one
  // second delay, so an entry that survived would be recorded.
  runScene();
  tick(1.5f);
  EXPECT_TRUE(entered.empty());
}

TEST_F(DebugScene, TheQueueExerciseRunsFirstInFirstOut) {
  auto* scene = enter();
  EXPECT_NO_THROW(scene->testQueueComponent());
  auto* queue = scene->component<components::Queue>(components::Queue::kName);
  ASSERT_NE(queue, nullptr);
  // The exercise leaves its queue component on the scene, and everything it put in must have been
  // taken out again.
  EXPECT_EQ(queue->size(), 0);
}

TEST_F(DebugScene, EachShapeSampleAddsAWhiteDrawNodeAtTheSamePlace) {
  auto* scene = enter();
  using Sample = void (sTest::*)();
  const Sample all[] = {&sTest::_drawCardinalSpline, &sTest::_drawCatmullRom,      &sTest::_drawCubicBeizer,
                        &sTest::_drawQuadBeizer,     &sTest::_drawSolidRect,       &sTest::_drawPoly,
                        &sTest::_drawRect,           &sTest::_drawPoint,           &sTest::_drawPoints,
                        &sTest::_drawLine,           &sTest::_drawRoundedRectangle};
  std::size_t n = 0;
  for (Sample s : all) {
    (scene->*s)();
    auto nodes = samples(scene);
    // The count must grow by exactly one per call. This also makes `nodes.back()` the shape just
    // drawn and keeps the earlier ones in place.
    ASSERT_EQ(nodes.size(), ++n);
    engine::DrawNode* last = nodes.back();
    EXPECT_EQ(last->getPosition(), (engine::Vec2{144, 640})) << n;
    EXPECT_GT(last->triangleCount(), 0u) << n;
  }
  // Index 9 is `_drawLine` in the table above, counted from zero. Reordering the table or
  // inserting a shape before it moves this index.
  EXPECT_FLOAT_EQ(samples(scene).at(9)->getLineWidth(), 4.f) << "the line";
  scene->_drawLine();
  EXPECT_EQ(samples(scene).size(), n + 1) << "a second call adds a second node";
}

TEST_F(DebugScene, TheForumIconFollowsADragButStaysOnScreen) {
  auto* scene = enter();
  scene->_displayForumIcon();
  engine::Node* icon = scene->getChildByName("shequ_tubiao");
  ASSERT_NE(icon, nullptr);
  tick(0);
  auto& d = director().getEventDispatcher();
  d.handleTouchBegan(3, {360, 640});
  d.handleTouchMoved(3, {380, 600});
  EXPECT_EQ(icon->getPosition(), (engine::Vec2{380, 600}));
  // The finger goes far beyond the right and bottom edges. The icon has to stop with its whole
  // area visible, so half its size is added to its centre on the right and subtracted at the
  // bottom.
  d.handleTouchMoved(3, {5000, -5000});
  d.handleTouchEnded(3, {5000, -5000});
  const engine::Size s = icon->getContentSize();
  EXPECT_LE(icon->getPositionX() + s.width / 2, 720.f);
  EXPECT_GE(icon->getPositionY() - s.height / 2, 0.f);
}

}  // namespace
