/*
 * Checks how an item id is cut into its decimal parts, how the kind tests follow from those parts,
 * and how the row lookup picks a config table by them. The first two tests are plain arithmetic
 * and need no tables. The lookup tests run on a fixture that hands ConfigManager a few JSON rows
 * from memory through a file reader. That manager is shared by the whole process, so the reader
 * has to be set before the first lookup and taken out again after each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/configs/ConfigManager.h"
#include "app/model/player/ItemBase.h"
#include "app/model/rules/busfunc.h"
#include "support/DataLayerTestSupport.h"

namespace {

using namespace busfunc;

TEST(busfunc, SplitsIdsIntoTheirParts) {
  struct Case {
    ItemId id;
    ItemId major, minor, index, exact;
  };
  // An id is major * 1000000 + minor * 1000 + index, and the exact type is the id without its last
  // three digits: 101004007 gives 101, 4, 7 and 101004. The index can use all three digits, as 100
  // does in the second row.
  const Case cases[] = {
      {101004007, 101, 4, 7, 101004},
      {101008100, 101, 8, 100, 101008},
      {102014004, 102, 14, 4, 102014},
      {101015001, 101, 15, 1, 101015},
      {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Adds the id to any failure below, since the checks themselves print only the parts.
    SCOPED_TRACE(c.id);
    EXPECT_EQ(getMajorType(c.id), c.major);
    EXPECT_EQ(getMinorType(c.id), c.minor);
    EXPECT_EQ(getTypeIndex(c.id), c.index);
    EXPECT_EQ(getExactType(c.id), c.exact);
    EXPECT_TRUE(isMajorType(c.id, c.major));
    EXPECT_TRUE(isMinorType(c.id, c.minor));
  }
  EXPECT_EQ(getEquipSlotId(101015001), 101015);
  EXPECT_EQ(getEquipSlotId(101016001), 101016);
  // A decimal text splits as its number does.
  EXPECT_EQ(getMajorType("101003001"), 101);
  // Spaces around the number are ignored and a fraction is dropped, so "101003001.9" still has
  // index 1. A text that is no number splits as 0 instead of failing.
  EXPECT_EQ(getMinorType(" 101003001 "), 3);
  EXPECT_EQ(getTypeIndex("101003001.9"), 1);
  EXPECT_EQ(getMajorType("gold"), 0);
  // The minor changes from 5 to 4 while major and index stay, which ties each such id to the level
  // with the same index.
  EXPECT_EQ(guankaIdByShenmoId(101005003), 101004003);
}

TEST(busfunc, KindTestsFollowTheMinor) {
  using Test = bool (*)(ItemId);
  // Pairs each minor with the one test that must accept it. Minors such as 0, 2 or 10 have no
  // entry, and the loop below expects every test here to refuse them.
  const std::map<int, Test> byMinor = {
      {1, isItemDaoju}, {3, isItemConsumable}, {4, isItemGuanka},  {5, isItemShenmo},
      {6, isItemJieju}, {7, isItemCtrl},       {8, isItemVirtual}, {9, isItemChengjiu},
      {12, isItemRank}, {15, isItemWear},      {16, isItemHair},   {17, isItemCheckinResult},
  };
  for (int minor = 0; minor < 20; ++minor) {
    const ItemId id = 101000000 + minor * 1000 + 1;
    for (const auto& [testMinor, test] : byMinor) {
      EXPECT_EQ(test(id), testMinor == minor) << "id " << id << " test of minor " << testMinor;
    }
    // Cards are told by the major alone, so no minor under 101 may pass as one.
    EXPECT_FALSE(isItemIllustration(id));
    // The same minor under the card major is a card and nothing else.
    const ItemId card = 102000000 + minor * 1000 + 1;
    EXPECT_TRUE(isItemIllustration(card));
    for (const auto& [testMinor, test] : byMinor) EXPECT_FALSE(test(card)) << card;
  }
  EXPECT_TRUE(isItemConsumable("101003001"));
}

class busfuncRows : public ::testing::Test {
 protected:
  void SetUp() override {
    files["client_config/consumable.json"] = R"([{"id":101003001,"name":"金元宝"}])";
    files["client_config/daojuIOS.json"] = R"([{"id":101001001,"name":"化骨水","price":30}])";
    // The name differs from the iOS row with the same id, which lets a lookup show which of the
    // two tables it read.
    files["client_config/daojuAndroid.json"] = R"([{"id":101001001,"name":"android copy"}])";
    files["client_config/illustrated.json"] = R"([{"id":102014004,"name":"小允子"}])";
    files["client_config/yifu.json"] = R"([{"id":101015001,"name":"素锦宫装"}])";
    files["client_config/checkinRes.json"] = R"([{"id":101017001,"shortdesc":"上上签"}])";
    // The lambda looks in the map at the time of the call, and a path without an entry reads as a
    // missing file.
    ConfigManager::getInstance().setFileReader([this](const std::string& path) -> std::optional<std::string> {
      auto it = files.find(path);
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
  }
  // The reader captured a pointer to this fixture, which is destroyed after the test. Left in
  // place, it would read a dead map on the next load.
  void TearDown() override { ConfigManager::getInstance().setFileReader({}); }
  std::map<std::string, std::string> files;
};

TEST_F(busfuncRows, FindsTheRowOfEachKind) {
  auto gold = getItemConfByItemid(101003001);
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->text("name"), "金元宝");
  // The cast gives null both when no row is found and when the row has another type, so one check
  // covers the lookup and the choice of table.
  auto daoju = std::dynamic_pointer_cast<const DaojuiosConf>(getItemConfByItemid(101001001));
  ASSERT_NE(daoju, nullptr);
  EXPECT_EQ(daoju->price(), 30);
  EXPECT_EQ(daoju->name(), "化骨水");  // the iOS table, on every platform
  EXPECT_NE(std::dynamic_pointer_cast<const IllustratedConf>(getItemConfByItemid(102014004)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<const YifuConf>(getItemConfByItemid(101015001)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<const CheckinresConf>(getItemConfByItemid(101017001)), nullptr);
  EXPECT_EQ(getItemConfByItemid(101003002), nullptr);  // right kind, no such row
  EXPECT_EQ(getItemConfByItemid(101004000), nullptr);  // the level table is missing: absent, not a crash
}

TEST_F(busfuncRows, UnknownKindsAndTextsFindNoRow) {
  // The capture has to exist before the lookup that should write to the log.
  datatest::LogCapture log;
  EXPECT_EQ(getItemConfByItemid(101010001), nullptr);
  EXPECT_TRUE(log.contains("itemConf not found for itemid"));
  EXPECT_EQ(getItemConfByItemid(101013001), nullptr);
  EXPECT_EQ(getItemConfByItemid("101003001"), nullptr);  // rows are keyed by number
  auto item = createItemByItemid(101015001);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getItemId(), 101015001);
}

}  // namespace
