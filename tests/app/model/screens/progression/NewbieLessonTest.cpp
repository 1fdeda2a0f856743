// The tutorial lesson over the real swipe model and the shared rule table of
// mode 14: the scripted board, the right-only steps, and the table's own
// functions back whatever way the lesson ends.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/configs/kvq.h"
#include "app/model/boards/RuleTableSwap.h"
#include "app/model/boards/mGame.h"
#include "app/model/boards/mGrid.h"
#include "app/model/game/GameConf.h"
#include "app/model/player/User.h"
#include "app/model/screens/newbieLesson.h"
#include "support/OpeningTiles.h"
#include "support/RequestTestSupport.h"

namespace {

using newbieLesson::Step;

class NewbieLessonTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    registerPlayer();
    table = GameConf::lookup(14);
    ASSERT_NE(table, nullptr);
  }
  std::shared_ptr<mGame> newGame() {
    auto g = mGame::create(CurUser->getGuankaByItemid(101004014), 4, 4, kvq::GAMETYPE_NORMAL);
    g->_setSavedGameData(nullptr);
    return g;
  }
  int keyAt(mGame& g, int x, int y) {
    auto t = g.getTileAt({x, y});
    return t ? t->key() : 0;
  }
  int tileCount(mGame& g) {
    int n = 0;
    for (int x = 1; x <= 4; ++x)
      for (int y = 1; y <= 4; ++y) n += g.getTileAt({x, y}) ? 1 : 0;
    return n;
  }
  // The table's own opening board: one tile somewhere.
  int ownOpeningTiles() { return testsupport::openingTiles(*table); }
  GameConf* table = nullptr;
};

TEST_F(NewbieLessonTest, StepsTableOrderInputAndBadNames) {
  struct Row {
    Step step;
    const char* funnel;
    bool hand, detector, swallow;
    bool right, left;
  };
  const Row rows[] = {
      {Step::State1, "OnXinxiuGuideStep1", true, true, true, true, false},
      {Step::State2, "OnXinxiuGuideStep2", true, true, true, true, false},
      {Step::State3, "OnXinxiuGuideStep3", false, false, false, true, true},
      {Step::StateFinal, "OnXinxiuGuideDone", false, false, false, true, true},
  };
  for (const auto& r : rows) {
    const auto& info = newbieLesson::info(r.step);
    EXPECT_STREQ(info.funnel, r.funnel);
    EXPECT_EQ(info.hand, r.hand) << info.name;
    EXPECT_EQ(info.ownDetector, r.detector) << info.name;
    EXPECT_EQ(info.swallow, r.swallow) << info.name;
    EXPECT_EQ(newbieLesson::acceptsSwipe(r.step, "r"), r.right) << info.name;
    for (const char* d : {"l", "u", "d", ""})
      EXPECT_EQ(newbieLesson::acceptsSwipe(r.step, d), r.left) << info.name << d;
    EXPECT_EQ(newbieLesson::stepFromName(info.name), r.step);
  }
  EXPECT_EQ(newbieLesson::next(Step::State1), Step::State2);
  EXPECT_EQ(newbieLesson::next(Step::State3), Step::StateFinal);
  EXPECT_EQ(newbieLesson::next(Step::StateFinal), std::nullopt);
  // A stored step no step has starts the lesson over.
  for (const char* bad : {"", "State9", "state1", "StateFinal "})
    EXPECT_EQ(newbieLesson::stepFromName(bad), Step::State1);
}

TEST_F(NewbieLessonTest, ScriptedBoardRunsTheTwoRightSwipes) {
  auto game = newGame();
  {
    RuleTableSwap swap(table);
    swap.replaceInitialState(newbieLesson::openingBoard(*table));
    game->begin();
    EXPECT_EQ(tileCount(*game), 2);
    EXPECT_EQ(keyAt(*game, 1, 3), 1);
    EXPECT_EQ(keyAt(*game, 1, 4), 1);
    // Step 1 -> 2: the opening board goes back, the lesson's new tile comes in
    // before the swipe reaches the model.
    swap.restoreInitialState();
    swap.replaceNewTile(newbieLesson::lessonNewTile(*table));
    game->move("r");
    EXPECT_EQ(keyAt(*game, 1, 4), 2);
    EXPECT_EQ(keyAt(*game, 1, 1), 2);
    EXPECT_EQ(tileCount(*game), 2);
    // Step 2 -> 3: the table's own new tile again.
    swap.restoreNewTile();
    game->move("r");
    EXPECT_EQ(keyAt(*game, 1, 4), 3);
    EXPECT_EQ(tileCount(*game), 2);
    EXPECT_FALSE(swap.initialStateReplaced() || swap.newTileReplaced());
  }
  EXPECT_EQ(ownOpeningTiles(), 1);
}

TEST_F(NewbieLessonTest, EveryWayOutPutsTheTablesOwnFunctionsBack) {
  // Left mid-step 1, mid-step 2, and replaced twice (a restart) before leaving:
  // a later game of the mode deals normally.
  enum Exit { MidStep1, MidStep2, RestartedThenLeft };
  for (Exit exit : {MidStep1, MidStep2, RestartedThenLeft}) {
    {
      RuleTableSwap swap(table);
      swap.replaceInitialState(newbieLesson::openingBoard(*table));
      if (exit != MidStep1) swap.replaceNewTile(newbieLesson::lessonNewTile(*table));
      if (exit == RestartedThenLeft) swap.replaceInitialState(newbieLesson::openingBoard(*table));
    }
    auto later = newGame();
    later->begin();
    EXPECT_EQ(tileCount(*later), 1) << exit;
    // The table's own new tile lands where it is asked, not at (1, 1).
    auto spawned = table->newTile(3, 2, NewTileArgs{});
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->position().x, 3) << exit;
    EXPECT_EQ(spawned->position().y, 2) << exit;
    EXPECT_EQ(ownOpeningTiles(), 1) << exit;
  }
}

}  // namespace
