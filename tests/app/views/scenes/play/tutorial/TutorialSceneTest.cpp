// The tutorial scene off screen with its lesson: the scripted board every
// visit, the right-only steps, the first free touch, the cycling tips, the
// restart from the game-over panel, the unlock of mode 0 with its
// celebration, and the rule table's own functions back whatever way the
// lesson ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/QVView.h"
#include "app/components/behavior/Event.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/boards/mGame.h"
#include "app/model/boards/mGrid.h"
#include "app/model/game/GameConf.h"
#include "app/model/player/User.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/screens/newbieLesson.h"
#include "app/net/Request.h"
#include "app/views/kit/uiGrid.h"
#include "app/views/layers/uiDialogConfirm.h"
#include "app/views/layers/uiGameOverNewbie.h"
#include "app/views/plugins/guideSceneLinks.h"
#include "app/views/plugins/pluginGameNewbieControl.h"
#include "app/views/plugins/unlockSceneLinks.h"
#include "app/views/scenes/play/GameSceneLinks.h"
#include "app/views/scenes/play/sGameNewbie.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "support/OpeningTiles.h"
#include "support/RequestTestSupport.h"

namespace {

using newbieLesson::Step;
using nlohmann::json;

// Runs one tutorial scene at a time on mode 14's rule table. The table comes from a lookup and
// outlives each scene, so a function the lesson leaves replaced in it would still be there for the
// next scene; several tests query the table after the scene has gone for that reason.
class TutorialSceneTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    registerPlayer();
    GameSceneLinks::resetAll();
    unlockSceneLinks::install();
    guideSceneLinks::install();
    table = GameConf::lookup(14);
  }
  // The scene goes first, while the links and the request world it was built on still stand; the
  // links are then put back to their installed state for the next test.
  void TearDown() override {
    leave();
    GameSceneLinks::resetAll();
    unlockSceneLinks::install();
    guideSceneLinks::install();
    RequestWorld::TearDown();
  }
  // Drops any scene still up before building the new one, so a test may call this repeatedly. The
  // zero-length tick lets the started scene run a pass before the test looks at it.
  sGameNewbie& enter() {
    leave();
    scene = QVView::create<sGameNewbie>(nullptr, std::string("sGameNewbie"),
                                        json{{"conf", jxUtils::guankaConf(14)->data()}});
    runScene(scene->wrapScene());
    tick(0.f);
    return *scene;
  }
  // Does nothing without a scene, so enter and TearDown can both call it. The scene is taken off
  // the director before the last reference held here is released.
  void leave() {
    if (!scene) return;
    leaveScene();
    scene.reset();
  }
  // Looked up afresh on each call; needs a scene from enter.
  pluginGameNewbieControl* lesson() { return scene->component<pluginGameNewbieControl>(); }
  // Sends a whole touch through the dispatcher in one go, then ticks once. Equal end points make
  // it a tap. The y axis points up, so a swipe down goes from a high y to a low one.
  void swipe(engine::Vec2 from, engine::Vec2 to) {
    auto& d = director().getEventDispatcher();
    d.handleTouchBegan(3, from);
    d.handleTouchMoved(3, to);
    d.handleTouchEnded(3, to);
    tick(0.f);
  }
  void swipeRight() { swipe({150, 500}, {550, 500}); }
  void settle() { tick(1.f / 60, 60); }
  // Here x is the row from the top and y the column from the left, both from 1: a right swipe
  // along the first row ends at (1, 4). An empty cell reads as 0.
  int keyAt(int x, int y) {
    auto t = scene->game->getTileAt({x, y});
    return t ? t->key() : 0;
  }
  int tiles() {
    int n = 0;
    for (int x = 1; x <= 4; ++x)
      for (int y = 1; y <= 4; ++y) n += scene->game->getTileAt({x, y}) ? 1 : 0;
    return n;
  }
  std::string tipText() {
    auto* l = dynamic_cast<engine::Label*>(find(pluginGameNewbieControl::kTipName));
    return l ? l->getString() : "<none>";
  }
  // The lesson's two right swipes and the first free touch.
  void playLesson() {
    swipeRight();
    settle();
    swipeRight();
    settle();
    // A tap rather than a swipe, so the lesson ends while the tile 3 stays at (1, 4). The unlock
    // test builds on that tile.
    auto& d = director().getEventDispatcher();
    d.handleTouchBegan(4, {360, 100});
    d.handleTouchEnded(4, {360, 100});
    tick(0.f);
    tick(1.f / 60);
  }

  std::shared_ptr<sGameNewbie> scene;
  GameConf* table = nullptr;
};

TEST_F(TutorialSceneTest, TheScreenShowsTheBoardTheCollectionStripAndNoScoreOrItems) {
  auto& s = enter();
  for (const char* name : {"uigrid", "ges", "hudStrip"}) EXPECT_NE(find(name), nullptr) << name;
  for (const char* name : {"spScorePanel", "hudBottom", "btnSettings", "itemBar"})
    EXPECT_EQ(find(name), nullptr) << name;
  // The board sits at 0.4 of the 1280 design height, which is 512.
  EXPECT_FLOAT_EQ(s.uigrid->getPosition().y, 1280 * 0.4f);
  EXPECT_FLOAT_EQ(static_cast<float>(s.scale), 1.f);
  EXPECT_EQ(s.uigrid->findAllByName("cellbg").size(), 16u);
}

TEST_F(TutorialSceneTest, EveryVisitStartsTheScriptedBoardEvenOverASavedGame) {
  GlobalSwitch::set(newbieLesson::kTriggeredKey, "not a flag");  // a value no step wrote
  auto* conf = GameConf::lookup(14);
  // The saved board also has two tiles, so the count alone could not tell it from the scripted
  // one. The keys at (1, 3) and (1, 4) do, as the save leaves both cells empty.
  json layout = json::array(
      {{{"x", 3}, {"y", 1}, {"value", conf->tileType(3)}}, {{"x", 4}, {"y", 2}, {"value", conf->tileType(2)}}});
  Request::saveGameDataNM(101004014, {{"bestscore", 12}, {"curscore", 12}, {"layout", layout}});
  enter();
  ASSERT_NE(lesson(), nullptr);
  EXPECT_EQ(lesson()->step(), Step::State1);
  EXPECT_EQ(tiles(), 2);
  EXPECT_EQ(keyAt(1, 3), 1);
  EXPECT_EQ(keyAt(1, 4), 1);
  // Entering has overwritten the odd value stored above with a plain false.
  EXPECT_EQ(GlobalSwitch::get(newbieLesson::kTriggeredKey), false);
  EXPECT_EQ(tipText(), newbieLesson::info(Step::State1).tip);
  EXPECT_NE(find(pluginGameNewbieControl::kHandName), nullptr);
}

TEST_F(TutorialSceneTest, StepsOneAndTwoLetOnlyARightSwipeThrough) {
  enter();
  // A tap, a short swipe, and swipes up, down and left change nothing.
  swipe({360, 500}, {360, 500});
  // Ten points to the right is the correct direction but too short to count as a swipe.
  swipe({360, 500}, {370, 500});
  swipe({550, 500}, {150, 500});
  swipe({360, 300}, {360, 800});
  swipe({360, 800}, {360, 300});
  settle();
  EXPECT_EQ(lesson()->step(), Step::State1);
  EXPECT_EQ(keyAt(1, 3), 1);
  EXPECT_EQ(tiles(), 2);
  swipeRight();
  settle();
  EXPECT_EQ(lesson()->step(), Step::State2);
  // The two 1s have merged into a 2 at the right edge, and the lesson's new tile is a 2 at (1, 1),
  // ready to be the partner for the second swipe.
  EXPECT_EQ(keyAt(1, 4), 2);
  EXPECT_EQ(keyAt(1, 1), 2);
  EXPECT_EQ(tipText(), newbieLesson::info(Step::State2).tip);
  // A left swipe that got through would merge both 2s into a 3 at (1, 1), so the 2 still there
  // proves it was held back.
  swipe({550, 500}, {150, 500});
  settle();
  EXPECT_EQ(keyAt(1, 1), 2);
  swipeRight();
  settle();
  EXPECT_EQ(lesson()->step(), Step::State3);
  EXPECT_EQ(keyAt(1, 4), 3);
  EXPECT_EQ(tiles(), 2);
  EXPECT_EQ(find(pluginGameNewbieControl::kHandName), nullptr);
  EXPECT_EQ(find(pluginGameNewbieControl::kDetectorName), nullptr);
  // From step 3 on the table works with its own functions again, even though the lesson has not
  // ended yet.
  EXPECT_FALSE(lesson()->swap().initialStateReplaced() || lesson()->swap().newTileReplaced());
}

TEST_F(TutorialSceneTest, TheFirstFreeSwipeEndsTheLessonAndMovesTheBoardThenTheTipsCycle) {
  enter();
  swipeRight();
  settle();
  swipeRight();
  settle();
  // A swipe down: the lesson ends and the board moves.
  swipe({360, 800}, {360, 300});
  tick(1.f / 60);
  settle();
  EXPECT_EQ(lesson()->step(), Step::StateFinal);
  EXPECT_FALSE(lesson()->running());
  EXPECT_NE(keyAt(1, 4), 3) << "the tile 3 slid down";
  // The 3 stops in row 4, or in row 3 when another tile already lies below it in that column.
  EXPECT_TRUE(keyAt(4, 4) == 3 || keyAt(3, 4) == 3);
  EXPECT_EQ(tipText(), newbieLesson::info(Step::StateFinal).tip);
  // The 12 s cycle: the final tip stays 3 s, then the two tips alternate.
  tick(0.1f, 24);  // 3.4 s in all
  tick(0.1f, 20);
  EXPECT_EQ(tipText(), newbieLesson::kCycleTip1);
  tick(0.1f, 60);
  EXPECT_EQ(tipText(), newbieLesson::kCycleTip2);
  // Twelve more seconds is one full cycle, from about 11.4 s to 23.4 s, so the same tip must be
  // showing.
  tick(0.1f, 120);
  EXPECT_EQ(tipText(), newbieLesson::kCycleTip2);
}

TEST_F(TutorialSceneTest, ReplayFromTheGameOverPanelAsksThenRunsTheWholeLessonAgain) {
  auto& s = enter();
  playLesson();
  ASSERT_EQ(lesson()->step(), Step::StateFinal);
  // Called directly to open the panel without playing the board until it is stuck.
  s.onGameOver(nullptr);
  tick(0.f);
  ASSERT_NE(find("uiGameOverNewbie"), nullptr);
  auto* panel = dynamic_cast<uiGameOverNewbie*>(find("uiGameOverNewbie"));
  ASSERT_NE(panel, nullptr);
  panel->onReplayTapped();
  tick(0.f);
  auto* confirm = dynamic_cast<uiDialogConfirm*>(find("uiDialogConfirm"));
  ASSERT_NE(confirm, nullptr);
  confirm->onQuit();  // "取消": the panel stays, nothing restarts
  tick(0.f);
  EXPECT_NE(find("uiGameOverNewbie"), nullptr);
  EXPECT_EQ(lesson()->step(), Step::StateFinal);
  panel->onReplayTapped();
  tick(0.f);
  // The dialog is looked up again because the earlier pointer belongs to the one that was
  // cancelled.
  confirm = dynamic_cast<uiDialogConfirm*>(find("uiDialogConfirm"));
  ASSERT_NE(confirm, nullptr);
  confirm->onConfirm();
  tick(0.f);
  EXPECT_EQ(find("uiGameOverNewbie"), nullptr);
  EXPECT_EQ(lesson()->step(), Step::State1);
  EXPECT_EQ(tiles(), 2);
  EXPECT_EQ(keyAt(1, 3), 1);
  EXPECT_EQ(keyAt(1, 4), 1);
  // The cycling tips stopped with the restart.
  tick(0.1f, 80);
  EXPECT_EQ(tipText(), newbieLesson::info(Step::State1).tip);
}

TEST_F(TutorialSceneTest, LeavingOrRestartingMidStepPutsTheTablesOwnFunctionsBack) {
  // Asks the table itself for a tile at (3, 2). A replaced function that puts the tile at the
  // lesson's own spot fails this.
  auto spawnsWhereAsked = [this] {
    auto t = table->newTile(3, 2, NewTileArgs{});
    return t && t->position().x == 3 && t->position().y == 2;
  };
  // The table's own opening is expected to give 1, while the lesson's scripted board starts with
  // two tiles.
  auto ownOpening = [this] { return testsupport::openingTiles(*table); };
  // Left in step 1.
  enter();
  leave();
  EXPECT_EQ(ownOpening(), 1);
  // Left in step 2.
  enter();
  swipeRight();
  settle();
  ASSERT_EQ(lesson()->step(), Step::State2);
  leave();
  EXPECT_TRUE(spawnsWhereAsked());
  EXPECT_EQ(ownOpening(), 1);
  // Restarted in step 2, then the lesson's step 1 swipe: the new tile is the
  // lesson's again only while step 2 runs.
  auto& s = enter();
  swipeRight();
  settle();
  // Restarts inside the same scene, so the step 2 replacement has to be undone by the restart and
  // not by the scene's end.
  s.onReplay();
  EXPECT_EQ(lesson()->step(), Step::State1);
  EXPECT_FALSE(lesson()->swap().newTileReplaced());
  EXPECT_TRUE(spawnsWhereAsked());
  // The plug-in unbound while the scene stays.
  s.removeComponent(pluginGameNewbieControl::kName);
  EXPECT_EQ(ownOpening(), 1);
  EXPECT_EQ(find(pluginGameNewbieControl::kTouchLayerName), nullptr);
}

TEST_F(TutorialSceneTest, MergingTheTopTileUnlocksModeZeroAndQueuesOneCelebration) {
  auto& s = enter();
  playLesson();
  settle();
  // Leave only the tile 3 at (1, 4), and a tile 3 at (1, 1).
  for (int x = 1; x <= 4; ++x)
    for (int y = 1; y <= 4; ++y)
      if (!(x == 1 && y == 4)) s.game->grid->removeTile(CellPoint{x, y});
  // With the rest of the row empty, the right swipe brings this 3 against the one at (1, 4), and 3
  // + 3 makes the 4.
  s.game->grid->insertTile(table->makeTile(1, 1, 3));
  // Checked before the swipe, so the unlock seen afterwards can only come from the merge.
  EXPECT_FALSE(CurUser->isGuankaUnlocked(101004000));
  swipeRight();
  settle();
  EXPECT_EQ(keyAt(1, 4), 4);
  EXPECT_TRUE(CurUser->isGuankaUnlocked(101004000));
  settle();
  ASSERT_NE(find("uiUnlockMode"), nullptr);
  EXPECT_NE(find("btnGoToNewMode"), nullptr);
  EXPECT_EQ(find("btnStay"), nullptr) << "mode 0: the single wide button";
}

}  // namespace
