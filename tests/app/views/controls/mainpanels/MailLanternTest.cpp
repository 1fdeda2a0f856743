// The mail lantern off screen on the Android road: the question at creation
// and after a login, the marker following the latest answer, the tap logged
// in and out, and reward answers with missing fields.
#include <gtest/gtest.h>

#include "PanelsWorld.h"
#include "app/components/behavior/Event.h"
#include "app/configs/kvq.h"
#include "app/model/player/User.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/views/controls/QVButton.h"
#include "app/views/controls/uiBtnMail.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "support/GameLog.h"

namespace {

// The tests play both sides of the exchange: the lantern's questions are recorded as SDK calls,
// and the test answers them through the callback handles found in those calls. Answers go to the
// latest question, so a test must cause the question first.
class MailLantern : public panelstest::PanelsWorld {
 protected:
  std::shared_ptr<uiBtnMail> make() {
    auto lantern = QVView::make<uiBtnMail>();
    director().getRunningScene()->addChild(lantern);
    tick(0.f);
    return lantern;
  }
  // Answers the latest question: rewards wait or not.
  void sdkSays(bool waiting) { answer(callsOf("seeIfAnyRewards").back().handle(waiting ? 0 : 1), ""); }
};

TEST_F(MailLantern, TheMarkerComesWithTheAnswerAndBeatsTwiceThenRests) {
  auto lantern = make();
  ASSERT_EQ(callsOf("seeIfAnyRewards").size(), 1u);
  EXPECT_EQ(lantern->marker(), nullptr) << "not before the answer";
  sdkSays(true);
  ASSERT_NE(lantern->marker(), nullptr);
  // The half-second samples show two beats and then a second of rest. The seventh sample belongs
  // to the next round, which proves that the beat repeats after 3 s.
  const float beat[] = {1.2f, 1.f, 1.2f, 1.f, 1.f, 1.f, 1.2f};
  for (float scale : beat) {
    tick(0.5f);
    EXPECT_NEAR(lantern->marker()->getScale(), scale, 1e-4);
  }
}

TEST_F(MailLantern, TheLatestAnswerDecidesAndAnAnswerThatIsNoTruthValueMeansNone) {
  testsupport::GameLog log(tmp_.path());
  auto lantern = make();
  // The answer event is sent directly, without the SDK. Two positive answers in a row must still
  // leave a single marker.
  uifunc::dispatchEvent(kvq::EVT_CHECK_IF_ANY_REWARD, true);
  uifunc::dispatchEvent(kvq::EVT_CHECK_IF_ANY_REWARD, true);
  EXPECT_EQ(lantern->btn()->findAllByName("tishi").size(), 1u);
  uifunc::dispatchEvent(kvq::EVT_CHECK_IF_ANY_REWARD, false);
  EXPECT_EQ(lantern->marker(), nullptr);
  // The marker is raised again so the malformed answer has something to take down. An object and a
  // missing value each log one complaint, which makes the two counted below.
  uifunc::dispatchEvent(kvq::EVT_CHECK_IF_ANY_REWARD, true);
  uifunc::dispatchEvent(kvq::EVT_CHECK_IF_ANY_REWARD, nlohmann::json{{"waiting", true}});
  EXPECT_EQ(lantern->marker(), nullptr);
  uifunc::dispatchEvent(kvq::EVT_CHECK_IF_ANY_REWARD);
  EXPECT_EQ(lantern->marker(), nullptr);
  EXPECT_EQ(log.count("not true or false"), 2);
}

TEST_F(MailLantern, ALoginAsksAgainAndTheMarkerFollowsTheNewAnswer) {
  auto lantern = make();
  sdkSays(false);
  // The first answer was negative, so a marker at the end can only come from the second question,
  // which the login raises.
  logIn();
  ASSERT_EQ(callsOf("seeIfAnyRewards").size(), 2u);
  sdkSays(true);
  EXPECT_NE(lantern->marker(), nullptr);
}

TEST_F(MailLantern, ATapLoggedInFetchesAndGrantsTheLettersAtOneSecondSteps) {
  logIn();
  auto lantern = make();
  sdkSays(true);
  const long long gold = CurUser->gold();
  tap(lantern->btn());
  EXPECT_EQ(lantern->marker(), nullptr);
  EXPECT_TRUE(shows(uiBtnMail::kOnTheWay));
  ASSERT_EQ(callsOf("checkRewards").size(), 1u);
  // Entries in the map's order (by item id text): each item's toast k seconds
  // after the first, gold's tip at once.
  answer(callsOf("checkRewards").back().handle(0),
         R"({"101003001": 30, "101001003": 1, "101001002": 2, "rewardType": 0})");
  // Gold and items are all granted as soon as the answer arrives; the one-second steps apply to
  // the toasts alone.
  EXPECT_EQ(CurUser->gold(), gold + 30);
  EXPECT_EQ(dbCount(101001002), 2);
  EXPECT_EQ(dbCount(101001003), 1);
  EXPECT_EQ(goldTips, std::vector<long long>{30});
  EXPECT_EQ(bridgeToasts, std::vector<std::string>{"获得回梦仙丹x2"});
  // Just over a second brings the second item's toast. Gold has no toast here, as its tip was
  // already shown.
  tick(1.01f);
  EXPECT_EQ(bridgeToasts, (std::vector<std::string>{"获得回梦仙丹x2", "获得乾坤挪移x1"}));
  EXPECT_EQ(lantern->marker(), nullptr) << "off until a new answer";
}

TEST_F(MailLantern, ATapLoggedOutOnlyToastsAndTheRewardsStillWait) {
  auto lantern = make();
  sdkSays(true);
  tap(lantern->btn());
  EXPECT_EQ(lantern->marker(), nullptr);
  EXPECT_TRUE(shows(uiBtnMail::kOnTheWay));
  EXPECT_TRUE(callsOf("checkRewards").empty());
  // A second lantern asks its own question, and the next answer goes to that one. Its marker shows
  // that the tap made while logged out did not use up the rewards.
  auto again = make();  // the top bar rebuilt
  sdkSays(true);
  EXPECT_NE(again->marker(), nullptr);
}

TEST_F(MailLantern, AnAnswerWithMissingOrUnreadableFieldsGrantsOnlyWhatItCanRead) {
  testsupport::GameLog log(tmp_.path());
  logIn();
  auto lantern = make();
  const long long gold = CurUser->gold();
  tap(lantern->btn());
  answer(callsOf("checkRewards").back().handle(0),
         R"({"abc": 5, "101001003": "many", "101003001": 7, "rewardType": 2})");
  EXPECT_EQ(CurUser->gold(), gold + 7) << "a leaderboard reward without its board still pays";
  EXPECT_EQ(dbCount(101001003), 0);
  // The two entries are "abc", which is no item id, and "many", which is no count. Each is skipped
  // by itself, so the 7 gold between them still arrives, and `rewardType` is not taken for an
  // item.
  EXPECT_EQ(log.count("reward entry unreadable"), 2);
  // Every tap sends a new request with its own callback, so each malformed answer below goes to a
  // fresh question.
  tap(lantern->btn());
  answer(callsOf("checkRewards").back().handle(0), R"(["not", "a", "map"])");
  EXPECT_EQ(CurUser->gold(), gold + 7);
  tap(lantern->btn());
  answer(callsOf("checkRewards").back().handle(0), "{}");
  EXPECT_EQ(CurUser->gold(), gold + 7) << "an empty answer grants nothing";
}

}  // namespace
