// The leaderboard parts in a real swipe scene: the live rank label bound on
// entry and unbound on exit, and the level menu's leaderboard that takes the
// scene's input away until it quits.
#include <gtest/gtest.h>

#include "RanksWorld.h"
#include "app/configs/ConfRows.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/rules/jxUtils.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/kit/qvGestures.h"
#include "app/views/layers/uiRankDetail.h"
#include "app/views/plugins/pluginRankTip.h"
#include "app/views/plugins/rankSceneLinks.h"
#include "app/views/scenes/play/GameSceneLinks.h"
#include "app/views/scenes/play/sGame.h"
#include "engine/ui/RichText.h"

namespace {

using nlohmann::json;

// Runs the real sGame scene with the rank links installed and checks how the leaderboard parts
// attach to it. SetUp clears the scene links before installing them, so one set is in force when
// enter builds and runs a scene. Entering binds the rank label plug-in and leaving unbinds it,
// while the leaderboard opened from the level menu switches the scene's gestures off and back on.
class RankSceneLinksTest : public rankstest::RanksWorld {
 protected:
  void SetUp() override {
    RanksWorld::SetUp();
    GameSceneLinks::resetAll();
    rankSceneLinks::install();
  }
  // The scene leaves and is released before the links are reset, so its exit still runs with the
  // links in place that unbind the plug-in.
  void TearDown() override {
    leaveScene();
    scene.reset();
    GameSceneLinks::resetAll();
    RanksWorld::TearDown();
  }
  // The fixture keeps its own reference to the scene, so a test can still look at its components
  // after leaveScene.
  sGame& enter(int mode) {
    scene = QVView::create<sGame>(nullptr, std::string("sGame"), json{{"conf", jxUtils::guankaConf(mode)->data()}});
    runScene(scene->wrapScene());
    tick(0.f);
    return *scene;
  }
  std::shared_ptr<sGame> scene;
};

TEST_F(RankSceneLinksTest, TheGameScenesRankLabelShowsTheRankAfterAConfirmedReport) {
  logIn();
  GlobalSwitch::set("kShowRankInGame", true);
  auto& s = enter(2);
  auto* tip = s.component<pluginRankTip>();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->supported());
  ASSERT_NE(s.lblTip, nullptr);
  ASSERT_GE(countOf("getMyLeaderboardRank", "huafei_zongbang"), 1);
  answerMyRank("huafei_zongbang", 0, 0);
  EXPECT_EQ(s.lblTip->getString(), "");

  uifunc::dispatchEvent(kvq::EVT_REPORT_SCORE_SUCC, "huafei_zongbang");
  answerMyRank("huafei_zongbang", 12, 300);
  EXPECT_EQ(s.lblTip->getString(), "小主当前排名：12名");

  leaveScene();
  EXPECT_EQ(s.component<pluginRankTip>(), nullptr) << "unbound when the scene leaves";
}

TEST_F(RankSceneLinksTest, TheLevelMenusLeaderboardTakesTheInputUntilItQuits) {
  auto& s = enter(2);
  s.onRank();
  auto* detail = dynamic_cast<uiRankDetail*>(s.getChildByName("uiRankDetail"));
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->rankId(), "huafei_zongbang");
  EXPECT_FALSE(s.ges->isGestureEnabled());
  detail->onBack();
  // The gestures and the child list are read after one more step, once the quit has been carried
  // through.
  tick(0.f);
  EXPECT_TRUE(s.ges->isGestureEnabled());
  EXPECT_EQ(s.getChildByName("uiRankDetail"), nullptr);
}

}  // namespace
