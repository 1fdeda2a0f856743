// The main screen off screen: both styles built over the palace maps for a
// player, the locked plates and the newcomer's pulse, the rebuild, the kept
// map position, the guide scroll, the missing-map road and the buildings
// that open a chooser or leave the map.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/AppBase.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/player/User.h"
#include "app/model/player/mPlayerSettings.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiSelectLG.h"
#include "app/views/scenes/meta/sHuanzhuang.h"
#include "app/views/scenes/meta/sMainBase.h"
#include "app/views/scenes/meta/sMainPanels.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "support/MainScreenWorld.h"
#include "support/RequestTestSupport.h"

namespace {

// The map's own behaviour, without the guides over it.
class MainScene : public testsupport::MainScreenWorld {
 protected:
  void SetUp() override {
    MainScreenWorld::SetUp();
    startPlayer();
  }
  // Returns a raw pointer while the shared one ends here: the running scene keeps the view alive,
  // so the pointer is good only until another scene is entered. It is null if the view is no
  // sMainBase.
  sMainBase* enter(const std::string& style) {
    auto view = app_->enterSceneWithOptionsDirectly(style);
    tick(0);
    return dynamic_cast<sMainBase*>(view.get());
  }
  // Relies on the request being answered before the call returns; a refused unlock fails here and
  // not in some later check of the map.
  void unlock(int mode) {
    bool ok = false;
    Request::unlockGamemode(mode, true, [&](const Request::Response&) { ok = true; }, {});
    ASSERT_TRUE(ok);
  }
  // The tick comes first so that nodes just added or moved are in place before the touch. Start
  // and end share one point, which makes it a tap and not a scroll.
  void tap(engine::Vec2 at) {
    tick(0);
    auto& d = director().getEventDispatcher();
    d.handleTouchBegan(7, at);
    d.handleTouchEnded(7, at);
  }
  std::size_t plates(sMainBase* main) { return main->mainUi()->findAllByName("weijiesuo_all").size(); }
};

TEST_F(MainScene, AFreshPlayerSeesTheLightMapWithLockedPlatesAndTheNewcomersPulse) {
  mPlayerSettings::setMainScene("sMainEasy2");
  auto* main = enter("sMainEasy2");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(director().getRunningScene()->getName(), "sMainEasy2");
  EXPECT_EQ(GlobalSwitch::getMem("WhichMain"), "sMainEasy2");

  // The map fills the screen below the 350-high top area, at its top end.
  auto* sv = main->sv();
  ASSERT_NE(sv, nullptr);
  EXPECT_FLOAT_EQ(sv->getContentSize().width, 720);
  EXPECT_FLOAT_EQ(sv->getContentSize().height, 1280 - 350);
  // The view is 930 high and the map 3850, so the inner position runs from -2920 at the top end to
  // 0 at the bottom end.
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, 930 - 3850);
  EXPECT_FLOAT_EQ(main->uitop()->getContentSize().height, 350);
  EXPECT_NE(main->bg()->getChildByName("tou"), nullptr);
  EXPECT_NE(main->bg()->getChildByName("wei"), nullptr);

  // Eleven plates stand where the frames stood; only the newcomer is open.
  EXPECT_EQ(plates(main), 11u);
  EXPECT_NE(main->mainUi()->getChildByName("borderXinxiu"), nullptr);
  // Mode 14 is the newcomer; every other character's frame must have been replaced by its plate.
  for (const auto& b : sMainBuildings::characters())
    EXPECT_EQ(main->mainUi()->getChildByName(b.frame) != nullptr, b.mode == 14) << b.frame;
  // The names point only at nodes still on the map (a locked frame went
  // with its figures and buttons).
  std::set<const engine::Node*> live;
  std::function<void(const engine::Node*)> walk = [&](const engine::Node* n) {
    live.insert(n);
    for (const auto& c : n->getChildren()) walk(c.get());
  };
  walk(main->mainUi());
  for (const auto& [name, nodes] : main->resultUi().byName)
    for (const engine::Node* n : nodes) EXPECT_TRUE(live.count(n)) << name;
  EXPECT_EQ(main->resultUi().get("borderDavuduzi"), nullptr);
  engine::Node* firstPlate = main->mainUi()->findAllByName("weijiesuo_all").front();
  EXPECT_NEAR(firstPlate->getPositionX(), 217.49, 1e-3);
  EXPECT_NEAR(firstPlate->getPositionY(), 3193.78, 1e-3);
  EXPECT_FLOAT_EQ(firstPlate->getContentSize().width, 268);

  // The pulse: by 1.05 and back twice in 2 s, then a second of rest.
  engine::Node* xinxiu = main->resultUi().get("btnXinxiu");
  ASSERT_NE(xinxiu, nullptr);
  // One sample each half second: up at 0.5 and 1.5, back at 1 and 2, resting at 2.5 and 3, and up
  // again at 3.5 as the three-second round repeats.
  const float expected[] = {1.05f, 1.f, 1.05f, 1.f, 1.f, 1.f, 1.05f};
  for (float scale : expected) {
    tick(0.5f);
    EXPECT_NEAR(xinxiu->getScale(), scale, 1e-4);
  }
}

TEST_F(MainScene, ASecondOpenLevelShowsItsBuildingAndStopsThePulseAtTheNextRebuild) {
  auto* main = enter("sMainEasy2");
  EXPECT_GT(main->resultUi().get("btnXinxiu")->getNumberOfRunningActions(), 0u);
  unlock(0);
  // The event rebuilds the map, so nodes are looked up afresh after it instead of being kept from
  // before.
  uifunc::dispatchEvent(kvq::EVT_REFRESH_SMAIN);
  // One plate fewer than a fresh player's eleven.
  EXPECT_EQ(plates(main), 10u);
  engine::Node* frame = main->mainUi()->getChildByName("borderDavuduzi");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(main->resultUi().get("btnXinxiu")->getNumberOfRunningActions(), 0u);
  // A frame-sized button lies under the frame's children.
  bool under = false;
  // Order -1 puts the button behind children of order 0 and above, so figures and buildings keep
  // their own taps and it gets what falls between them.
  for (const auto& c : frame->getChildren())
    if (c->getLocalZOrder() == -1 && c->getContentSize().width == frame->getContentSize().width) under = true;
  EXPECT_TRUE(under);
}

TEST_F(MainScene, TheKeptPositionComesBackClampedAndEachStyleKeepsItsOwn) {
  // -1500 lies within the range of -2920 to 0 and comes back unchanged; 80000 lies beyond it and
  // ends at 0.
  GlobalSwitch::setMem("sMainEasy2_sv_pos", nlohmann::json{{"x", 0}, {"y", -1500}});
  GlobalSwitch::setMem("sMainEasy_sv_pos", nlohmann::json{{"x", 0}, {"y", 80000}});
  auto* light = enter("sMainEasy2");
  EXPECT_FLOAT_EQ(light->sv()->getInnerContainerPosition().y, -1500);
  light->sv()->setInnerContainerPosition({0, -2000});
  // The light pointer must not be used from here on, as its scene has been left.
  auto* rich = enter("sMainEasy");  // the light scene exits and keeps its place
  EXPECT_EQ(GlobalSwitch::getMem("sMainEasy2_sv_pos")["y"], -2000);
  EXPECT_FLOAT_EQ(rich->sv()->getInnerContainerPosition().y, 0) << "clamped to the bottom end";
  EXPECT_EQ(GlobalSwitch::getMem("WhichMain"), "sMainEasy");
  EXPECT_STREQ(rich->style().scrollKey, "sMainEasy_sv_pos");
  EXPECT_EQ(rich->mainUi()->getChildByName("borderXinxiu")->getContentSize().width, 278) << "the rich map";
}

TEST_F(MainScene, TappingALockedPlateKeepsThePositionUnderTheRunningStylesKey) {
  // Both styles are run because the key is built from the running one; a fixed key would pass for
  // one style only.
  for (const char* style : {"sMainEasy2", "sMainEasy"}) {
    auto* main = enter(style);
    main->sv()->setInnerContainerPosition({0, -1234});
    engine::Node* plate = nullptr;
    for (auto* p : main->mainUi()->findAllByName("weijiesuo_all")) {
      // Takes a plate whose centre is well inside the visible part, which ends at 930 under the
      // top area, so that the tap reaches the plate. If several fit, the last one is used.
      const float y = qv::ui::worldPositionAt(p, kvq::AP_CC).y;
      if (y > 150 && y < 800) plate = p;
    }
    ASSERT_NE(plate, nullptr) << style;
    tap(qv::ui::worldPositionAt(plate, kvq::AP_CC));
    EXPECT_EQ(GlobalSwitch::getMem(std::string(style) + "_sv_pos")["y"], -1234) << style;
  }
}

TEST_F(MainScene, AGuideScrollsTheTowerToMidScreenAndAnUnknownKeyMovesNothing) {
  auto* main = enter("sMainEasy2");
  const float before = main->sv()->getInnerContainerPosition().y;
  // A key without a button gives null and must not scroll the map as a side effect.
  EXPECT_EQ(main->getButtonForGuide("huafei"), nullptr);
  EXPECT_FLOAT_EQ(main->sv()->getInnerContainerPosition().y, before);
  engine::Node* tower = main->getButtonForGuide("moshen");
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(tower->getName(), "btnShenmota");
  // 640 is half of the 1280 high screen, measured at the tower's foot.
  EXPECT_NEAR(qv::ui::worldPositionAt(tower, kvq::AP_BC).y, 640, 1e-2);
  EXPECT_GT(main->sv()->getInnerContainerPosition().y, 0) << "past the bottom end, not limited to the range";
  // The newcomer's top under the top area: it comes down to the area's edge.
  main->sv()->setInnerContainerPosition({0, -2800});
  engine::Node* xinxiu = main->getButtonForGuide("xinxiu");
  ASSERT_NE(xinxiu, nullptr);
  const float b = qv::ui::worldPositionAt(xinxiu, kvq::AP_BC).y;
  // The foot plus the height is the building's top, which must now touch 930, the lower edge of
  // the top area.
  EXPECT_NEAR(b + xinxiu->getContentSize().height, 1280 - 350, 1e-2);
}

TEST_F(MainScene, TappingEmptySpaceInAnOpenFrameOpensThePreGameDialogLikeTheBuilding) {
  // Unlocked before entering, so the frame is built open and no rebuild is needed.
  unlock(0);
  auto* main = enter("sMainEasy2");
  // Called for its scrolling only; the returned button is not used.
  main->getButtonForGuide("davuduzi");  // brings the building into view
  engine::Node* frame = main->mainUi()->getChildByName("borderDavuduzi");
  ASSERT_NE(frame, nullptr);
  // The frame's lower-right corner holds no figure, decor or building.
  tap(frame->convertToWorldSpace({255, 10}));
  auto* dialog = dynamic_cast<QVView*>(main->preGameDialog());
  ASSERT_NE(dialog, nullptr);
  const auto& options = *dialog->initOptions();
  EXPECT_EQ(options["scenename"], "sGame");
  EXPECT_EQ(options["conf"]["id"], 101004000);
  EXPECT_EQ(options["isInGuide"], false);
  // Takes the first dialog away, so the next tap can reach the map and the dialog found after it
  // is a new one.
  dialog->removeFromParent();

  // While a guide runs, the newcomer's building tells the dialog so.
  main->setOwnMember("isBusyNewbieGuide", qv::makeMethod(std::function<bool()>([] { return true; })));
  // The scroll to the other building may have moved the newcomer out of view.
  main->sv()->jumpToTop();
  engine::Node* xinxiu = main->resultUi().get("btnXinxiu");
  tap(qv::ui::worldPositionAt(xinxiu, kvq::AP_CC));
  dialog = dynamic_cast<QVView*>(main->preGameDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ((*dialog->initOptions())["scenename"], "sGameNewbie");
  EXPECT_EQ((*dialog->initOptions())["isInGuide"], true);
}

TEST_F(MainScene, NoGuideStartsWhileAnyPanelIsStillOpenEvenAfterAnotherOneCloses) {
  auto* main = enter("sMainEasy2");
  int guides = 0;
  // Replaces the start of a guide by a counter, so the test sees when the rebuild would begin one.
  main->setOwnMember("tryBeginGuide", qv::makeMethod(std::function<void()>([&guides] { ++guides; })));
  sMainPanels::open(sMainPanels::kDisplayLenggong);
  sMainPanels::open(sMainPanels::kMainOpenMenu);
  uifunc::dispatchEvent(kvq::EVT_REFRESH_SMAIN);
  EXPECT_EQ(guides, 0);
  // Panels are marked one by one. With a single shared mark, closing the menu would clear the
  // chooser's too, and a guide would start over an open panel.
  sMainPanels::close(sMainPanels::kMainOpenMenu);  // the menu goes, the chooser stays
  uifunc::dispatchEvent(kvq::EVT_REFRESH_SMAIN);
  EXPECT_EQ(guides, 0);
  sMainPanels::close(sMainPanels::kDisplayLenggong);
  uifunc::dispatchEvent(kvq::EVT_REFRESH_SMAIN);
  EXPECT_EQ(guides, 1);
}

TEST_F(MainScene, AMissingMapShowsItsSquareAndNothingStops) {
  // Both the search paths and the root are pointed away, so the map file cannot be found. The root
  // is put back right after entering, before an assertion can end the test.
  auto* files = engine::FileUtils::getInstance();
  const std::string root = files->getDefaultResourceRootPath();
  files->setSearchPaths({});
  files->setDefaultResourceRootPath(tmp_.file("empty/"));
  auto* main = enter("sMainEasy");
  files->setDefaultResourceRootPath(root);
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->mainUi(), nullptr);
  // The square has the map's full height, so the scroll range stays the same.
  EXPECT_FLOAT_EQ(main->mainUi()->getContentSize().height, 3850);
  EXPECT_TRUE(main->resultUi().all("btnNpc").empty());
  // A guide asking for a building that was never built gets null.
  EXPECT_EQ(main->getButtonForGuide("xinxiu"), nullptr);
  tick(1.f);
}

TEST_F(MainScene, TheColdPalaceOpensItsChooserOnTheMapAndTheHomeEntersTheHome) {
  auto* main = enter("sMainEasy2");
  // Kept to tell the two kinds of building apart: one leaves this scene running, the other
  // replaces it.
  engine::Scene* scene = director().getRunningScene();
  auto tapBuilding = [&](const char* name) {
    main->sv()->jumpToTop();
    engine::Node* b = main->resultUi().get(name);
    // Ends only this lambda, not the test around it.
    ASSERT_NE(b, nullptr) << name;
    const float y = qv::ui::worldPositionAt(b, kvq::AP_CC).y;
    // Moves the map by the distance from the building to height 500, clear of the top area: a
    // centre at 900 shifts it by -400. Starting from the top end makes the result independent of
    // earlier scrolling.
    main->sv()->setInnerContainerPosition({0, main->sv()->getInnerContainerPosition().y + (500 - y)});
    tap(qv::ui::worldPositionAt(b, kvq::AP_CC));
    tick(0.1f);
  };
  tapBuilding("btnLenggong");
  EXPECT_EQ(director().getRunningScene(), scene);
  auto* chooser = dynamic_cast<uiSelectLG*>(main->getChildByName("uiSelectLG"));
  ASSERT_NE(chooser, nullptr);
  chooser->onQuit();
  // Quitting takes a moment, so the chooser is looked for only after half a second.
  tick(0.5f);
  EXPECT_EQ(main->getChildByName("uiSelectLG"), nullptr);

  tapBuilding("btnMyhome");
  // Entering the home changes the scene, which needs more time than a panel on the map.
  tick(1.f, 3);
  ASSERT_NE(director().getRunningScene(), scene);
  bool home = false;
  // The home is recognised by the class of a direct child of the scene, not by a name.
  for (const auto& c : director().getRunningScene()->getChildren()) home = home || dynamic_cast<sHuanzhuang*>(c.get());
  EXPECT_TRUE(home);
}

}  // namespace
