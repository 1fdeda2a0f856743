// The demon tower's floors in the platform's order.
#include <gtest/gtest.h>

#include "app/configs/ConfRows.h"
#include "app/model/screens/mMoshenTower.h"
#include "engine/Platform.h"

namespace {

using nlohmann::json;
using Kind = mMoshenTower::Floor::Kind;

// Checks how the tower's rows become a list of floors: sorted by the order column of the platform,
// marked open or closed by a predicate, and padded to five with floors that have no row. The
// helpers build rows and turn a floor list into one short string, so a whole list is compared at
// once. The last test changes the current platform, which is shared state, and puts it back.
std::shared_ptr<const MoshenConf> row(int id, int android, int ios, int level) {
  return std::make_shared<MoshenConf>(json{{"id", id},
                                           {"androidOrder", android},
                                           {"iOSOrder", ios},
                                           {"guankaItemId", level},
                                           {"smGuankaItemId", level - 12}});
}

std::vector<std::shared_ptr<const MoshenConf>> rows() {
  // The two rows have opposite places on the two platforms, so reading the wrong order column
  // swaps them and shows in the result.
  return {row(101010001, 2, 1, 101004012), row(101010002, 1, 2, 101004013)};
}

// Each floor is written as its kind plus the last digit of its row id, as in "open@2". A padding
// floor has a null row and gets no suffix, so the row is tested before its id is read.
std::string describe(const std::vector<mMoshenTower::Floor>& floors) {
  std::string out;
  for (const auto& f : floors)
    out += (f.kind == Kind::Open     ? "open"
            : f.kind == Kind::Closed ? "closed"
                                     : "building") +
           (f.row ? "@" + std::to_string(f.row->id() % 10) : "") + " ";
  return out;
}

TEST(MoshenTowerModelTest, FloorsFollowTheOrderAndFillUpToFive) {
  // The predicate matches row 2 by its level id, and that floor must stay open wherever the sort
  // puts it. A null predicate leaves every floor with a row closed.
  auto openThirteen = [](const MoshenConf& r) { return r.guankaItemId() == 101004013; };
  struct Case {
    mMoshenTower::Order order;
    std::function<bool(const MoshenConf&)> open;
    const char* floors;
  };
  const std::vector<Case> cases = {
      {mMoshenTower::Order::IOS, nullptr, "closed@1 closed@2 building building building "},
      {mMoshenTower::Order::Android, nullptr, "closed@2 closed@1 building building building "},
      {mMoshenTower::Order::IOS, openThirteen, "closed@1 open@2 building building building "},
      {mMoshenTower::Order::Android, openThirteen, "open@2 closed@1 building building building "},
  };
  for (const auto& c : cases) EXPECT_EQ(describe(mMoshenTower::floors(rows(), c.order, c.open)), c.floors);
}

TEST(MoshenTowerModelTest, FiveRowsOrMoreLeaveNoFloorUnderConstruction) {
  std::vector<std::shared_ptr<const MoshenConf>> many;
  // The iOS order is 7 - i, so row 6 gets place 1 and must come first. Six rows also show that
  // five is a minimum and not a limit.
  for (int i = 1; i <= 6; ++i) many.push_back(row(101010000 + i, i, 7 - i, 101004012));
  const auto floors = mMoshenTower::floors(many, mMoshenTower::Order::IOS, nullptr);
  ASSERT_EQ(floors.size(), 6u);
  EXPECT_EQ(floors.front().row->id(), 101010006);
  EXPECT_TRUE(mMoshenTower::floors({}, mMoshenTower::Order::IOS, nullptr).size() == 5);
}

TEST(MoshenTowerModelTest, ThePlatformPicksTheOrder) {
  EXPECT_EQ(mMoshenTower::platformOrder(), mMoshenTower::Order::IOS) << "this desktop answers false to every test";
  engine::platform::setCurrent(engine::platform::Kind::Android);
  EXPECT_EQ(mMoshenTower::platformOrder(), mMoshenTower::Order::Android);
  engine::platform::setCurrent(engine::platform::Kind::IPhone);
  EXPECT_EQ(mMoshenTower::platformOrder(), mMoshenTower::Order::IOS);
  // The platform setting outlives this test, so without the reset later tests would run as an
  // iPhone.
  engine::platform::reset();
}

}  // namespace
