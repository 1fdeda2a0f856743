// Saved games, best scores per game type, leaderboard reports, weekly games,
// check-in and the key-value store against a real database.
#include <gtest/gtest.h>

#include "app/db/PGuanka.h"
#include "app/db/PUser.h"
#include "app/model/player/User.h"
#include "app/net/AnalyticsLink.h"
#include "app/net/PublisherLink.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/TimeService.h"
#include "app/utilities/qvDatetime.h"
#include "support/RequestTestSupport.h"

namespace {

using nlohmann::json;
using requesttest::localMillis;
using requesttest::RequestWorld;

// A logged-in publisher whose reports wait until the test answers them.
class FakePublisher : public PublisherLink {
 public:
  bool loggedIn = true;
  // One report with its two callbacks, kept so that the test decides when each is answered, in
  // which order and whether at all.
  struct Report {
    std::string board;
    long long score;
    OnOk ok;
    OnFail fail;
  };
  std::vector<Report> reports;
  bool dirty = false;
  bool isLoggedIn() const override { return loggedIn; }
  void reportScore(const std::string& board, long long score, OnOk ok, OnFail fail) override {
    // Nothing is answered here. The callbacks are moved in and stay valid until the test calls
    // them.
    reports.push_back({board, score, std::move(ok), std::move(fail)});
  }
  bool isUploadDirty() const override { return dirty; }
  void setUploadDirty(bool d) override { dirty = d; }
};

// Says that the device is modified, and is otherwise silent.
class ModifiedDevice : public SilentAnalyticsLink {
 public:
  bool isDeviceModified() const override { return true; }
};

// A saved game the handler accepts: bestscore and curscore as numbers and a layout. The refusal
// test below leaves out or spoils one of these at a time.
json game(long long best, long long cur = 10) {
  return {{"bestscore", best}, {"curscore", cur}, {"layout", json::array()}, {"maxtile", json::object()}};
}

class ScoresAndSavesTest : public RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    registerPlayer();
    // A level of the player now in CurUser, so merged answers show up in it. After another
    // registerPlayer() CurUser is a new player and the level has to be fetched again.
    level0 = CurUser->getGuankaByItemid(101004000);
    ASSERT_TRUE(level0);
  }
  std::shared_ptr<mGuanka> level0;
};

TEST_F(ScoresAndSavesTest, NormalSaveKeepsTheHigherBestAndAnEmptySaveClearsTheGame) {
  Request::saveGameDataNM(101004000, game(800, 300));
  EXPECT_EQ(level0->hisBestScoreNm, 800);
  ASSERT_TRUE(level0->savedNm);
  EXPECT_EQ((*level0->savedNm)["curscore"], 300);
  // The new game replaces the old one, but its best of 500 is below 800, so the 800 stays.
  Request::saveGameDataNM(101004000, game(500));
  EXPECT_EQ(level0->hisBestScoreNm, 800);
  EXPECT_EQ(guankaRow(0)["hisBestScoreNm"], 800);
  // A null game clears only the saved game, stored as an empty string; the best score is kept.
  Request::saveGameDataNM(101004000, nullptr);
  EXPECT_FALSE(level0->savedNm);
  EXPECT_EQ(guankaRow(0)["savedNm"], "");
  EXPECT_EQ(level0->hisBestScoreNm, 800);
  // A restart does not bring the reset game back.
  registerPlayer();
  EXPECT_FALSE(CurUser->getGuankaByItemid(101004000)->savedNm);
}

TEST_F(ScoresAndSavesTest, BadSavedGamesAreRefusedAndTheStoredGameStays) {
  Request::saveGameDataNM(101004000, game(100));
  const json before = snapshot();
  // In order: a list, a text, a game without bestscore, one whose bestscore is a text, and one
  // without layout.
  const json bad[] = {json::array({1, 2}), json("text"), json{{"curscore", 1}, {"layout", json::array()}},
                      json{{"bestscore", "high"}, {"curscore", 1}, {"layout", json::array()}},
                      json{{"bestscore", 1}, {"curscore", 1}}};
  for (const json& saved : bad) {
    bool failed = false;
    Request::saveGameDataNM(101004000, saved, {}, [&failed](const Request::Response& r) {
      failed = Request::errorOf(r) && (*Request::errorOf(r))["errcode"] == Request::ERR_BAD_ARGUMENT;
    });
    EXPECT_TRUE(failed) << saved.dump();
    // The weekly save has to refuse the same games. It passes no callback, so the snapshot at the
    // end is what shows it.
    Request::saveGameDataWkSkill(101004000, saved);
  }
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(level0->hisBestScoreNm, 100);
}

TEST_F(ScoresAndSavesTest, ASavedGameWhoseLayoutAReplayDroppedIsStored) {
  // The layout is there but null, which is accepted; a game with no layout key at all is refused.
  const json dropped{{"bestscore", 700}, {"curscore", 0}, {"layout", nullptr}};
  bool ok = false;
  Request::saveGameDataNM(101004000, dropped, [&ok](const Request::Response&) { ok = true; });
  EXPECT_TRUE(ok);
  ASSERT_TRUE(level0->savedNm);
  EXPECT_TRUE((*level0->savedNm)["layout"].is_null());
  EXPECT_EQ(level0->hisBestScoreNm, 700);
}

TEST_F(ScoresAndSavesTest, WeeklySavesStampTheirFirstSaveAndKeepIt) {
  const auto wednesday = localMillis(2026, 12, 16, 9);
  setNow(wednesday);
  Request::saveGameDataWkNormal(101004000, game(120));
  ASSERT_TRUE(level0->savedWkNormal);
  // beginTS is stamped by the save, not by the caller. It is in milliseconds, so the check below
  // allows one millisecond of difference.
  const double begin = (*level0->savedWkNormal)["beginTS"].get<double>();
  EXPECT_NEAR(begin, static_cast<double>(wednesday), 1.0);
  EXPECT_EQ(level0->wkyBestScoreNm, 120);
  // The second save falls in the same week, so it must keep the first stamp: a new one would make
  // the game look younger than it is. The best stays 120, as 90 is lower.
  advance(2 * 86400.0);  // Friday, same week
  Request::saveGameDataWkNormal(101004000, game(90));
  EXPECT_EQ((*level0->savedWkNormal)["beginTS"].get<double>(), begin);
  EXPECT_EQ(level0->wkyBestScoreNm, 120);
  EXPECT_TRUE(level0->isValidGameWkNormal());

  Request::saveGameDataWkSkill(101004000, game(40));
  EXPECT_EQ(level0->wkyBestScoreSk, 40);
  EXPECT_TRUE(level0->isValidGameWkSkill());
  EXPECT_FALSE(level0->isValidGameWkNormal() && !level0->savedWkNormal);
}

TEST_F(ScoresAndSavesTest, ValidityChecksClearLastWeeksGameButKeepThisWeeks) {
  // The week turns between Friday and Saturday, so one day from here is enough to leave it.
  setNow(localMillis(2026, 12, 18, 20));  // a Friday
  Request::saveGameDataWkNormal(101004000, game(300));
  Request::saveGameDataWkSkill(101004000, game(200));
  Request::saveDaojusWk(101004000, json{{"101001002", 1}});

  json answer;
  // A game of this week needs no change, so the answer has a body but no guankas in it, and
  // nothing is merged.
  Request::checkValidityOfGuankaDataWkSkill(101004000, [&answer](const Request::Response& r) { answer = r; });
  EXPECT_TRUE(Request::bodyOf(answer));
  EXPECT_FALSE(Request::bodyOf(answer)->contains("guankas")) << "a valid game answers an empty body";
  EXPECT_EQ(level0->wkyBestScoreSk, 200);

  advance(86400.0);  // Saturday: a new week
  // Each check clears its own kind of weekly game and its best score, so both are needed.
  Request::checkValidityOfGuankaDataWkNormal(101004000);
  Request::checkValidityOfGuankaDataWkSkill(101004000);
  EXPECT_FALSE(level0->savedWkNormal);
  EXPECT_FALSE(level0->savedWkSkill);
  EXPECT_EQ(level0->wkyBestScoreNm, 0);
  EXPECT_EQ(level0->wkyBestScoreSk, 0);
  EXPECT_TRUE(level0->getDaojusWk().empty());
  // The week's items go as well, stored as an empty object and not as an empty string.
  EXPECT_EQ(guankaRow(0)["daojusWkSkill"], "{}");
}

TEST_F(ScoresAndSavesTest, AWeeklyGameOfTheSameWeekNumberAYearLaterIsNotValid) {
  setNow(localMillis(2025, 12, 17));
  Request::saveGameDataWkNormal(101004000, game(300));
  setNow(localMillis(2026, 12, 16));
  // Confirms the premise: both days have the same week number, so a check by number alone would
  // take last year's game as valid. weeknumber() is given seconds, hence the division by 1000.
  ASSERT_EQ(qv::datetime::weeknumber(localMillis(2025, 12, 17) / 1000),
            qv::datetime::weeknumber(localMillis(2026, 12, 16) / 1000));
  EXPECT_FALSE(level0->isValidGameWkNormal());
  Request::checkValidityOfGuankaDataWkNormal(101004000);
  EXPECT_FALSE(level0->savedWkNormal);
}

TEST_F(ScoresAndSavesTest, CheckingALevelWithoutAWeeklySaveClearsItAndAnswersTheRow) {
  json answer;
  // Without a save there is nothing valid to keep, so the level is cleared and its row sent back,
  // unlike the empty body for a valid game.
  Request::checkValidityOfGuankaDataWkSkill(101004002, [&answer](const Request::Response& r) { answer = r; });
  ASSERT_TRUE(Request::bodyOf(answer));
  EXPECT_EQ((*Request::bodyOf(answer))["guankas"][0]["itemid"], 101004002);
  EXPECT_EQ(guankaRow(2)["daojusWkSkill"], "{}");
}

TEST_F(ScoresAndSavesTest, SaveDaojusWkStoresAllThreeItems) {
  Request::saveDaojusWk(101004000, json{{"101001001", 1}});
  // Items that were not named are filled in with 0, so the stored object has all three keys. They
  // are texts in the row and numbers in memory.
  EXPECT_EQ(json::parse(guankaRow(0)["daojusWkSkill"].get<std::string>()),
            (json{{"101001001", 1}, {"101001002", 0}, {"101001003", 0}}));
  EXPECT_EQ(level0->getDaojusWk().at(101001001), 1);
  EXPECT_EQ(level0->getDaojusWk().at(101001002), 0);
  bool failed = false;
  Request::saveDaojusWk(101004000, json{{"101001001", -4}}, {}, [&failed](const Request::Response&) { failed = true; });
  EXPECT_TRUE(failed);
  // Null is accepted and still leaves three entries, not an empty map.
  Request::saveDaojusWk(101004000, nullptr);
  EXPECT_EQ(level0->getDaojusWk().size(), 3u);
}

TEST_F(ScoresAndSavesTest, ReportsKeepTheBetterScoreOfEachKind) {
  struct Case {
    // A call through a function pointer has no default arguments, so the loop passes both empty
    // callbacks itself.
    void (*report)(int, long long, Request::Callback, Request::Callback);
    long long first, second, expected;
    long long mGuanka::*field;
  } cases[] = {
      {Request::reportScoreNM, 500, 300, 500, &mGuanka::hisBestScoreNm},
      {Request::reportScoreWkNormal, 200, 250, 250, &mGuanka::wkyBestScoreNm},
      {Request::reportScoreWkSkill, 70, 60, 70, &mGuanka::wkyBestScoreSk},
      {Request::reportScoreLG, 35, 50, 35, &mGuanka::hisBestScoreLg},
  };
  for (const Case& c : cases) {
    c.report(0, c.first, {}, {});
    c.report(0, c.second, {}, {});
    EXPECT_EQ((*level0).*c.field, c.expected);
  }
  EXPECT_EQ(guankaRow(0)["hisBestScoreLg"], 35);
  EXPECT_EQ(guankaRow(0)["hisBestScoreNm"], 500);
}

TEST_F(ScoresAndSavesTest, NotLoggedInEveryReportIsAnnouncedAtOnceBeforeTheAnswer) {
  listen("EVT_REPORTSCORE_GLOBAL");
  listen("EVT_REPORTSCORE_LENGGONG");
  // Minus one means that the listener never ran; 0 is the best as it stood before the answer was
  // merged.
  long long bestWhenAnnounced = -1;
  uifunc::ListenerHandle h = uifunc::addListener("EVT_REPORTSCORE_GLOBAL", [&](const qv::QvEvent&) {
    bestWhenAnnounced = CurUser->getGuankaByItemid(101004000)->hisBestScoreNm;
  });
  Request::reportScoreNM(0, 640);
  // 9999 is no result, yet the event still goes out, so whoever waits for it is not left waiting.
  Request::reportScoreLG(0, 9999);
  uifunc::removeListener(h);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].name, "EVT_REPORTSCORE_GLOBAL");
  EXPECT_EQ(seen[0].payload, 0);
  EXPECT_EQ(seen[1].name, "EVT_REPORTSCORE_LENGGONG");
  EXPECT_EQ(bestWhenAnnounced, 0) << "announced before the answer reaches CurUser";
  EXPECT_EQ(level0->hisBestScoreNm, 640);
  EXPECT_EQ(level0->hisBestScoreLg, 9999);
}

TEST_F(ScoresAndSavesTest, LoggedInReportsTheBestAndAnnounces100msAfterTheBoardConfirms) {
  auto publisher = std::make_shared<FakePublisher>();
  setPublisherLink(publisher);
  listen("EVT_REPORTSCORE_GLOBAL");
  listen("EVT_REPORTSCORE_LENGGONG");
  Request::reportScoreNM(0, 800);
  Request::reportScoreNM(0, 300);  // below the best: the best is reported again
  Request::reportScoreLG(0, 35);
  // The payload of the events is the gamemode, so the 2 seen below belongs to this call and not to
  // the three that wait for the publisher.
  Request::reportScoreLG(2, 9999);  // no result: nothing sent, announced at once
  ASSERT_EQ(publisher->reports.size(), 3u);
  EXPECT_EQ(publisher->reports[0].board, "davuduzi_zongbang");
  EXPECT_EQ(publisher->reports[1].score, 800);
  EXPECT_EQ(publisher->reports[2].board, "lg_davuduzi_zongbang");
  EXPECT_EQ(publisher->reports[2].score, 35);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].payload, 2);
  seen.clear();

  // The first report is confirmed, the second fails and the third stays open, so just one event
  // may follow.
  publisher->reports[0].ok();
  publisher->reports[1].fail(json{{"code", "108001"}});
  // 50 ms is too early; with the next 60 ms the clock stands at 110 ms, past the delay of 100.
  advance(0.05);
  EXPECT_TRUE(seen.empty());
  advance(0.06);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].name, "EVT_REPORTSCORE_GLOBAL");
  EXPECT_EQ(seen[0].payload, 0);
}

TEST_F(ScoresAndSavesTest, AModifiedDeviceSendsNothingAndAnnouncesAtOnce) {
  // The publisher is logged in, so only the modified device can be what stops the report.
  auto publisher = std::make_shared<FakePublisher>();
  setPublisherLink(publisher);
  setAnalyticsLink(std::make_shared<ModifiedDevice>());
  listen("EVT_REPORTSCORE_WK_SKILL");
  Request::reportScoreWkSkill(0, 10);
  EXPECT_TRUE(publisher->reports.empty());
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ScoresAndSavesTest, ScoresReadBackFromABoardNeverLowerOrWipeALocalBest) {
  Request::reportScoreNM(0, 500);
  Request::reportScoreLG(0, 40);
  Request::reportScoreWkNormal(0, 300);
  Request::reportScoreWkSkill(0, 200);
  struct Case {
    const char* board;
    long long score;
    long long mGuanka::*field;
    long long expected;
  } cases[] = {
      {"davuduzi_zongbang", 450, &mGuanka::hisBestScoreNm, 500},
      {"davuduzi_zongbang", 650, &mGuanka::hisBestScoreNm, 650},
      {"lg_davuduzi_zongbang", 0, &mGuanka::hisBestScoreLg, 40},
      {"lg_davuduzi_zongbang", 55, &mGuanka::hisBestScoreLg, 40},
      {"lg_davuduzi_zongbang", 33, &mGuanka::hisBestScoreLg, 33},
      {"wk_davuduzi_zhoubang", 0, &mGuanka::wkyBestScoreNm, 300},
      {"wk_davuduzi_zhoubang", 310, &mGuanka::wkyBestScoreNm, 310},
      {"wk_skill_davuduzi_zhoubang", 0, &mGuanka::wkyBestScoreSk, 200},
  };
  for (const Case& c : cases) {
    Request::syncScore(101004000, c.board, c.score);
    EXPECT_EQ((*level0).*c.field, c.expected) << c.board << " " << c.score;
  }
  const json before = guankaRow(0);
  bool ok = false;
  // The board of another level, and then no board at all: the first is answered with success, and
  // neither changes the level's row.
  Request::syncScore(101004000, "huafei_zongbang", 9000, [&ok](const Request::Response&) { ok = true; });
  Request::syncScore(101004000, "", 9000);
  EXPECT_TRUE(ok);
  EXPECT_EQ(guankaRow(0), before);
}

TEST_F(ScoresAndSavesTest, AColdPalaceBestLeftNullIsNoResultAndTheFirstGameSetsIt) {
  // A null best has to read as 9999. Read as 0, it would beat every real result, and the 35 below
  // could never be stored.
  PGuanka::execute_sql("update PGuanka set hisBestScoreLg = NULL");
  registerPlayer();  // resumed from the rows as stored
  level0 = CurUser->getGuankaByItemid(101004000);
  ASSERT_TRUE(level0);
  EXPECT_EQ(level0->hisBestScoreLg, 9999);
  // For the same reason a reported 0 is ignored, although it is lower than 9999.
  Request::reportScoreLG(0, 0);
  EXPECT_EQ(level0->hisBestScoreLg, 9999) << "a game of no moves is no result";
  Request::reportScoreLG(0, 35);
  EXPECT_EQ(guankaRow(0)["hisBestScoreLg"], 35);
  EXPECT_EQ(level0->hisBestScoreLg, 35);
}

TEST_F(ScoresAndSavesTest, CheckinPaysGoldOncePerDay) {
  // The gold tip is added to the running scene, so there has to be one, and its children can be
  // counted.
  auto* scene = runScene();
  json first;
  Request::checkin([&first](const Request::Response& r) { first = r; });
  ASSERT_TRUE(Request::isOk(first));
  EXPECT_EQ(scene->getChildrenCount(), 1u) << "the gold tip shows the 50 paid";
  EXPECT_EQ((*Request::bodyOf(first))["items"][0]["delta"], 50);
  EXPECT_EQ(CurUser->gold(), 150);
  EXPECT_TRUE(CurUser->hasCheckedInToday());
  const std::string today = TimeService::getTodateStr();
  EXPECT_EQ(json::parse(rows("PUser")[0]["checkinHistory"].get<std::string>()), (json{{today, true}}));

  json again;
  bool ok = false;
  Request::checkin([&ok](const Request::Response&) { ok = true; }, [&again](const Request::Response& r) { again = r; });
  EXPECT_FALSE(ok);
  EXPECT_FALSE(Request::isOk(again));
  // A second check-in on one day fails without an error record, so a failure callback must be
  // ready for errorOf() to give null.
  EXPECT_EQ(Request::errorOf(again), nullptr);
  EXPECT_EQ(CurUser->gold(), 150);
  EXPECT_EQ(scene->getChildrenCount(), 1u) << "no tip for a refused check-in";

  // The next day pays again, 150 becoming 200, and the history keeps both days.
  advance(86400.0);
  Request::checkin();
  EXPECT_EQ(CurUser->gold(), 200);
  EXPECT_EQ(CurUser->getCheckinHistory().size(), 2u);
}

TEST_F(ScoresAndSavesTest, ACheckinStoredInTheOldDateFormCountsForItsDay) {
  setNow(localMillis(2026, 3, 7));
  // The old form joins year, month and day without leading zeros: 7 March 2026 is "202637".
  const std::string old = qv::datetime::legacyDatestr(now() / 1000);
  ASSERT_EQ(old, "202637");
  // Written straight into the row, as an older save would have it. CurUser knows nothing of it
  // until the resume below.
  PUser::execute_sql("update PUser set checkinHistory = ?", {json{{old, true}}.dump()});
  registerPlayer();  // resumed: the stored history reaches CurUser
  EXPECT_TRUE(CurUser->hasCheckedInToday());
  bool ok = false;
  Request::checkin([&ok](const Request::Response&) { ok = true; });
  EXPECT_FALSE(ok) << "the day was claimed already";
  EXPECT_EQ(CurUser->gold(), 100);
}

TEST_F(ScoresAndSavesTest, KeyValueStoreSetsRemovesAndReplacesCurUsersCopy) {
  Request::setKV("a", 1);
  Request::setKVs(json{{"b", "two"}, {"c", json{{"x", 3}}}});
  EXPECT_EQ(CurUser->getKV("b"), "two");
  EXPECT_EQ(CurUser->getKV("c")["x"], 3);
  // Null removes the key instead of storing a null, so the fallback comes back and the stored
  // object has only b and c.
  Request::setKV("a", nullptr);
  EXPECT_EQ(CurUser->getKV("a", "none"), "none");
  EXPECT_EQ(json::parse(rows("PUser")[0]["kvstore"].get<std::string>()), (json{{"b", "two"}, {"c", {{"x", 3}}}}));
  bool failed = false;
  // A list has no keys, so it is refused.
  Request::setKVs(json::array({1}), {}, [&failed](const Request::Response&) { failed = true; });
  EXPECT_TRUE(failed);
}

}  // namespace
