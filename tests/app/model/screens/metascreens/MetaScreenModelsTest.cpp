// The endings gallery's paging, the achievements wall's icons and texts, and
// the item shop's order, version label and tally.
#include <gtest/gtest.h>

#include "app/configs/ConfRows.h"
#include "app/db/GlobalSwitch.h"
#include "app/model/screens/mAchievementsWall.h"
#include "app/model/screens/mEndingGallery.h"
#include "app/model/screens/mShop.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;

// Covers three screen models: the page arithmetic of the endings gallery, the icons and
// description texts of the achievements wall, and the order, version label and tally of the shop.
// The gallery and shop tests work on plain values. The wall tests need a RequestWorld, because
// achieved flags and progress counters are read from GlobalSwitch under keys named in the
// configuration rows.
TEST(mEndingGalleryPaging, PagesRowsAndArrows) {
  struct Case {
    std::size_t endings;
    int pages;
    int lastPageRows;
    std::size_t lastRowCells;
  };
  // A page holds 4 rows of 3 cells. No endings still make one page, without rows; 13 leave a
  // single cell on page two; 23 leave 11 there, as 3, 3, 3 and 2; 30 leave 6 on page three, as two
  // full rows.
  const Case cases[] = {{0, 1, 0, 0}, {12, 1, 4, 3}, {13, 2, 1, 1}, {24, 2, 4, 3}, {23, 2, 4, 2}, {30, 3, 2, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(mEndingGallery::pageCount(c.endings), c.pages) << c.endings;
    auto rows = mEndingGallery::pageRows(c.endings, c.pages - 1);
    ASSERT_EQ(static_cast<int>(rows.size()), c.lastPageRows) << c.endings;
    // The case of 0 endings has no rows, and back() on an empty vector is undefined.
    if (!rows.empty()) {
      EXPECT_EQ(rows.back().size(), c.lastRowCells) << c.endings;
    }
  }
  // Page 2 (index 1) of 20 endings starts at the 13th.
  EXPECT_EQ(mEndingGallery::pageRows(20, 1).front().front(), 12u);
  // 20 endings fill two pages, so index 5 is past the end and gives an empty list.
  EXPECT_TRUE(mEndingGallery::pageRows(20, 5).empty());

  // The arrows reach every page, the last included, and never beyond.
  EXPECT_FALSE(mEndingGallery::arrows(0, 1).prevVisible);
  EXPECT_FALSE(mEndingGallery::arrows(0, 1).nextVisible);
  EXPECT_TRUE(mEndingGallery::arrows(1, 3).nextVisible);
  EXPECT_TRUE(mEndingGallery::arrows(2, 3).prevVisible);
  EXPECT_FALSE(mEndingGallery::arrows(2, 3).nextVisible);
  // Page indices start at 0, so with three pages index 2 is the last, and asking for the next one
  // there stays on it.
  EXPECT_EQ(mEndingGallery::nextPage(1, 3), 2);
  EXPECT_EQ(mEndingGallery::nextPage(2, 3), 2);
  EXPECT_EQ(mEndingGallery::nextPage(0, 1), 0);
  EXPECT_EQ(mEndingGallery::prevPage(0), 0);
  EXPECT_EQ(mEndingGallery::conditionLines("华妃", "贵妃"),
            (std::vector<std::string>{"华妃模式结束时最高等级为", "贵妃", "则解锁"}));
}

// Builds a row whose name and key follow from the id: id 3 gets "名3" and "kCJ3". Tests that light
// an icon must set the switch of that derived key.
std::shared_ptr<const ChengjiuConf> chengjiu(int id, const char* icon, const char* progressKey, int count) {
  return std::make_shared<ChengjiuConf>(json{{"id", id},
                                             {"name", "名" + std::to_string(id)},
                                             {"icon", icon},
                                             {"desc", "说明"},
                                             {"key", "kCJ" + std::to_string(id)},
                                             {"progressKey", progressKey},
                                             {"count", count}});
}

class AchievementsWallTest : public requesttest::RequestWorld {};

TEST_F(AchievementsWallTest, IconsInIdOrderWithoutEmptyIconsAndLitWhenAchieved) {
  GlobalSwitch::set("kCJ3", true);
  // The rows go in as 3, 1, 2. Row 2 has no icon and drops out, which leaves 1 and then 3, and
  // just row 3 has its switch set.
  auto icons =
      mAchievementsWall::icons({chengjiu(3, "c", "nil", 0), chengjiu(1, "a", "nil", 0), chengjiu(2, "", "nil", 0)});
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0].image, "chengjiu/a");
  EXPECT_FALSE(icons[0].achieved);
  EXPECT_EQ(icons[1].image, "chengjiu/c");
  EXPECT_TRUE(icons[1].achieved);
}

TEST_F(AchievementsWallTest, DescriptionBlockLines) {
  struct Case {
    const char* what;
    const char* progressKey;
    bool achieved;
    long long progress;
    std::vector<std::string> lines;
  };
  // The goal is 10 in every case. Progress 12 is shown as 10, and 3 stays 3. Without a counter the
  // third line is there but empty, while an achieved row has two lines.
  const Case cases[] = {
      {"progress above the goal reads as the goal", "kP", false, 12, {"名7", "说明", "已完成10/总计10"}},
      {"progress below the goal", "kP", false, 3, {"名7", "说明", "已完成3/总计10"}},
      {"no counter: an empty third line", "nil", false, 0, {"名7", "说明", ""}},
      {"achieved: no progress line", "kP", true, 4, {"名7", "说明"}},
  };
  for (const Case& c : cases) {
    auto row = chengjiu(7, "x", c.progressKey, 10);
    EXPECT_EQ(mAchievementsWall::describe(*row, c.achieved, c.progress).lines, c.lines) << c.what;
  }
  auto row = chengjiu(7, "x", "kP7", 10);
  EXPECT_EQ(mAchievementsWall::progressOf(*row), 0);
  GlobalSwitch::set("kP7", 12);
  // progressOf returns the stored 12 even though the goal is 10; the cap is applied in describe.
  EXPECT_EQ(mAchievementsWall::progressOf(*row), 12);
  // "nil" as the progress key means that the row has no counter, so its progress is 0.
  EXPECT_EQ(mAchievementsWall::progressOf(*chengjiu(8, "x", "nil", 1)), 0);
}

TEST(mShopModel, OrderVersionAndTally) {
  auto row = [](int id) { return std::make_shared<DaojuiosConf>(json{{"id", id}, {"price", 10}}); };
  // The null row is left out, and the others come back with the highest id first.
  auto order = mShop::buildOrder({row(101001002), nullptr, row(101001001), row(101001003)});
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order.front()->id(), 101001003);
  EXPECT_EQ(order.back()->id(), 101001001);

  // Each flag alone adds its own letter to the version; with no flag set nothing is added.
  EXPECT_EQ(mShop::versionText("1.2", true, false, false), "Build Version:1.2i");
  EXPECT_EQ(mShop::versionText("1.2", false, true, false), "Build Version:1.2s");
  EXPECT_EQ(mShop::versionText("1.2", false, false, true), "Build Version:1.2a");
  EXPECT_EQ(mShop::versionText("1.2", false, false, false), "Build Version:1.2");

  mShop::Tally tally;
  tally.add(101001001);
  tally.add(101001001);
  tally.add(101001002);
  // The tally counts per item id, so two adds of one id make a single entry of 2.
  EXPECT_EQ(tally.counts(), (std::map<long long, long long>{{101001001, 2}, {101001002, 1}}));
  tally.clear();
  EXPECT_TRUE(tally.counts().empty());
}

}  // namespace
