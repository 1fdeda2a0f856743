// The demon tower off screen: its floors by the player's records and the
// platform's order, the open floor's way into its game.
#include <gtest/gtest.h>

#include "HallsWorld.h"
#include "app/AppBase.h"
#include "app/configs/ConfRows.h"
#include "app/model/player/User.h"
#include "app/net/Request.h"
#include "app/views/layers/uiBeforePlayNm.h"
#include "app/views/scenes/meta/sMoshenTower.h"
#include "engine/Director.h"
#include "engine/Platform.h"
#include "engine/Scene.h"

namespace {

using Kind = mMoshenTower::Floor::Kind;

// The chosen platform is state shared by the whole process, so it is reset here; otherwise the
// Android order set by one test would still hold in the next.
class DemonTowerTest : public hallstest::HallsWorld {
 protected:
  void TearDown() override {
    engine::platform::reset();
    HallsWorld::TearDown();
  }
  // Searches the floor's whole subtree. A missing node gives false as well, so a false result does
  // not tell a hidden node from an absent one.
  static bool visible(engine::Node* floor, const char* name) {
    auto* node = floor->findDescendantByName(name);
    return node && node->isVisible();
  }
};

// The table from HallsWorld has two rows, and the player has no unlocks: floors 0 and 1 stand
// closed, floors 2 to 4 as not ready.
TEST_F(DemonTowerTest, TwoClosedFloorsAndThreeUnderConstruction) {
  auto& tower = push<sMoshenTower>();
  ASSERT_EQ(tower.floorViews().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    auto* floor = tower.floorViews()[static_cast<std::size_t>(i)];
    const bool closed = i < 2;
    EXPECT_EQ(visible(floor, "ndLocked"), closed) << i;
    EXPECT_EQ(visible(floor, "ndNotReady"), !closed) << i;
    EXPECT_FALSE(visible(floor, "ndUnlocked")) << i;
    // Floor 0 gets 5 and floor 4 gets 1.
    EXPECT_EQ(floor->getLocalZOrder(), 5 - i) << "each floor over the one above";
    EXPECT_EQ(floor->findDescendantByName("btnFloor") != nullptr, closed) << i;
  }
  // Drawing a closed floor must not unlock its level; the next test shows the open floor doing so.
  EXPECT_FALSE(CurUser->isGuankaUnlocked(101004012));
}

TEST_F(DemonTowerTest, TheGodOfModeZeroOpensTheGroundFloorAndItsLevel) {
  // The record has to be written before the push, because nothing in this test refreshes the
  // floors afterwards.
  Request::unlockGodness(0, true);
  auto& tower = push<sMoshenTower>();
  auto* ground = tower.floorViews()[0];
  EXPECT_EQ(tower.floors()[0].kind, Kind::Open);
  EXPECT_TRUE(CurUser->isGuankaUnlocked(101004012)) << "unlocked when the open floor is drawn";
  EXPECT_TRUE(visible(ground, "moshen_davuduzi"));
  EXPECT_FALSE(visible(ground, "moshen_anlingrong"));
  auto* scene = ground->findDescendantByName("moshen_davuduzi");
  // Tag 100 is the little princess and tag 200 the walking figure. Mode 0's god opens the floor,
  // but the princess waits for the god of the floor's own level, mode 12.
  EXPECT_FALSE(scene->getChildByTag(100)->isVisible()) << "no little princess while the level's god is locked";
  EXPECT_GT(scene->getChildByTag(200)->getNumberOfRunningActions(), 0u) << "the figure walks";

  tap(ground->findDescendantByName("btnFloor"));
  auto* dialog = dynamic_cast<uiBeforePlayNm*>(find("uiBeforePlayNm"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->initOptions());
  EXPECT_EQ((*dialog->initOptions())["scenename"], "sGame12");
  EXPECT_EQ((*dialog->initOptions())["conf"]["id"], 101004012);
}

TEST_F(DemonTowerTest, ThePrincessStandsOnceHerLevelsGodIsUnlocked) {
  // Mode 13 belongs to the row with level 101004013, which stands at index 1 by the order in force
  // here.
  Request::unlockGamemode(13, true);
  Request::unlockGodness(13, true);
  auto& tower = push<sMoshenTower>();
  EXPECT_EQ(tower.floors()[1].kind, Kind::Open) << "its own level unlocked opens it";
  auto* scene = tower.floorViews()[1]->findDescendantByName("moshen_anlingrong");
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->getChildByTag(100)->isVisible());
}

TEST_F(DemonTowerTest, AndroidStacksTheFloorsByItsOwnOrder) {
  // Set before the push, since the order is taken when the tower is built. The row with
  // androidOrder 1 is 101004013, which comes second in iOS order.
  engine::platform::setCurrent(engine::platform::Kind::Android);
  auto& tower = push<sMoshenTower>();
  ASSERT_NE(tower.floors()[0].row, nullptr);
  EXPECT_EQ(tower.floors()[0].row->guankaItemId(), 101004013);
}

TEST_F(DemonTowerTest, AClosedFloorOpensTheLockedLevelDialog) {
  nlohmann::json opened;
  sMoshenTower::setLockedOpener([&opened](engine::Node&, const nlohmann::json& conf) { opened = conf; });
  auto& tower = push<sMoshenTower>();
  tap(tower.floorViews()[0]->findDescendantByName("btnFloor"));
  EXPECT_EQ(opened["id"], 101004012);
  // The opener is static and refers to the local json, so it must be removed before that variable
  // goes out of scope.
  sMoshenTower::setLockedOpener(nullptr);
}

}  // namespace

namespace {

class HallScenesByNameTest : public hallstest::HallsWorld {};

TEST_F(HallScenesByNameTest, TheHallsAndTheTowerAreEnteredByNameWithAWayBack) {
  AppBase app;
  for (const char* name : {"sGodness", "sGongzhudian", "sMoshenTower"}) {
    auto view = app.enterSceneWithOptionsDirectly(name);
    tick(0.f, 2);
    ASSERT_NE(view, nullptr) << name;
    EXPECT_NE(view->findDescendantByName("btnBack"), nullptr) << name;
  }
  // TearDown leaves the scene too, but only after the local app is destroyed; leaving here ends
  // the scenes while it still exists.
  leaveScene();
}

}  // namespace
