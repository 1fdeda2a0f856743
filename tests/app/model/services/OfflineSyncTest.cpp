// Re-reporting every best score after a merge: weekly scores only while their
// weekly game is valid, the week starting on Saturday.
#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/model/services/mOfflineSync.h"
#include "app/net/Request.h"

namespace {

using nlohmann::json;
using requesttest::localMillis;

class OfflineSyncTest : public servicestest::ServicesWorld {
 protected:
  void SetUp() override {
    ServicesWorld::SetUp();
    registerPlayer();
    for (const char* e : {kvq::EVT_REPORTSCORE_GLOBAL, kvq::EVT_REPORTSCORE_LENGGONG, kvq::EVT_REPORTSCORE_WK_NORMAL,
                          kvq::EVT_REPORTSCORE_WK_SKILL}) {
      listen(e);
    }
  }
  // The modes announced for one report event.
  std::vector<int> reported(const char* event) const {
    std::vector<int> modes;
    for (const auto& s : seen) {
      if (s.name == event) modes.push_back(s.payload.get<int>());
    }
    return modes;
  }
  static json game(long long best) { return {{"bestscore", best}, {"curscore", 1}, {"layout", json::array()}}; }
};

TEST_F(OfflineSyncTest, WeeklyScoresAreReportedOnlyWithinTheirWeek) {
  setNow(localMillis(2026, 12, 18, 23, 59));  // Friday
  Request::saveGameDataWkNormal(101004002, game(300));
  Request::saveGameDataWkSkill(101004003, game(400));
  setNow(localMillis(2026, 12, 19, 0, 1));  // Saturday: a new week
  Request::saveGameDataWkSkill(101004002, game(500));
  seen.clear();
  mOfflineSync::_syncOfflineUpstream();
  EXPECT_TRUE(CurUser->hasDownloadedArchive());

  // Every level with a board reports its normal and cold-palace best.
  EXPECT_EQ(reported(kvq::EVT_REPORTSCORE_GLOBAL), (std::vector<int>{0, 2, 3, 7, 9, 12, 13}));
  EXPECT_EQ(reported(kvq::EVT_REPORTSCORE_LENGGONG), (std::vector<int>{0, 2, 3, 7, 9, 12, 13}));
  EXPECT_TRUE(reported(kvq::EVT_REPORTSCORE_WK_NORMAL).empty()) << "Friday's game ended with its week";
  EXPECT_EQ(reported(kvq::EVT_REPORTSCORE_WK_SKILL), std::vector<int>{2});
  EXPECT_FALSE(CurUser->getGuankaByItemid(101004002)->savedWkNormal) << "the expired game was cleared";
  EXPECT_FALSE(CurUser->getGuankaByItemid(101004003)->savedWkSkill);
}

}  // namespace
