// A game's steps keep the disk's pace without a frame waiting for it: while
// the disk holds the sync thread's writes, a swipe or tap that would start a
// step is dropped (the scene's gate stays open for the next one); once the
// disk has taken the save, steps are ready again. A replay or a run of
// fixed-length frames waits for the disk instead, and an ungated world (tests
// that drive scenes) never waits.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/db/PUser.h"
#include "app/db/dbManager.h"
#include "app/libs/persistent/Connection.h"
#include "app/model/rules/tapSceneRules.h"
#include "app/model/services/SavePace.h"
#include "app/views/scenes/play/SwipeDirection.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "support/HeldDisk.h"
#include "support/TempDir.h"

namespace {

struct Animator {
  int steps = 0;
  void beginStep() { ++steps; }
  void endStep() {}
};
struct Model {
  std::string moved;
  void move(const std::string& direction, std::optional<double>) { moved += direction; }
};

class SavePaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    helddisk::install();
    engine::FileUtils::getInstance()->setWritablePath(dir_.path());
    ASSERT_TRUE(dbManager::init());
    PUser::connection()->waitDurable();  // the new tables are on the disk
    savePace::setGated(true);
  }
  void TearDown() override {
    helddisk::hold(false);
    savePace::setGated(false);
    engine::random::fixStartSeed(std::nullopt);
    persistent::closeAllConnections();
  }
  // A save the disk has not taken yet.
  static void saveHeld() {
    PUser::connection()->waitDurable();
    helddisk::hold(true);
    PUser user;
    ASSERT_TRUE(user.save());
  }
  testsupport::TempDir dir_;
};

TEST_F(SavePaceTest, AStepWaitsForTheDiskByDroppingItsSwipeOrTapNeverInAFrame) {
  Animator animator;
  Model model;
  bool pause = false;
  SwipeDirection{"l", std::nullopt}.play(pause, &animator, &model);
  EXPECT_EQ(model.moved, "l");
  pause = false;

  saveHeld();
  EXPECT_FALSE(savePace::readyForStep());
  SwipeDirection{"u", std::nullopt}.play(pause, &animator, &model);
  EXPECT_EQ(model.moved, "l") << "dropped, as a swipe during a step's animation";
  EXPECT_FALSE(pause) << "the next swipe is taken once the disk has the save";
  EXPECT_FALSE(tapSceneRules::tapAccepted(true, false));

  helddisk::hold(false);
  PUser::connection()->waitDurable();
  EXPECT_TRUE(savePace::readyForStep());
  SwipeDirection{"r", std::nullopt}.play(pause, &animator, &model);
  EXPECT_EQ(model.moved, "lr");
  EXPECT_TRUE(tapSceneRules::tapAccepted(true, false));
}

TEST_F(SavePaceTest, AReplayOrFixedFramesWaitForTheDiskAndAnUngatedWorldNeverDoes) {
  saveHeld();
  savePace::setGated(false);
  EXPECT_TRUE(savePace::readyForStep());
  EXPECT_FALSE(PUser::connection()->syncCaughtUp());

  savePace::setGated(true);
  helddisk::hold(false);
  // A replay, and a run of fixed-length frames.
  for (const bool seeded : {true, false}) {
    SCOPED_TRACE(seeded ? "fixed seed" : "fixed frames");
    saveHeld();
    engine::random::fixStartSeed(seeded ? std::optional<std::uint32_t>(7) : std::nullopt);
    engine::clock::setFramesFixed(!seeded);
    std::thread goOn([] { helddisk::hold(false); });
    EXPECT_TRUE(savePace::readyForStep());
    EXPECT_TRUE(PUser::connection()->syncCaughtUp()) << "it waited for the disk";
    goOn.join();
  }
  engine::clock::setFramesFixed(false);
}

}  // namespace
