/*
 * Pins constants whose exact values other code or stored data may depend on, including the
 * arithmetic that ties item ids to their groups.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/configs/kvq.h"

namespace {

TEST(KvqTest, ValuesThatOthersBuildOn) {
  // The constant is spelled GAMETYPE but its text is GAMEATYPE; the text is what is pinned here.
  EXPECT_EQ(std::string(kvq::GAMETYPE_NORMAL), "GAMEATYPE_NORMAL");
  EXPECT_EQ(std::string(kvq::GAMETYPE_WEEKY_SKILL), "GAMEATYPE_WEEKY_SKILL");
  // An item id is major * 1000000 + minor * 1000 + a running number, so a minor below 1000 keeps
  // its own three digits.
  EXPECT_EQ(kvq::ITEMID_HM, kvq::MAJOR_ITEM * 1000000 + kvq::MINOR_DAOJU * 1000 + 2);
  EXPECT_EQ(kvq::ITEMID_GOLD, kvq::MAJOR_ITEM * 1000000 + kvq::MINOR_CONSUMABLE * 1000 + 1);
  EXPECT_EQ(kvq::SLOT_WEAR_ID, kvq::MAJOR_ITEM * 1000 + kvq::MINOR_YIFU);
  EXPECT_EQ(kvq::MINOR_HUANGZI, kvq::GAMEMODE_HUANGZI);
  EXPECT_EQ(std::string(kvq::EVT_ITEM_UPDATED), "EVT_ITEM_UPDATED");
  EXPECT_EQ(std::string(kvq::EVT_MGAME_HDH_USED), "EVT_MGAME_HDH_USED");
  EXPECT_EQ(std::string(kvq::umEnterGameSteps::OnXinxiuGuideDone), "OnXinxiuGuideDone");
  EXPECT_EQ(std::string(kvq::FONT_DEFAULT), "fonts/wqyHei.ttf");
  EXPECT_EQ(kvq::AP_TR, engine::Vec2(1.f, 1.f));
  EXPECT_EQ(kvq::COLOR_GRAY, engine::Color4B(190, 190, 190, 255));
  kvq::NILFUNC();
  kvq::NILFUNC_ANY(1, "two");
}

}  // namespace
