// The gods' platform and the princess hall off screen: figures, the worship
// and its tip, the rollback count and the way back.
#include <gtest/gtest.h>

#include "HallsWorld.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/User.h"
#include "app/net/Request.h"
#include "app/utilities/TimeService.h"
#include "app/views/scenes/meta/sGodness.h"
#include "app/views/scenes/meta/sGongzhudian.h"
#include "engine/Director.h"

namespace {

class WorshipHallsTest : public hallstest::HallsWorld {
 protected:
  // now() counts milliseconds while the halls' stored dates are in seconds, so 1500 becomes 1.5.
  double nowSeconds() const { return static_cast<double>(now()) / 1000.0; }
  void unlockGods() {
    for (int mode : {0, 2, 7}) Request::unlockGodness(mode, true);
  }
};

TEST_F(WorshipHallsTest, WithoutFiguresTheButtonOnlyTellsWhy) {
  auto& hall = push<sGodness>();
  EXPECT_EQ(hall.figureCount(), 0);
  EXPECT_EQ(hall.worshipButton()->getChildByName("tip"), nullptr);
  EXPECT_TRUE(find("davuduzi_lock")->isVisible());
  EXPECT_FALSE(find("davuduzi")->isVisible());
  hall.onWorship();
  EXPECT_TRUE(shows("出神魔之后才可拜神"));
  // The world starts offline, so both refusals could apply; the lack of figures is the one that is
  // told.
  EXPECT_FALSE(shows("您必须联网才能拜神"));
}

TEST_F(WorshipHallsTest, ThreeGodsPayFifteenGoldAndTheTipTurnsToTwelveShichen) {
  unlockGods();
  online(true);
  auto& hall = push<sGodness>();
  ASSERT_EQ(hall.figureCount(), 3);
  EXPECT_TRUE(find("huafei")->isVisible());
  EXPECT_FALSE(find("huafei_lock")->isVisible());
  EXPECT_TRUE(shows("点神台拜神"));
  // Kept from before the first worship, so the check after the second one proves that nothing more
  // was paid.
  const long long gold = CurUser->gold();
  hall.onWorship();
  EXPECT_EQ(CurUser->gold(), gold + 15);
  EXPECT_TRUE(shows("获得15元宝，一天后可再来拜神"));
  EXPECT_DOUBLE_EQ(CurUser->getKV("baishen_last_date").get<double>(), nowSeconds());
  EXPECT_TRUE(shows("距离吉时"));
  // A shichen is 7200 seconds, so right after the worship the day still to wait is 86400 / 7200 =
  // 12 of them.
  EXPECT_TRUE(shows("拾贰个时辰"));
  hall.onWorship();
  EXPECT_TRUE(shows("吉时未到"));
  EXPECT_EQ(CurUser->gold(), gold + 15);
  EXPECT_TRUE(CurUser->getKV("xiaogongzhu_last_date").is_null()) << "the other hall keeps its own day";
}

TEST_F(WorshipHallsTest, OfflineTheNoticeShowsAndNoGoldIsGiven) {
  unlockGods();
  auto& hall = push<sGodness>();
  const long long gold = CurUser->gold();
  hall.onWorship();
  EXPECT_NE(find("uiNoInternetTip"), nullptr);
  EXPECT_EQ(CurUser->gold(), gold);
  // A refused worship must leave no date behind, or the player would have to wait a day for
  // nothing.
  EXPECT_TRUE(CurUser->getKV("baishen_last_date").is_null());
}

TEST_F(WorshipHallsTest, ACheckpointAheadCountsOnceAVisitAndTwoRefuseForGood) {
  unlockGods();
  online(true);
  // A checkpoint 100 seconds ahead of the clock looks like a clock that was set back.
  GlobalSwitch::set("baishen_last_checkpoint", nowSeconds() + 100);
  {
    auto& hall = push<sGodness>();
    EXPECT_EQ(hall.violations(), 1);
    EXPECT_EQ(hall.worshipButton()->getChildByName("tip"), nullptr);
    tick(1.05f);
    EXPECT_TRUE(shows("修改过时间了吧~"));
    // This is 2.55 seconds after the first tick began: the two remarks come one after the other,
    // not together.
    tick(1.5f);
    EXPECT_TRUE(shows("如果心意不诚，神将不会接受你的朝拜哦~"));
    const long long gold = CurUser->gold();
    hall.onWorship();
    EXPECT_EQ(CurUser->gold(), gold + 15) << "one rollback still lets the player worship";
    director().popScene();
    tick(0.f);
  }
  // One visit adds one violation, so the checkpoint is put ahead again for the second visit to
  // raise the count from 1 to 2.
  GlobalSwitch::set("baishen_last_checkpoint", nowSeconds() + 100);
  auto& hall = push<sGodness>();
  EXPECT_EQ(hall.violations(), 2);
  EXPECT_TRUE(shows("心不诚则不灵"));
  tick(0.2f);  // the button has left the scrolling hall
  EXPECT_EQ(hall.worshipButton()->getParent(), &hall);
  ASSERT_NE(hall.worshipButton()->getChildByName("tip"), nullptr) << "the tip moves with the button";
  const long long gold = CurUser->gold();
  hall.onWorship();
  EXPECT_TRUE(shows("心意不诚，神不会接受你的朝拜哦~"));
  EXPECT_EQ(CurUser->gold(), gold);
  // The count is kept for each hall by its own key, so the princess hall is still at 0.
  EXPECT_EQ(GlobalSwitch::get<int>("xiaogongzhu_violation_count", 0), 0);
}

TEST_F(WorshipHallsTest, AServerTimeBehindTheDeviceClockIsNoRollback) {
  // This first visit leaves a checkpoint behind. The server time set below is 86400000 ms, one
  // day, earlier; measured against it, the checkpoint would seem to lie ahead and count as a
  // rollback.
  push<sGodness>();
  director().popScene();
  tick(0.f);
  // A later run logs in and takes a server time a day behind the device's
  // clock: the checkpoint is compared with the device's clock only.
  TimeService::setServerTS(static_cast<double>(now()) - 86400000.0);
  auto& hall = push<sGodness>();
  EXPECT_EQ(hall.violations(), 0);
}

TEST_F(WorshipHallsTest, AStoredLastWorshipThatIsUnreadableOrFarAheadHasADefinedTip) {
  unlockGods();
  // A string where a number of seconds belongs.
  Request::setKV("baishen_last_date", "yesterday");
  {
    auto& hall = push<sGodness>();
    EXPECT_TRUE(shows("点神台拜神")) << "unreadable: taken as never";
    (void)hall;
    director().popScene();
    tick(0.f);
  }
  // The date lies 200000 shichen ahead and the day's wait adds 12, which gives the 200012 expected
  // below.
  Request::setKV("baishen_last_date", nowSeconds() + 7200.0 * 200000);
  push<sGodness>();
  EXPECT_TRUE(shows("200012个时辰")) << "beyond the numerals: the plain number";
}

TEST_F(WorshipHallsTest, ThePrincessHallShowsThePrincessOfAnUnlockedPrincessGod) {
  // Mode 12's god brings out only davuduzi; anlingrong keeps her locked figure.
  Request::unlockGodness(12, true);
  auto& hall = push<sGongzhudian>();
  EXPECT_EQ(hall.figureCount(), 1);
  EXPECT_TRUE(find("davuduzi")->isVisible());
  EXPECT_TRUE(find("anlingrong_lock")->isVisible());
  EXPECT_NE(find("btnHelp"), nullptr);
  EXPECT_TRUE(shows("点神台拜公主"));
  // The default is false, so this passes only if the visit itself wrote the mark.
  EXPECT_TRUE(GlobalSwitch::get<bool>("kFirstTimeGameHelpxiaogongju", false));
  tick(0.2f);
  // The same 0.2 seconds after which the gods' button had moved to the hall itself.
  EXPECT_NE(hall.worshipButton()->getParent(), &hall) << "the princess hall's button stays in the hall";
}

TEST_F(WorshipHallsTest, BackPopsTheHall) {
  auto& hall = push<sGongzhudian>();
  // The plain scene and the hall over it; the tick after onBack lets the pop take effect.
  ASSERT_EQ(director().getSceneCount(), 2u);
  hall.onBack();
  tick(0.f);
  EXPECT_EQ(director().getSceneCount(), 1u);
}

}  // namespace
