/*
 * Drives the director tick by tick and checks the order of scene events, the hold a transition
 * puts on them, timers and the visible size. Scene changes are only requested by the calls and
 * take effect in a later tick, so each check follows one. Scenes made by watched() write to one
 * log, which is cleared between steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "support/EngineFixture.h"

using engine::Scene;

namespace {

class DirectorTest : public testsupport::EngineTest {
 protected:
  // Makes a scene that logs its events as "label:event". Cleanup is left out, so the expected
  // lists hold only enter, exit and transition events.
  engine::ScenePtr watched(const std::string& label) {
    auto s = Scene::create();
    s->setNodeEventHandler([this, label](std::string_view e) {
      if (e != engine::kNodeEventCleanup) log.push_back(label + ":" + std::string(e));
    });
    return s;
  }
  std::vector<std::string> log;
};

}  // namespace

TEST_F(DirectorTest, ReplacePushAndPopSendLifecycleInOrder) {
  director().runWithScene(watched("a"));
  EXPECT_EQ(director().getRunningScene(), nullptr);  // applied on the next tick
  tick(0.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:enterTransitionFinish"}));

  log.clear();
  // The scene below gets an exit but stays on the stack, so the pop further down can enter it
  // again.
  director().pushScene(watched("b"));
  tick(0.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a:exit", "b:enter", "b:enterTransitionFinish"}));
  EXPECT_EQ(director().getSceneCount(), 2u);

  log.clear();
  director().popScene();
  tick(0.f);
  EXPECT_EQ(log, (std::vector<std::string>{"b:exit", "a:enter", "a:enterTransitionFinish"}));

  log.clear();
  auto c = watched("c");
  Scene* cRaw = c.get();
  director().replaceScene(c);
  tick(0.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a:exit", "c:enter", "c:enterTransitionFinish"}));
  EXPECT_EQ(director().getRunningScene(), cRaw);
  // Replacing swaps the top scene, so the count does not grow.
  EXPECT_EQ(director().getSceneCount(), 1u);

  director().popScene();  // the last scene: the program ends
  tick(0.f);
  EXPECT_TRUE(director().isEnding());
  EXPECT_EQ(director().getRunningScene(), nullptr);
}

TEST_F(DirectorTest, TransitionDelaysFinishAndOldSceneExit) {
  director().runWithScene(watched("a"));
  tick(0.f);
  log.clear();
  director().replaceScene(watched("b"), "fade", 0.5f);
  // Half of the 0.5 s transition: the new scene has entered, while the old one's exit and the new
  // one's finish are still held back.
  tick(0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"b:enter"}));
  EXPECT_TRUE(director().isInTransition());
  // New touches wait for the end of the transition; custom events do not.
  int began = 0, custom = 0;
  auto touch = engine::EventListenerTouchOneByOne::create();
  touch->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++began > 0; };
  director().getEventDispatcher().addEventListenerWithFixedPriority(touch, 1);
  director().getEventDispatcher().addCustomEventListener("e", [&](engine::EventCustom&) { ++custom; });
  director().getEventDispatcher().handleTouchBegan(0, {1, 1});
  director().getEventDispatcher().handleTouchEnded(0, {1, 1});
  director().getEventDispatcher().dispatchCustomEvent("e");
  EXPECT_EQ(began, 0);
  EXPECT_EQ(custom, 1);
  tick(0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"b:enter", "a:exit", "b:enterTransitionFinish"}));
  // A new touch, since the one begun during the transition was dropped and not queued.
  director().getEventDispatcher().handleTouchBegan(1, {1, 1});
  EXPECT_EQ(began, 1);
}

TEST_F(DirectorTest, TimerSetOnEnterFiresExactlyOneSecondLater) {
  int fired = 0;
  double firedAt = -1;
  auto s = Scene::create();
  Scene* raw = s.get();
  s->setNodeEventHandler([&](std::string_view e) {
    if (e == engine::kNodeEventEnter)
      raw->scheduleOnce(
          [&](float) {
            ++fired;
            firedAt = director().getTotalTime();
          },
          1.0f);
  });
  director().runWithScene(s);
  // Nine ticks make 0.9 s and the tenth completes the second. The tick that enters the scene
  // therefore counts in full for a timer set in it. Total time still reads 0.9 when the timer
  // fires, as the tenth step is added afterwards.
  tick(0.1f, 9);
  EXPECT_EQ(fired, 0);
  tick(0.1f);
  EXPECT_EQ(fired, 1);
  EXPECT_NEAR(firedAt, 0.9, 1e-6);  // total time is counted at the end of the tick
}

TEST_F(DirectorTest, ResolutionPoliciesGiveTheVisibleRect) {
  // The design height of 1280 is kept and the width follows from the frame: 1080 * 1280 / 1920 =
  // 720. For the tablet below it is 1536 * 1280 / 2048 = 960.
  director().setFrameSize(1080, 1920, engine::ResolutionPolicy::FixedHeight);
  EXPECT_NEAR(director().getVisibleSize().width, 720, 1e-3);
  EXPECT_NEAR(director().getVisibleSize().height, 1280, 1e-3);
  director().setFrameSize(1536, 2048, engine::ResolutionPolicy::FixedHeight);  // a tablet: wider
  EXPECT_NEAR(director().getVisibleSize().width, 960, 1e-3);
  EXPECT_NEAR(director().getVisibleSize().height, 1280, 1e-3);
  // Here the width of 720 is kept and the height follows: 2436 * 720 / 1125 = 1559.04.
  director().setFrameSize(1125, 2436, engine::ResolutionPolicy::FixedWidth);  // a tall phone
  EXPECT_NEAR(director().getVisibleSize().width, 720, 1e-3);
  EXPECT_NEAR(director().getVisibleSize().height, 1559.04, 1e-2);
  // Window pixels (y down) to design points (y up).
  engine::Vec2 p = director().convertToGL({0, 0});
  EXPECT_NEAR(p.y, director().getVisibleSize().height, 1e-3);
  // A new scene takes the visible size in force when it is created.
  EXPECT_EQ(Scene::create()->getContentSize(), director().getVisibleSize());
}
