// The achievements wall off screen: icons by table order, the description
// block of a tap, replaced by the next tap.
#include <gtest/gtest.h>

#include "app/configs/ConfRows.h"
#include "app/db/GlobalSwitch.h"
#include "app/views/scenes/meta/sAchievements.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

// The tests put three achievement rows and a registered player in place, open the wall over a base
// scene and read the result from its node tree. Unlock flags and progress are set in GlobalSwitch
// before the wall is created, since the icons' brightness is checked straight after it is built.
// Taps are simulated by calling onAchievementClicked with a row, and the description block that
// appears is then read label by label.
class sAchievementsTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    // Row 2 stands before row 1 in this array, yet the test expects cj_1 to the left of cj_2, so
    // the order it checks follows the ids and not the place in the array.
    setTable("client_config/chengjiu.json", json::array({{{"id", 2},
                                                          {"name", "二"},
                                                          {"icon", "b"},
                                                          {"desc", "说二"},
                                                          {"key", "k2"},
                                                          {"progressKey", "p2"},
                                                          {"count", 10}},
                                                         {{"id", 1},
                                                          {"name", "一"},
                                                          {"icon", "a"},
                                                          {"desc", "说一"},
                                                          {"key", "k1"},
                                                          {"progressKey", "nil"},
                                                          {"count", 1}},
                                                         {{"id", 3},
                                                          {"name", "三"},
                                                          {"icon", ""},
                                                          {"desc", "无"},
                                                          {"key", "k3"},
                                                          {"progressKey", "nil"},
                                                          {"count", 1}}}));
    registerPlayer();
    runScene();
  }
  void TearDown() override {
    // The scene goes first, while the world its views read from still exists.
    leaveScene();
    RequestWorld::TearDown();
  }
  std::string line(const sAchievements& wall, int i) const {
    auto* l = dynamic_cast<engine::Label*>(wall.block()->findDescendantByName("lblLine" + std::to_string(i)));
    return l ? l->getString() : "<none>";
  }
};

TEST_F(sAchievementsTest, IconsOnlyForRowsWithOneAndTapsReplaceTheBlock) {
  // k1 is row 1's key, so that achievement counts as reached. Row 2 gets only progress under p2
  // and its own key k2 stays unset, so its icon must be dull even though 12 is more than the 10 it
  // asks for.
  GlobalSwitch::set("k1", true);
  GlobalSwitch::set("p2", 12);
  auto view = QVView::create<sAchievements>(nullptr, std::string("sAchievements"), std::nullopt);
  // The wall is pushed over the base scene from SetUp, and the two frames of zero length bring it
  // up without moving any animation on.
  director().pushScene(view->wrapScene());
  tick(0.f);
  tick(0.f);
  auto* one = dynamic_cast<engine::ui::Widget*>(view->findDescendantByName("cj_1"));
  auto* two = dynamic_cast<engine::ui::Widget*>(view->findDescendantByName("cj_2"));
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(view->findDescendantByName("cj_3"), nullptr);
  EXPECT_TRUE(one->isBright());
  EXPECT_FALSE(two->isBright());
  EXPECT_GT(one->getPositionX(), 0.f);
  EXPECT_LT(one->getPositionX(), two->getPositionX()) << "table order, row by row";

  // The handler takes a row, not a node, so the test builds one with the same values as the table.
  view->onAchievementClicked(std::make_shared<ChengjiuConf>(json{{"id", 2},
                                                                 {"name", "二"},
                                                                 {"icon", "b"},
                                                                 {"desc", "说二"},
                                                                 {"key", "k2"},
                                                                 {"progressKey", "p2"},
                                                                 {"count", 10}}));
  ASSERT_NE(view->block(), nullptr);
  // The stored progress is 12 and the row's count is 10; the line shows the smaller of the two, so
  // it reads 10 of 10 and not 12 of 10.
  EXPECT_EQ(line(*view, 3), "已完成10/总计10");
  view->onAchievementClicked(std::make_shared<ChengjiuConf>(json{{"id", 1},
                                                                 {"name", "一"},
                                                                 {"icon", "a"},
                                                                 {"desc", "说一"},
                                                                 {"key", "k1"},
                                                                 {"progressKey", "nil"},
                                                                 {"count", 1}}));
  EXPECT_EQ(line(*view, 1), "一");
  EXPECT_EQ(line(*view, 3), "<none>") << "achieved: no progress line";
  // Only the holder's direct children are counted, each match adding 1. Two taps were made, so a
  // block left over from the first would give 2.
  int blocks = 0;
  for (const auto& c : view->holder()->getChildren()) blocks += c->getName() == "descBlock";
  EXPECT_EQ(blocks, 1);
  EXPECT_NE(view->findDescendantByName("btnBack"), nullptr);
}

}  // namespace
