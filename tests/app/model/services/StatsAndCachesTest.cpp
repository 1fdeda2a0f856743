// The player's leaderboard statistics, the rank and score-to-beat cache
// (60 s), the page cache (120 s) with its placeholder, the ranks managers,
// the bridge's service hooks and the relogin watch.
#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "app/components/behavior/Event.h"
#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/libs/netchecker/netchecker.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/InfoManager.h"
#include "app/model/player/RanksManagerLg.h"
#include "app/model/player/RanksManagerNm.h"
#include "app/model/player/User.h"
#include "app/model/player/mUserStat.h"
#include "app/model/screens/mRankData.h"
#include "app/model/services/ServiceHooks.h"
#include "app/model/services/mOfflineSync.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/cloudKV.h"

namespace {

using nlohmann::json;

// Follows leaderboard data from a request through the fake SDK's answer to the caches, events,
// statistics and level records. A read returns at once with a placeholder or -1 and sends a
// request; the test then answers a callback handle and checks what was announced and cached. Time
// moves only through advance(), which makes the 60 and 120 second limits exact. Tests that expect
// the bridge to feed statistics or rewards must install the service hooks first.
class StatsAndCachesTest : public servicestest::ServicesWorld {
 protected:
  void SetUp() override {
    ServicesWorld::SetUp();
    // Ties both board ids to mode 2. Without this row the tests could not expect a score from
    // huafei_zongbang to end up in that mode's level record.
    setTable("client_config/rankData.json", json::array({{{"id", 101012002},
                                                          {"gamemode", 2},
                                                          {"rankIdNm", "huafei_zongbang"},
                                                          {"rankIdLg", "lg_huafei_zongbang"},
                                                          {"order", 1}}}));
    registerPlayer();
    logIn();
    InfoManager::getInstance().init();
  }
  void TearDown() override {
    // The listeners capture local vectors of the test bodies by reference while the managers are
    // singletons, so a listener left behind would write into dead memory in a later test.
    InfoManager::getInstance().events()->removeAllEventListeners();
    mRankData::getInstance().events()->removeAllEventListeners();
    ServicesWorld::TearDown();
  }
  // Dereferences the lookup unchecked: the level configuration must contain 101004002.
  static const GuankaiosConf& huafei() { return *ConfigManager::getInstance().getGuankaConfById(101004002); }
};

TEST_F(StatsAndCachesTest, RankStatisticsKeepTheBestAndRewardGold) {
  // Rank 0 means unranked, so its score of 900 is not recorded either.
  mUserStat::statRank("b", 0, 900);
  EXPECT_EQ(mUserStat::getRankStat("b"), (std::pair<long long, long long>{0, 0}));
  mUserStat::statRank("b", 12, 500);
  // Worse on both counts, a higher rank number and a lower score, so 12 and 500 stay.
  mUserStat::statRank("b", 30, 300);
  EXPECT_EQ(mUserStat::getRankStat("b"), (std::pair<long long, long long>{12, 500}));
  EXPECT_EQ(mUserStat::getRankStat(""), (std::pair<long long, long long>{0, 0}));

  // Of this map only 101003001 is gold; the power-ups and rewardType add nothing to the 200.
  mUserStat::statRewards("b", json{{"101003001", 200}, {"101001001", 2}, {"101001002", 1}, {"rewardType", 2}});
  EXPECT_EQ(mUserStat::getGoldStatForRankId("b"), 200);
  // A negative amount, a text and a value that is not a map at all.
  for (const json& bad : {json{{"101003001", -50}}, json{{"101003001", "lots"}}, json(3)}) {
    mUserStat::statRewards("b", bad);
  }
  EXPECT_EQ(mUserStat::getGoldStatForRankId("b"), 200) << "bad maps count nothing";
  EXPECT_EQ(mUserStat::getGoldStatForRankId(""), 0);

  mUserStat::statGoldForGamemode(9, 30);
  // Gold per mode may go down, unlike the reward gold above: 30 - 12 = 18.
  mUserStat::statGoldForGamemode(9, -12);
  EXPECT_EQ(mUserStat::getGoldStatForGamemode(9), 18);
  EXPECT_EQ(cloudKV::getInstance().serialize()["mUserStat_keyGoldMode_9"], 18) << "travels in the cloud map";
}

TEST_F(StatsAndCachesTest, MyRankIsCachedForSixtySeconds) {
  services::installQuenloHooks();
  std::vector<long long> ranks;
  InfoManager::getInstance().events()->addEventListener(InfoManager::kRankUpdated,
                                                        [&ranks](const qv::QvEvent& e) { ranks.push_back(e.json()); });
  // A miss returns -1 together with the name of the event that will carry the rank later, and it
  // sends the request.
  auto first = InfoManager::getInstance().myRank(huafei(), kvq::GAMETYPE_NORMAL);
  EXPECT_EQ(first, (std::pair<long long, std::string>{-1, "onRankUpdated"}));
  ASSERT_EQ(callsOf("getMyLeaderboardRank").size(), 1u);
  EXPECT_EQ(last("getMyLeaderboardRank").text(0), "huafei_zongbang");
  // Argument 0 of this call is the board id and argument 2 the handle that takes the answer.
  ASSERT_TRUE(answer(last("getMyLeaderboardRank").handle(2), R"({"rank":12,"score":500})"));
  EXPECT_EQ(ranks, std::vector<long long>{12});
  EXPECT_EQ(mUserStat::getRankStat("huafei_zongbang").first, 12) << "the bridge fed the statistics";

  // At 59 seconds the cached 12 is served without a new call; at exactly 60 the entry is stale and
  // a second request goes out.
  advance(59);
  EXPECT_EQ(InfoManager::getInstance().myRank(huafei(), kvq::GAMETYPE_NORMAL).first, 12);
  EXPECT_EQ(callsOf("getMyLeaderboardRank").size(), 1u);
  advance(1);
  EXPECT_EQ(InfoManager::getInstance().myRank(huafei(), kvq::GAMETYPE_NORMAL).first, -1) << "60 s are over";
  ASSERT_EQ(callsOf("getMyLeaderboardRank").size(), 2u);
  ASSERT_TRUE(answer(last("getMyLeaderboardRank").handle(2), R"({"rank":"first"})"));
  EXPECT_EQ(ranks.size(), 1u) << "an unreadable rank is not cached or sent";
  InfoManager::getInstance().clearMyRank(huafei(), kvq::GAMETYPE_NORMAL);
  EXPECT_EQ(InfoManager::getInstance().myRank(huafei(), kvq::GAMETYPE_NORMAL).first, -1);
}

TEST_F(StatsAndCachesTest, ScoreToBeatIsTheNearestOtherPlayer) {
  std::vector<long long> scores;
  InfoManager::getInstance().events()->addEventListener(
      InfoManager::kPrevScoreFetched, [&scores](const qv::QvEvent& e) { scores.push_back(e.json()); });
  InfoManager::getInstance().prevScoreForLeaderboard(huafei(), kvq::GAMETYPE_NORMAL);
  // Copied rather than bound by reference, because later requests append to the recorded calls.
  const servicestest::SdkCall call = last("getUserRangeRank");
  EXPECT_EQ(call.text(2), "huafei_zongbang");
  // The one row belongs to the logged-in player, "me", and is left out.
  ASSERT_TRUE(answer(call.handle(3), R"([{"rank":8,"score":900,"userID":"me"}])"));
  EXPECT_TRUE(scores.empty()) << "only the player: nothing to beat";
  // The empty outcome was not cached as a score, so this read is a miss again; the answer below
  // goes to the newest request.
  EXPECT_EQ(InfoManager::getInstance().prevScoreForLeaderboard(huafei(), kvq::GAMETYPE_NORMAL).first, -1);
  // The row with rank "x" is skipped, and the score "950" is accepted although it is text.
  ASSERT_TRUE(answer(last("getUserRangeRank").handle(3),
                     R"([{"rank":8,"score":900,"userID":"me"},{"rank":"x"},{"rank":7,"score":"950","userID":"u7"}])"));
  EXPECT_EQ(scores, std::vector<long long>{950});
  EXPECT_EQ(InfoManager::getInstance().prevScoreForLeaderboard(huafei(), kvq::GAMETYPE_NORMAL).first, 950);
  InfoManager::getInstance().clearPrevScore(huafei(), kvq::GAMETYPE_NORMAL);
  EXPECT_EQ(InfoManager::getInstance().prevScoreForLeaderboard(huafei(), kvq::GAMETYPE_NORMAL).first, -1);
}

TEST_F(StatsAndCachesTest, PagesKeepTheirPlaceholderAndErrorsForTwoMinutes) {
  std::vector<json> pages;
  mRankData::getInstance().events()->addEventListener("event_huafei_zongbang",
                                                      [&pages](const qv::QvEvent& e) { pages.push_back(e.json()); });
  auto [first, event] = mRankData::getInstance().getData("huafei_zongbang");
  // The placeholder is itself cached, which is how the second read knows that a request is already
  // running.
  EXPECT_EQ(first, (json{{"isRefreshing", true}}));
  EXPECT_EQ(event, "event_huafei_zongbang");
  EXPECT_EQ(mRankData::getInstance().getData("huafei_zongbang").first, (json{{"isRefreshing", true}}));
  ASSERT_EQ(callsOf("getLeaderboard").size(), 1u) << "one request while one is under way";

  // Handle 5 is the failure callback, handle 4 the success one. For code "1" the SDK's message is
  // passed on as errmsg; code "9" at the end of this test gets the general text instead.
  ASSERT_TRUE(answer(last("getLeaderboard").handle(5), R"({"code":"1","msg":"小主未登录~~"})"));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0]["errmsg"], "小主未登录~~");
  // An error is kept as long as a page: still served at 119 seconds, replaced by a new placeholder
  // and request at 120.
  advance(119);
  EXPECT_TRUE(mRankData::getInstance().getData("huafei_zongbang").first["hasError"]);
  advance(1);
  EXPECT_EQ(mRankData::getInstance().getData("huafei_zongbang").first, (json{{"isRefreshing", true}}));
  ASSERT_EQ(callsOf("getLeaderboard").size(), 2u);

  // A page: cached, announced, and its score copied into the level record.
  ASSERT_TRUE(answer(last("getLeaderboard").handle(4), R"([{"rank":1,"score":99}])"));
  // A page needs two answers, the list and then the player's own rank. It is announced once, after
  // the second, since the event already carries myRank.
  ASSERT_TRUE(answer(last("getMyLeaderboardRank").handle(2), R"({"rank":4,"score":1234})"));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1]["myRank"], 4);
  EXPECT_EQ(pages[1]["hasError"], false);
  EXPECT_EQ(mRankData::getInstance().getData("huafei_zongbang").first, pages[1]);
  EXPECT_EQ(guankaRow(2)["hisBestScoreNm"], 1234);

  // The page was still fresh, so the placeholder that follows shows that clearAll() dropped it.
  mRankData::getInstance().clearAll();
  EXPECT_TRUE(mRankData::getInstance().getData("huafei_zongbang").first["isRefreshing"]);
  ASSERT_TRUE(answer(last("getLeaderboard").handle(5), R"({"code":"9","msg":"x"})"));
  EXPECT_EQ(pages.back()["errmsg"], "获取失败");
}

TEST_F(StatsAndCachesTest, RanksManagersCacheTheirListAndRefresh) {
  RanksManager& nm = RanksManagerNm::getInstance();
  // The manager is a singleton and may hold records from earlier tests.
  nm.clear();
  EXPECT_EQ(nm.getRankType(), "rankNm");
  EXPECT_EQ(nm.getNotifyKey(), "EVT_REPORTSCORE_GLOBAL");
  ASSERT_GT(nm.count(), 0);
  std::optional<json> rec = nm.dataForGamemode(2);
  ASSERT_TRUE(rec);
  EXPECT_EQ((*rec)["id"], "huafei_zongbang");
  std::vector<json> done;
  nm.events()->addEventListener("onDone", [&done](const qv::QvEvent& e) { done.push_back(e.json()); });
  nm.refreshDataForGamemode(2);
  nm.refreshDataForGamemode(2);
  ASSERT_EQ(callsOf("getLeaderboard").size(), 1u) << "a refresh under way is not started again";
  // An empty list is still a successful page, so the record ends up with isAvailable true.
  ASSERT_TRUE(answer(last("getLeaderboard").handle(4), "[]"));
  ASSERT_TRUE(answer(last("getMyLeaderboardRank").handle(2), R"({"rank":2,"score":777})"));
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0]["isAvailable"], true);
  EXPECT_EQ(guankaRow(2)["hisBestScoreNm"], 777);
  nm._markDirty();
  // The record is rebuilt from configuration, so what the refresh had added to it is gone.
  EXPECT_FALSE(nm.dataForGamemode(2)->contains("isAvailable")) << "a dirty manager starts over";
  nm.clear();
  RanksManagerLg::getInstance()._markDirty();
  EXPECT_TRUE(RanksManagerLg::getInstance().isDirty());
}

TEST_F(StatsAndCachesTest, ReloginWatchIsRegisteredOnceAndOnlyActsWhileLoggedOut) {
  services::installQuenloHooks();
  // The watch is asked for again, directly and through the hook. A duplicate registration would
  // show as more than one login at the end.
  quenlo::serviceHooks().watchForRelogin();
  mOfflineSync::watchForRelogin();
  uifunc::dispatchEvent(netchecker::EVT_NETWORK_STATE_UPDATED, true);
  EXPECT_TRUE(callsOf("login").empty()) << "logged in: nothing happens";

  Request::register_or_login();  // a new run's player, logged out
  // Losing the network must not trigger a login; the event has to carry true while the player is
  // logged out.
  uifunc::dispatchEvent(netchecker::EVT_NETWORK_STATE_UPDATED, false);
  EXPECT_TRUE(callsOf("login").empty());
  uifunc::dispatchEvent(netchecker::EVT_NETWORK_STATE_UPDATED, true);
  EXPECT_EQ(callsOf("login").size(), 1u) << "one login however often the watch was asked for";
}

TEST_F(StatsAndCachesTest, RewardMapsReachTheWatcherAndStatisticsThroughTheHooks) {
  services::installQuenloHooks();
  // One map feeds two receivers: the gold is counted under rankId, and 101008002 goes to the item
  // watcher, which unlocks mode 2.
  quenlo::handleRewards(json{{"101003001", 300}, {"101008002", 1}, {"rewardType", 2}, {"rankId", "huafei_zongbang"}});
  EXPECT_EQ(mUserStat::getGoldStatForRankId("huafei_zongbang"), 300);
  EXPECT_EQ(guankaRow(2)["unlocked"], 1);
  // The 300 from the map on top of the 100 the player already had.
  EXPECT_EQ(dbCount(kvq::ITEMID_GOLD), 400);
}

}  // namespace
