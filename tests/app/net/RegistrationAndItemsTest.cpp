// Registration, resume, items, purchases and unlocks against a real database.
#include <gtest/gtest.h>

#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/db/PUser.h"
#include "app/db/dbHelpers.h"
#include "app/libs/persistent/Connection.h"
#include "app/model/player/User.h"
#include "app/net/AnalyticsLink.h"
#include "app/net/Request.h"
#include "support/GameLog.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;
using requesttest::RequestWorld;

// Records what the handler reports to analytics.
class RecordingAnalytics : public SilentAnalyticsLink {
 public:
  // One line per report in arrival order, so comparing the whole vector also catches a report that
  // is extra, missing or out of order.
  std::vector<std::string> calls;
  void bonusDaoju(const std::string& item, long long amount, double price, int source) override {
    // The price is a double, and the purchase test expects a whole one to print without a
    // fraction: "bonusDaoju 101001001 2 60 6".
    calls.push_back(fmt::format("bonusDaoju {} {} {} {}", item, amount, price, source));
  }
  void recordGuankaUnlockMode(const std::string& name, const std::string& how) override {
    calls.push_back("unlock " + name + " " + how);
  }
  void buyDaoju(long long id, long long amount, long long price) override {
    // The "ga." prefix marks the reports of the buy methods. One purchase sends both this line and
    // a bonusDaoju line, and the tests check their order.
    calls.push_back(fmt::format("ga.buyDaoju {} {} {}", id, amount, price));
  }
  void buyDaojuPack(const json& items, long long price) override {
    // Only the number of entries is kept: a pack of two items for 100 reads "ga.buyDaojuPack 2
    // 100", whatever the items are.
    calls.push_back(fmt::format("ga.buyDaojuPack {} {}", items.size(), price));
  }
  void buyGuanka(long long id, long long price) override {
    calls.push_back(fmt::format("ga.buyGuanka {} {}", id, price));
  }
};

// The outcome of one call.
struct Outcome {
  // Two flags instead of one, so that a call which answered nothing (both false) can be told from
  // a failure.
  bool ok = false;
  bool failed = false;
  json response;
};

// Runs f with a success and a failure callback that write into one local Outcome, then returns it.
// Both hold a reference to that local, so the operation must answer before f returns; it is no use
// for an answer that arrives later.
template <class F>
Outcome call(F&& f) {
  Outcome o;
  f([&o](const Request::Response& r) { o.ok = true, o.response = r; },
    [&o](const Request::Response& r) { o.failed = true, o.response = r; });
  return o;
}

// Gives 0 when the response carries no error record. A test that expects a nonzero code therefore
// fails on a success as well as on a wrong code.
int errcode(const Outcome& o) {
  const json* e = Request::errorOf(o.response);
  return e ? (*e)["errcode"].get<int>() : 0;
}

class RegistrationAndItemsTest : public RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    // The recorder is in place before a test registers its player, so registration's own calls
    // would be recorded too. The tests that compare the whole vector thereby also show that
    // registering reports nothing.
    analytics = std::make_shared<RecordingAnalytics>();
    setAnalyticsLink(analytics);
  }
  // The same object as the installed link, kept under its own type so that a test can read calls.
  std::shared_ptr<RecordingAnalytics> analytics;
};

// The starting state the other tests calculate from: 100 gold (101003001), two of item 101001001
// and eight levels, of which only gamemode 14 is open.
TEST_F(RegistrationAndItemsTest, RegistrationMakesOneCurrentPlayerWithStartingItemsAndEveryLevel) {
  registerPlayer();
  auto users = rows("PUser");
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0]["isCur"], 1);
  EXPECT_EQ(users[0]["usertype"], "USERTYPE_V2");
  EXPECT_EQ(users[0]["archiveTS"], -1);
  EXPECT_EQ(users[0]["ktuser"], "");
  EXPECT_EQ(dbCount(101003001), 100);
  EXPECT_EQ(dbCount(101001001), 2);
  auto levels = rows("PGuanka");
  ASSERT_EQ(levels.size(), 8u);
  for (const json& g : levels) {
    EXPECT_EQ(g["unlocked"], g["gamemode"] == 14 ? 1 : 0) << g.dump();
    // 9999 stands for "no result yet" in the Lg scores, where the lower score wins; with 0 there,
    // no later game could ever be better. The Nm scores count upwards and so start at 0.
    EXPECT_EQ(g["hisBestScoreLg"], 9999);
    EXPECT_EQ(g["wkyBestScoreLg"], 9999);
    EXPECT_EQ(g["hisBestScoreNm"], 0);
  }
  // From here on the player in memory is checked against the rows just read, since registration
  // has to fill both alike.
  EXPECT_EQ(CurUser->getId(), users[0]["id"]);
  EXPECT_EQ(CurUser->gold(), 100);
  EXPECT_EQ(CurUser->unlockedGuankaCount(), 1);
  EXPECT_TRUE(CurUser->isGuankaUnlocked(101004014));
  EXPECT_EQ(CurUser->getUserType(), "USERTYPE_V2");
}

// Each bad entry has an id or a number that a signed 64-bit integer cannot hold: 1e308, -1e19, or
// 18446744073709551615, which is one less than 2 to the 64th. Converting such a value unchecked
// would give an arbitrary item or count, so the whole registration is refused.
TEST_F(RegistrationAndItemsTest, AStartingItemWithANumberOutOfRangeFailsRegistrationWithALogLine) {
  const json good = {{"id", 101003001}, {"num", 7}};
  for (const json& bad :
       {json{{"id", 1e308}, {"num", 1}}, json{{"id", -1e19}, {"num", 2}}, json{{"id", 101001001}, {"num", -1e19}},
        json{{"id", 101001002}, {"num", 1e308}}, json{{"id", 101001002}, {"num", 18446744073709551615ull}}}) {
    SCOPED_TRACE(bad.dump());
    // The good item stands before the bad one. A registration that kept what it had written so far
    // would leave the player's row or seven gold behind, and the two empty tables below rule that
    // out.
    setTable("client_config/user.json", json::array({{{"id", 1}, {"items", json::array({good, bad})}}}));
    // A log for this round only, so the count of 1 below means one line per refused registration
    // and not a running total.
    testsupport::GameLog log(tmp_.file("log"));
    auto o = call([](auto ok, auto fail) { Request::register_or_login(ok, fail); });
    EXPECT_TRUE(o.failed);
    EXPECT_EQ(errcode(o), Request::ERR_BAD_ARGUMENT);
    EXPECT_EQ(log.count("refused a starting item of the wrong type"), 1);
    EXPECT_TRUE(rows("PUser").empty()) << "rolled back";
    EXPECT_TRUE(rows("PItem").empty());
    EXPECT_FALSE(CurUser);
  }
}

TEST_F(RegistrationAndItemsTest, SecondRegistrationUnmarksTheFirstAndReplacesCurUser) {
  registerPlayer();
  // This copy keeps the first player alive after CurUser moves on, so its pointer can be compared
  // and its events dispatched below.
  auto first = CurUser;
  int heard = 0;
  first->addEventListener(kvq::EVT_ITEM_UPDATED, [&heard](const qv::QvEvent&) { ++heard; });
  Request::fastRegister();
  auto users = rows("PUser");
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[0]["isCur"], 0);
  EXPECT_EQ(users[1]["isCur"], 1);
  EXPECT_NE(CurUser, first);
  EXPECT_EQ(CurUser->getId(), users[1]["id"]);
  // Set back because registering may itself have raised the event; only the dispatch on the next
  // line is to be counted.
  heard = 0;
  first->events().dispatchEvent(kvq::EVT_ITEM_UPDATED);
  EXPECT_EQ(heard, 0) << "listeners of the replaced player are gone";
}

TEST_F(RegistrationAndItemsTest, RegisterOrLoginRegistersOnceThenResumes) {
  registerPlayer();
  Request::setKV("music", "on");
  Request::accquireItems(json::array({{{"itemid", 101003001}, {"num", 5}}}));
  // Acts as a restart: the memory is dropped and the rows stay. The next registerPlayer() has to
  // find the player again, with 100 + 5 = 105 gold, and must not add a second one.
  CurUser.reset();
  registerPlayer();
  EXPECT_EQ(rows("PUser").size(), 1u);
  EXPECT_EQ(CurUser->gold(), 105);
  EXPECT_EQ(CurUser->getKV("music"), "on");
  EXPECT_EQ(CurUser->getAllGuankas().size(), 8u);
}

TEST_F(RegistrationAndItemsTest, ResumeOfARowWithoutUsertypeAnswersV1AndLeavesTheRow) {
  registerPlayer();
  // A row with no usertype and with a kvstore that does not parse. Resuming must survive both: the
  // type reads as V1 without being written back, and the broken store reads as empty.
  PUser::execute_sql("update PUser set usertype = NULL, kvstore = 'not json'");
  registerPlayer();
  EXPECT_EQ(CurUser->getUserType(), "USERTYPE_V1");
  EXPECT_TRUE(rows("PUser")[0]["usertype"].is_null());
  EXPECT_TRUE(CurUser->getKVStore().empty());
}

// accquireItems adds to the count and syncItems replaces it. The item starts with no count, goes
// to 5, then to 5 - 2 = 3, and is then set to 7.
TEST_F(RegistrationAndItemsTest, AcquireAndSyncAnswerTheirDeltas) {
  registerPlayer();
  auto a = call([](auto ok, auto fail) {
    Request::accquireItems(json::array({{{"itemid", 101001003}, {"num", 5}}}), ok, fail);
  });
  auto b = call([](auto ok, auto fail) {
    Request::accquireItems(json::array({{{"itemid", 101001003}, {"num", -2}}}), ok, fail);
  });
  ASSERT_TRUE(b.ok);
  EXPECT_EQ(b.response["body"]["items"][0]["delta"], -2);
  EXPECT_EQ(CurUser->countForItemid(101001003), 3);
  auto c = call([](auto ok, auto fail) {
    Request::syncItems(json::array({{{"itemid", 101001003}, {"num", 7}}}), ok, fail);
  });
  // The delta of a sync is the number that was passed in, 7, and not the difference from the
  // earlier 3, which would be 4.
  EXPECT_EQ(c.response["body"]["items"][0]["delta"], 7);
  EXPECT_EQ(dbCount(101001003), 7);
  EXPECT_EQ(CurUser->countForItemid(101001003), 7);
  EXPECT_TRUE(a.ok);
}

TEST_F(RegistrationAndItemsTest, AcquiringAClaimedCardMakesASecondDefaultRow) {
  registerPlayer();
  // The card was never unlocked, so the claim itself makes its first row, already in the claimed
  // state.
  Request::claimIllustratedReward(102000002);
  Request::accquireItems(json::array({{{"itemid", 102000002}, {"num", 1}}}));
  auto cards = PUser::execute_sql("select state, num from PItem where itemid = 102000002 order by id");
  // An acquired card does not join the claimed row. It gets its own row in the default state, so
  // one itemid can have two rows and a lookup by itemid alone is not unique.
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0]["state"], "CHAR_ILLUSTRATED_CLAIMED");
  EXPECT_EQ(cards[1]["state"], "default");
}

// Checks the rows through the snapshot and the player in memory through the gold, since a refusal
// must leave both alone. In the list with two entries the first is good: gold would stand at 105
// if entries were applied before the whole list was checked.
TEST_F(RegistrationAndItemsTest, BadItemArgumentsAreRefusedAndNothingIsWritten) {
  registerPlayer();
  const json before = snapshot();
  const long long gold = CurUser->gold();
  const json cases[] = {
      json::array({{{"itemid", "abc"}, {"num", 1}}}),
      json::array({{{"itemid", 42}, {"num", 1}}}),
      json::array({{{"itemid", 101001001}, {"num", "many"}}}),
      json::array({{{"itemid", 101001001}, {"num", 5000000000LL}}}),
      json::array({{{"itemid", 101003001}, {"num", -101}}}),                            // would leave gold below 0
      json::array({{{"itemid", 101003001}, {"num", 5}}, {{"itemid", 0}, {"num", 1}}}),  // second entry bad
      json::object({{"itemid", 101003001}}),
      json::array({7}),
  };
  for (const json& list : cases) {
    auto o = call([&list](auto ok, auto fail) { Request::accquireItems(list, ok, fail); });
    EXPECT_TRUE(o.failed) << list.dump();
    EXPECT_EQ(errcode(o), Request::ERR_BAD_ARGUMENT) << list.dump();
  }
  // A negative number is a valid change for accquireItems, but here it would be the new count, and
  // a count cannot be below 0.
  auto s = call([](auto ok, auto fail) {
    Request::syncItems(json::array({{{"itemid", 101001001}, {"num", -1}}}), ok, fail);
  });
  EXPECT_TRUE(s.failed);
  // A negative cost would hand out items instead of taking them.
  auto c = call([](auto ok, auto fail) { Request::costItem(101001001, -3, ok, fail); });
  EXPECT_TRUE(c.failed);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(CurUser->gold(), gold);
}

// Spending more than the player has is no error: 2 - 5 stops at 0. The answer then gives the
// resulting num without a delta, so a caller can't learn from it how many were really taken.
TEST_F(RegistrationAndItemsTest, CostNeverGoesBelowZeroAndAnswersForMissingRows) {
  registerPlayer();
  auto o = call([](auto ok, auto fail) { Request::costItem(101001001, 5, ok, fail); });
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.response["body"]["items"][0]["num"], 0);
  EXPECT_FALSE(o.response["body"]["items"][0].contains("delta"));
  EXPECT_EQ(dbCount(101001001), 0);
  EXPECT_EQ(CurUser->countForItemid(101001001), 0);
  // A count of 0 is the same as not having the item.
  EXPECT_FALSE(CurUser->hasItem(101001001));
  // The player has no row of this item. The call still succeeds, with an empty list, so callers
  // must not read items[0] without looking.
  auto none = call([](auto ok, auto fail) { Request::costItem(101001003, 1, ok, fail); });
  ASSERT_TRUE(none.ok);
  EXPECT_TRUE(none.response["body"]["items"].empty());
}

TEST_F(RegistrationAndItemsTest, BuyWithExactGoldSucceedsAndAnnouncesAfterTheCallback) {
  registerPlayer();
  // Exactly the price of two at 30 each, which tests the edge: gold equal to the price is enough.
  Request::syncItems(json::array({{{"itemid", 101003001}, {"num", 60}}}));
  listen("EVT_ON_BUY_DAOJU");
  bool callbackSawNoEvent = false;
  auto o = call([&](auto, auto fail) {
    Request::buy(
        101001001, 2, [&](const Request::Response&) { callbackSawNoEvent = seen.empty(); }, fail);
  });
  EXPECT_FALSE(o.failed);
  EXPECT_TRUE(callbackSawNoEvent);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].payload, (json{{"itemid", 101001001}, {"num", 2}}));
  EXPECT_EQ(CurUser->gold(), 0);
  // The two bought come on top of the two the player started with.
  EXPECT_EQ(CurUser->countForItemid(101001001), 4);
  EXPECT_EQ(dbCount(101003001), 0);
  EXPECT_EQ(analytics->calls, (std::vector<std::string>{"bonusDaoju 101001001 2 60 6", "ga.buyDaoju 101001001 2 60"}));
}

TEST_F(RegistrationAndItemsTest, BuyWithShortGoldFailsWith1001AndChangesNothing) {
  registerPlayer();
  // Taken after registration and compared after the refusal, so a charge or an item written before
  // the gold check would show up.
  const json before = snapshot();
  listen("EVT_ON_BUY_DAOJU");
  auto o = call([](auto ok, auto fail) { Request::buy(101001001, 4, ok, fail); });  // 120 > 100
  EXPECT_TRUE(o.failed);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(errcode(o), 1001);
  EXPECT_EQ((*Request::errorOf(o.response))["errmsg"], "元宝不足");
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(CurUser->gold(), 100);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(analytics->calls.empty());
}

TEST_F(RegistrationAndItemsTest, BuyRefusesCountsBelowOneAndItemsWithoutAPrice) {
  registerPlayer();
  const json before = snapshot();
  // Two thousand million pieces cost far more than the player's gold, yet the answer is a bad
  // argument and not short gold: the count is refused before the price is weighed.
  for (long long num : {0LL, -1LL, 2000000000LL}) {
    auto o = call([num](auto ok, auto fail) { Request::buy(101001001, num, ok, fail); });
    EXPECT_EQ(errcode(o), Request::ERR_BAD_ARGUMENT) << num;
  }
  for (long long item : {101003001LL, 101001009LL, 5LL}) {  // gold has no price; no row; no scheme
    auto o = call([item](auto ok, auto fail) { Request::buy(item, 1, ok, fail); });
    EXPECT_EQ(errcode(o), Request::ERR_BAD_ARGUMENT) << item;
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(RegistrationAndItemsTest, BuyDaojusChargesThePackPriceOrFailsWhenShort) {
  registerPlayer();
  // The caller names the price of the whole pack; single prices play no part. With 100 gold, 101
  // is refused and 100 goes through.
  const json pack = json::array({{{"itemid", 101001002}, {"num", 3}}, {{"itemid", 101001003}, {"num", 1}}});
  const json before = snapshot();
  auto shortGold = call([&pack](auto ok, auto fail) { Request::buyDaojus(pack, 101, ok, fail); });
  EXPECT_TRUE(shortGold.failed);
  EXPECT_EQ(errcode(shortGold), 1001);
  EXPECT_EQ(snapshot(), before);

  // One entry with a count of 0 refuses the pack, although the gold would cover the price of 10.
  auto zero = call([](auto ok, auto fail) {
    Request::buyDaojus(json::array({{{"itemid", 101001002}, {"num", 0}}}), 10, ok, fail);
  });
  EXPECT_EQ(errcode(zero), Request::ERR_BAD_ARGUMENT);

  auto exact = call([&pack](auto ok, auto fail) { Request::buyDaojus(pack, 100, ok, fail); });
  ASSERT_TRUE(exact.ok);
  const json& items = exact.response["body"]["items"];
  // The pack's two entries keep their order and the gold comes last as a third, with the price as
  // a negative delta.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]["delta"], 3);
  EXPECT_EQ(items[2]["delta"], -100);
  EXPECT_EQ(CurUser->gold(), 0);
  EXPECT_EQ(CurUser->countForItemid(101001002), 3);
  // Only the last report is compared, so what comes before it is left open here.
  EXPECT_EQ(analytics->calls.back(), "ga.buyDaojuPack 2 100");
}

// A level's item id is 101004000 plus its gamemode, so mode 2 is 101004002. Its price of 600 takes
// the gold to exactly 0, and a switch under that id records that gold paid for it.
TEST_F(RegistrationAndItemsTest, UnlockByGoldPaysTheLevelPriceAndRemembersIt) {
  registerPlayer();
  Request::syncItems(json::array({{{"itemid", 101003001}, {"num", 600}}}));
  auto o = call([](auto ok, auto fail) { Request::unlockGamemodeByGold(2, ok, fail); });
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(CurUser->gold(), 0);
  EXPECT_TRUE(CurUser->isGuankaUnlocked(101004002));
  EXPECT_EQ(guankaRow(2)["unlocked"], 1);
  EXPECT_EQ(GlobalSwitch::get("kGuankaUnlockedByGold_101004002"), true);
  EXPECT_EQ(analytics->calls, (std::vector<std::string>{"unlock huafei byGold", "ga.buyGuanka 101004002 600"}));
}

TEST_F(RegistrationAndItemsTest, UnlockByGoldFailsWhenShortNotForSaleOrUnknown) {
  registerPlayer();
  const json before = snapshot();
  struct Case {
    int mode;
    // With 100 gold, level 3 is too dear, level 0 is not sold for gold, and no level has gamemode
    // 5. Each reason has its own code, so a caller can tell them apart.
    int errcode;
  } cases[] = {{3, 1001}, {0, Request::ERR_NOT_FOR_SALE}, {5, Request::ERR_UNKNOWN_GUANKA}};
  for (const Case& c : cases) {
    auto o = call([&c](auto ok, auto fail) { Request::unlockGamemodeByGold(c.mode, ok, fail); });
    EXPECT_TRUE(o.failed) << c.mode;
    EXPECT_EQ(errcode(o), c.errcode) << c.mode;
  }
  EXPECT_EQ(snapshot(), before);
  // The switch was never written: it reads as null, not as false.
  EXPECT_TRUE(GlobalSwitch::get("kGuankaUnlockedByGold_101004003").is_null());
}

TEST_F(RegistrationAndItemsTest, UnlocksSetAndClearTheFlagsAndReportOnlyANewUnlock) {
  registerPlayer();
  Request::unlockGamemode(2);
  EXPECT_TRUE(CurUser->isGuankaUnlocked(101004002));
  // The level is open already, so this repeat must not add a second "byHand" line.
  Request::unlockGamemode(2, true);
  EXPECT_EQ(analytics->calls, (std::vector<std::string>{"unlock huafei byHand"}));
  Request::unlockGamemode(2, false);
  EXPECT_FALSE(CurUser->isGuankaUnlocked(101004002));
  EXPECT_EQ(guankaRow(2)["unlocked"], 0);
  Request::unlockGodness(2);
  EXPECT_TRUE(CurUser->isGodnessUnlocked(101004002));
  Request::unlockGodnessByGuankaId(101004002, false);
  EXPECT_FALSE(CurUser->isGodnessUnlocked(101004002));
  Request::unlockGamemodeByGuankaId(101004003);
  EXPECT_TRUE(CurUser->isGuankaUnlocked(101004003));
  // Still the one report from the first unlock. Locking, the godness flags and the unlock by
  // guanka id of level 3 add none.
  EXPECT_EQ(analytics->calls.size(), 1u);
}

TEST_F(RegistrationAndItemsTest, UnknownLevelAlwaysGetsAFailureAnswer) {
  registerPlayer();
  const json before = snapshot();
  // Calls that name a level by gamemode and calls that name it by item id are mixed on purpose:
  // both ways of lookup have to answer instead of returning in silence.
  std::vector<Outcome> outcomes = {
      call([](auto ok, auto fail) { Request::unlockGamemode(8, true, ok, fail); }),
      call([](auto ok, auto fail) { Request::unlockGodnessByGuankaId(101004099, true, ok, fail); }),
      call([](auto ok, auto fail) { Request::clearLevelDataNM(42, ok, fail); }),
      call([](auto ok, auto fail) { Request::saveGameDataNM(5, nullptr, ok, fail); }),
      call([](auto ok, auto fail) { Request::reportScoreNM(8, 10, ok, fail); }),
  };
  for (const Outcome& o : outcomes) {
    EXPECT_TRUE(o.failed);
    EXPECT_EQ(errcode(o), Request::ERR_UNKNOWN_GUANKA);
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(RegistrationAndItemsTest, ALevelTouchedForTheFirstTimeGetsTheDefaultRow) {
  registerPlayer();
  // The level joins the table after the player has registered, so no row was made for it. The
  // unlock has to make one with the same defaults registration gives, 9999 for the Lg scores
  // included, and then set its flag.
  json levels = requesttest::defaultTables()["client_config/guankaIOS.json"];
  levels.push_back({{"id", 101004010}, {"gamemode", 10}, {"ename", "yelanyi"}, {"gold2unlock", 1800}});
  setTable("client_config/guankaIOS.json", levels);
  Request::unlockGamemode(10);
  const json row = guankaRow(10);
  EXPECT_EQ(row["unlocked"], 1);
  EXPECT_EQ(row["hisBestScoreLg"], 9999);
  EXPECT_EQ(row["wkyBestScoreLg"], 9999);
  EXPECT_EQ(row["wkyBestScoreSk"], 0);
  EXPECT_EQ(row["puser_id"], CurUser->getId());
  // The new row has to reach the player in memory too, with its defaults and not only with the
  // flag.
  ASSERT_TRUE(CurUser->getGuankaByItemid(101004010));
  EXPECT_EQ(CurUser->getGuankaByItemid(101004010)->hisBestScoreLg, 9999);
}

TEST_F(RegistrationAndItemsTest, AddGuankasMakesMissingRowsAndUnlocksTheTutorial) {
  registerPlayer();
  // Brings the rows into a state registration does not leave: the tutorial level locked and level
  // 3 gone. Resuming reads them as they are, so level 3 is missing until addGuankas() makes it
  // again, seven rows becoming eight.
  PUser::execute_sql("update PGuanka set unlocked = 0 where gamemode = 14");
  PUser::execute_sql("delete from PGuanka where gamemode = 3");
  registerPlayer();  // resumes
  EXPECT_FALSE(CurUser->getGuankaByItemid(101004003));
  Request::addGuankas();
  EXPECT_EQ(rows("PGuanka").size(), 8u);
  EXPECT_EQ(guankaRow(14)["unlocked"], 1);
  EXPECT_EQ(guankaRow(3)["hisBestScoreLg"], 9999);
  EXPECT_TRUE(CurUser->getGuankaByItemid(101004003));
  EXPECT_TRUE(CurUser->isGuankaUnlocked(101004014));
}

TEST_F(RegistrationAndItemsTest, CardsUnlockAndPayTheirRewardOnce) {
  registerPlayer();
  listen("EVT_CLAIM_ILLUSTRATION_REWARD");
  auto u = call([](auto ok, auto fail) { Request::unlockCharIllustrated(102000001, ok, fail); });
  ASSERT_TRUE(u.ok);
  EXPECT_EQ(u.response["body"]["items"][0]["delta"], 1);
  EXPECT_EQ(CurUser->countForItemid(102000001), 1);
  // The reward is 50 gold, 100 becoming 150, and the card's state changes to claimed.
  Request::claimIllustratedReward(102000001);
  EXPECT_EQ(CurUser->getItemByItemId(102000001)->getState(), "CHAR_ILLUSTRATED_CLAIMED");
  EXPECT_EQ(CurUser->gold(), 150);
  EXPECT_EQ(seen.size(), 1u);

  // A card without a reward item changes only its own row.
  const json items = rows("PItem");
  // This card was never unlocked, so the claim adds its row: one more than before, and no gold.
  Request::claimIllustratedReward(102000002);
  EXPECT_EQ(rows("PItem").size(), items.size() + 1);
  EXPECT_EQ(CurUser->gold(), 150);

  // An ordinary item is not a card, so there is nothing to claim.
  auto bad = call([](auto ok, auto fail) { Request::claimIllustratedReward(101001001, ok, fail); });
  EXPECT_EQ(errcode(bad), Request::ERR_BAD_ARGUMENT);
}

TEST_F(RegistrationAndItemsTest, MigrationsAnswerSuccessAndChangeNothing) {
  registerPlayer();
  const json before = snapshot();
  auto o = call([](auto ok, auto fail) { Request::migrateData(ok, fail); });
  EXPECT_TRUE(o.ok);
  auto k = call([](auto ok, auto fail) { Request::migrateKtplayData(ok, fail); });
  EXPECT_TRUE(k.ok);
  EXPECT_EQ(snapshot(), before);
}

// A write that SQLite refuses in the middle of an operation rolls back every
// row of it and leaves CurUser as it was.
TEST_F(RegistrationAndItemsTest, AFailedWriteRollsTheWholeOperationBack) {
  registerPlayer();
  Request::syncItems(json::array({{{"itemid", 101003001}, {"num", 700}}}));
  // Every update of PGuanka now aborts. The 700 gold covers the price of 600, so the unlock gets
  // past its gold check and fails only at the level's row; a charge written by then has to be
  // undone.
  PUser::execute_sql("create trigger refuse before update on PGuanka begin select raise(abort, 'refused'); end");
  const json before = snapshot();
  auto o = call([](auto ok, auto fail) { Request::unlockGamemodeByGold(2, ok, fail); });
  EXPECT_TRUE(o.failed);
  EXPECT_EQ(errcode(o), Request::ERR_DATABASE);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(CurUser->gold(), 700);
  EXPECT_FALSE(CurUser->isGuankaUnlocked(101004002));
  EXPECT_TRUE(GlobalSwitch::get("kGuankaUnlockedByGold_101004002").is_null());
}

TEST_F(RegistrationAndItemsTest, AFailedRegistrationKeepsThePlayerThatWasCurrent) {
  registerPlayer();
  auto first = CurUser;
  // The new player's levels cannot be inserted. By then the first player may have lost its current
  // mark, and the rollback has to give it back.
  PUser::execute_sql("create trigger refuse before insert on PGuanka begin select raise(abort, 'refused'); end");
  const json before = snapshot();
  auto o = call([](auto ok, auto fail) { Request::fastRegister(ok, fail); });
  EXPECT_TRUE(o.failed);
  EXPECT_EQ(snapshot(), before);
  // The same object, not just an equal one: CurUser is replaced only after a registration has
  // succeeded.
  EXPECT_EQ(CurUser, first);
  EXPECT_EQ(dbHelpers::getCurUser()->id, first->getId());
}

}  // namespace
