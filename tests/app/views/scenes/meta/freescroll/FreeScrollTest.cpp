// The free-scroll main scene: its map layout holds every node the main
// screen and the scene read; entered by name it scrolls both ways under the
// whole screen, keeps its place, shows the figures the unlock state allows
// and walks them leg by leg; a tapped figure talks and may pay; the two
// leaderboard buttons open the summary of their game type.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/configs/Lines.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/layouts/LayoutLoader.h"
#include "app/model/player/User.h"
#include "app/model/screens/mMainFigures.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/kit/qvParseNode.h"
#include "app/views/kit/qvui.h"
#include "app/views/scenes/meta/sMain.h"
#include "app/views/scenes/meta/sMainBuildings.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "support/MainScreenWorld.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

class FreeScroll : public testsupport::MainScreenWorld {
 protected:
  void SetUp() override {
    MainScreenWorld::SetUp();
    // The default levels and the one of mode 11, whose palace some figures wait for.
    json rows = requesttest::defaultTables()["client_config/guankaIOS.json"];
    json yuyinger = rows[1];
    yuyinger["id"] = 101004011;
    yuyinger["gamemode"] = 11;
    yuyinger["ename"] = "yuyinger";
    rows.push_back(yuyinger);
    setTable("client_config/guankaIOS.json", rows);
    recordEntries();
    startPlayer();
  }
  sMain* enter() {
    auto view = app_->enterSceneWithOptionsDirectly("sMain");
    tick(0);
    return dynamic_cast<sMain*>(view.get());
  }
  engine::Node* figure(sMain* main, const char* name) { return main->resultUi().get(name); }
};

TEST_F(FreeScroll, TheMapLayoutHoldsTheBuildingsTheMapButtonsAndEveryFigureOnce) {
  auto result = layouts::create("lShouye");
  ASSERT_TRUE(result);
  engine::Node* root = result->root.get();
  EXPECT_EQ(root->getName(), "Layer");
  EXPECT_FLOAT_EQ(root->getContentSize().width, 1600);
  EXPECT_FLOAT_EQ(root->getContentSize().height, 3850);
  qv::utils::NodeMap index;
  qv::utils::parseNode(root, index);
  for (const auto& b : sMainBuildings::characters()) {
    EXPECT_NE(index.get(b.frame), nullptr) << b.frame;
    EXPECT_NE(dynamic_cast<engine::ui::Button*>(index.get(b.button)), nullptr) << b.button;
  }
  for (const auto& s : sMainBuildings::specials())
    EXPECT_NE(dynamic_cast<engine::ui::Button*>(index.get(s.button)), nullptr) << s.button;
  for (const char* name : {"btnJieju", "btnShezhi", "btnChengjiu", "btnRankLg", "btnRankPr", "btnGuanyu"}) {
    EXPECT_NE(dynamic_cast<engine::ui::Button*>(index.get(name)), nullptr) << name;
    EXPECT_FALSE(index.isList(name)) << name;
  }
  for (const auto& f : mMainFigures::figures()) {
    EXPECT_NE(dynamic_cast<engine::Sprite*>(index.get(f.name)), nullptr) << f.name;
    EXPECT_FALSE(index.isList(f.name)) << f.name;
  }
}

TEST_F(FreeScroll, EnteredByNameItScrollsBothWaysUnderTheWholeScreenAndKeepsItsPlace) {
  auto* main = enter();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(GlobalSwitch::getMem("WhichMain"), "sMain");
  auto* sv = main->sv();
  ASSERT_NE(sv, nullptr);
  EXPECT_EQ(sv->getDirection(), engine::ui::ScrollView::Direction::BOTH);
  EXPECT_FLOAT_EQ(sv->getContentSize().width, 720);
  EXPECT_FLOAT_EQ(sv->getContentSize().height, 1280) << "under the top area too";
  EXPECT_FALSE(sv->isClippingEnabled());
  EXPECT_FLOAT_EQ(sv->getInnerContainerSize().width, 1600);
  ASSERT_NE(main->mainUi(), nullptr);
  EXPECT_EQ(main->mainUi()->getName(), "Layer");

  sv->setInnerContainerPosition({-500, -1000});
  app_->enterSceneWithOptionsDirectly("sMainEasy2");
  tick(0);
  EXPECT_EQ(GlobalSwitch::getMem(sMain::kScrollKey), (json{{"x", -500.f}, {"y", -1000.f}}));
  main = enter();
  EXPECT_FLOAT_EQ(main->sv()->getInnerContainerPosition().x, -500);
  EXPECT_FLOAT_EQ(main->sv()->getInnerContainerPosition().y, -1000);
  // A kept place past the map's end comes back clamped into it.
  app_->enterSceneWithOptionsDirectly("sMainEasy2");
  tick(0);
  GlobalSwitch::setMem(sMain::kScrollKey, json{{"x", -9000}, {"y", 50}});
  main = enter();
  EXPECT_FLOAT_EQ(main->sv()->getInnerContainerPosition().x, 720 - 1600);
  EXPECT_FLOAT_EQ(main->sv()->getInnerContainerPosition().y, 0);
}

TEST_F(FreeScroll, FiguresFollowTheUnlockStateAtEveryRebuild) {
  auto* main = enter();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(figure(main, "xiaojiangshi_5")->isVisible());
  EXPECT_GT(figure(main, "xiaojiangshi_5")->getNumberOfRunningActions(), 0u);
  for (const char* name : {"yuyinger", "yuhuayuan_yuyinger", "lenggong_yuyinger"}) {
    EXPECT_FALSE(figure(main, name)->isVisible()) << name;
    EXPECT_EQ(figure(main, name)->getNumberOfRunningActions(), 0u) << name;
  }
  // The hidden empress of the cold palace still answers a tap.
  EXPECT_NE(figure(main, "lenggong_huanghou")->getChildByName("btnFigure"), nullptr);
  EXPECT_EQ(figure(main, "davuduzi")->getChildByName("btnFigure"), nullptr);

  Request::unlockGamemode(11, true);
  uifunc::dispatchEvent(kvq::EVT_REFRESH_SMAIN);
  EXPECT_FALSE(figure(main, "xiaojiangshi_5")->isVisible());
  for (const char* name : {"yuyinger", "yuhuayuan_yuyinger", "lenggong_yuyinger"})
    EXPECT_TRUE(figure(main, name)->isVisible()) << name;
  EXPECT_FALSE(figure(main, "shenmo_yuyinger")->isVisible()) << "the god is still locked";
}

TEST_F(FreeScroll, AWalkerHopsItsLegAfterItsPauseAndTurnsBack) {
  engine::random::seed(7);
  auto* main = enter();
  // Up-down, down first: 150 down in 3.75 s after 0.5 or 1.5 s.
  engine::Node* zombie = figure(main, "xiaojiangshi_6");
  const float y0 = zombie->getPositionY();
  tick(1.f / 60, 120);  // 2 s: past either pause, on the leg down
  EXPECT_LT(zombie->getPositionY(), y0 - 1);
  // 5.6 s: with this seed the first pause is 1.5 s, so the leg has ended
  // (at 5.25 s) and the next pause is running.
  tick(1.f / 60, 216);
  EXPECT_NEAR(zombie->getPositionY(), y0 - 150, 5.01f) << "at the lower end, waiting or turning back";

  // Across, right first: mirrored while it walks right.
  auto* traveller = dynamic_cast<engine::Sprite*>(figure(main, "yunyouke"));
  ASSERT_NE(traveller, nullptr);
  EXPECT_TRUE(traveller->isFlippedX());
}

TEST_F(FreeScroll, ATappedFigureSaysItsLineAndAWonDrawPaysOneGold) {
  setNow(requesttest::localMillis(2026, 12, 16, 12));
  auto* main = enter();
  const long long before = CurUser->gold();
  int paid = 0;
  for (int i = 0; i < 8 && !main->lastGoldReward(); ++i) {
    main->onFigureTapped("yunyouke");
    if (main->lastGoldReward()) paid++;
  }
  ASSERT_TRUE(main->lastGoldReward()) << "one of eight draws won";
  EXPECT_EQ(CurUser->gold(), before + 1);
  EXPECT_EQ(paid, 1);
  // Within 8 s nothing more is paid, whatever the draws.
  for (int i = 0; i < 6; ++i) main->onFigureTapped("yuhuayuan_yuyinger");
  EXPECT_EQ(CurUser->gold(), before + 1);
  // The line of the figure shows as a toast.
  bool said = false;
  std::function<void(engine::Node*)> look = [&](engine::Node* n) {
    if (auto* l = dynamic_cast<engine::Label*>(n); l && l->getString() == *Lines::of("yunyouke")) said = true;
    for (const auto& c : n->getChildren()) look(c.get());
  };
  look(director().getRunningScene());
  EXPECT_TRUE(said);
}

TEST_F(FreeScroll, TheLeaderboardButtonsOpenTheColdPalaceAndPrincessSummaries) {
  auto* main = enter();
  main->onEnterRanksLg();
  main->onEnterRanksPr();
  ASSERT_EQ(entered.size(), 2u);
  EXPECT_EQ(entered[0].name, "sRankSummary");
  EXPECT_EQ(entered[0].options, (json{{"gameType", kvq::GAMETYPE_LENGGONG}}));
  EXPECT_EQ(entered[1].options, (json{{"gameType", kvq::GAMETYPE_PRINCESS}}));
}

}  // namespace
