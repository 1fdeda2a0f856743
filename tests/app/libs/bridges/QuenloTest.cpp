// The publisher bridge on its three roads: the simulator's local answers, the
// Android and iOS call forms against fake native classes, the shared
// follow-ups (login, upload flag, leaderboards, rewards) and bad answers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BridgeTestSupport.h"
#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/net/PublisherLink.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/TimeService.h"
#include "engine/Clock.h"
#include "engine/Random.h"

namespace {

using namespace bridgetest;
using engine::native::JavaBridge;
using engine::platform::Kind;

const std::string kAndroidClass = "com/palace/merge/Taverlind/QuenloPayBridge";

// Serves three small item tables from memory, so reward ids can be turned into names. A test picks
// its road by calling android() or ios() first; one that calls neither and sets no platform runs
// on the simulator.
class QuenloTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    files["client_config/consumable.json"] = R"([{"id":101003001,"name":"金元宝","price":1}])";
    files["client_config/daojuIOS.json"] =
        R"([{"id":101001001,"name":"鹤顶红","price":30},{"id":101001002,"name":"回梦仙丹","price":20}])";
    files["client_config/yifu.json"] = R"([{"id":101015001,"name":"素锦宫装","price":5}])";
    ConfigManager::getInstance().setFileReader([this](const std::string& path) -> std::optional<std::string> {
      auto it = files.find(path);
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
    ConfigManager::getInstance().reset();
  }
  void TearDown() override {
    // The listeners and the file reader capture this fixture, so they go before the base class
    // tears down.
    for (auto h : busHandles) uifunc::removeListener(h);
    ConfigManager::getInstance().setFileReader({});
    ConfigManager::getInstance().reset();
    BridgeTest::TearDown();
  }

  void android() {
    engine::platform::setCurrent(Kind::Android);
    fakeJava(kAndroidClass,
             {"login", "needToLogin", "bind", "setNickname", "updateUserInfo", "downloadCloudArchive",
              "uploadCloudArchive", "reportScore", "getLeaderboard", "getMyLeaderboardRank", "getUserRangeRank",
              "seeIfAnyRewards", "checkRewards", "giftExchange", "showNoticeDialog", "getServerTs"});
  }
  void ios() {
    engine::platform::setCurrent(Kind::IPhone);
    fakeObjc("RWBridge",
             {"login", "bind", "setNickname", "updateUserInfo", "downloadCloudArchive", "uploadCloudArchive",
              "reportScore", "getLeaderboard", "getMyLeaderboardRank", "getUserRangeRank", "seeIfAnyRewards",
              "checkRewards", "giftExchange", "showNoticeDialog", "getServerTs", "removeLocalAccount"});
  }
  // Records every event of the name in `events` as "name:payload".
  void listen(const char* name) {
    // The lambda keeps the bare pointer, so the name must outlive the listener, as the kvq
    // constants do. dump() puts quotes round a text payload: the board lb_7 is recorded with
    // "lb_7" in quotes after the colon.
    busHandles.push_back(uifunc::addListener(
        name, [this, name](const qv::QvEvent& e) { events.push_back(std::string(name) + ":" + e.json().dump()); }));
  }
  // The result tells whether the bridge knew the handle. It does not tell whether a test callback
  // ran: an already answered call still gives true.
  static bool answer(int handle, const std::string& text) { return JavaBridge::invokeCallback(handle, text); }

  std::map<std::string, std::string> files;
  std::vector<uifunc::ListenerHandle> busHandles;
  std::vector<std::string> events;
};

// ---- simulator -------------------------------------------------------------

TEST_F(QuenloTest, SimulatorLoginSucceedsWithoutAccountAndInitStartsTheWatch) {
  int ok = 0, watch = 0;
  quenlo::ServiceHooks hooks;
  hooks.watchForRelogin = [&] { ++watch; };
  // Hooks are installed before init(), which is the call that fires watchForRelogin.
  quenlo::setServiceHooks(hooks);

  quenlo::login(
      "", [&] { ++ok; }, [] { FAIL(); });
  quenlo::showLoginView([&] { ++ok; });
  quenlo::init();
  // One success comes from login and one from showLoginView; init() adds none.
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(watch, 1);
  EXPECT_FALSE(CurUser->isLoggedIn());
  EXPECT_TRUE(handler->calls.empty()) << "no archive download without a login result";
  EXPECT_FALSE(quenlo::needToLogin());
}

TEST_F(QuenloTest, SimulatorBindAsksForAnUploadAndLeavesTheTourist) {
  bool ok = false;
  // Success still asks for an archive upload, but without a native answer the player stays a
  // tourist. The Android test further down shows the same call ending the tourist state.
  quenlo::bind([&] { ok = true; });
  EXPECT_TRUE(ok);
  EXPECT_EQ(handler->calls, std::vector<std::string>{"uploadCloudArchive"});
  EXPECT_TRUE(CurUser->isTourist());
  EXPECT_FALSE(GlobalSwitch::getBool(kvq::HAS_SET_NICKNAME, false));
}

TEST_F(QuenloTest, SimulatorAnswersLocallyAndRaisesNoEvents) {
  listen(kvq::EVT_REPORT_SCORE_SUCC);
  listen(kvq::EVT_CHECK_IF_ANY_REWARD);
  // An optional separates a callback that was not run from one that reported false.
  std::optional<bool> rewards;
  quenlo::seeIfAnyRewards([&](bool w) { rewards = w; });
  bool reported = false;
  quenlo::reportScore("board", 10, [&](const nlohmann::json&) { reported = true; });
  EXPECT_EQ(rewards, false);
  EXPECT_TRUE(reported);
  EXPECT_TRUE(events.empty());

  int called = 0;
  // The same lambda serves as success and failure callback, so a count of 0 shows that neither
  // side ran for these calls.
  auto any = [&](const nlohmann::json&) { ++called; };
  quenlo::downloadCloudArchive(any, any);
  quenlo::uploadCloudArchive("{}", any, any);
  quenlo::checkRewards(any, any);
  quenlo::getLeaderboard("b", 1, any, any);
  quenlo::getMyLeaderboardRank("b", 1, any, any);
  quenlo::getUserRangeRank(1, 1, "b", any, any);
  quenlo::setNickname([&] { ++called; }, any);
  quenlo::updateUserInfo(
      "n", [&] { ++called; }, any);
  quenlo::giftExchange();
  quenlo::showNoticeDialog(true);
  quenlo::removeLocalAccount();
  EXPECT_EQ(called, 0);
}

TEST_F(QuenloTest, SimulatorMakesUpABoardAndTakesTheDeviceTime) {
  engine::random::seed(7);
  nlohmann::json board;
  quenlo::globalLeaderboard("lb_1", 1, [&](const nlohmann::json& b) { board = b; });
  ASSERT_EQ(board["items"].size(), 20u);
  EXPECT_EQ(board["id"], "lb_1");
  EXPECT_EQ(board["name"], "lb_1");
  EXPECT_EQ(board["myRank"], 0);
  EXPECT_EQ(board["myScore"], "0");
  EXPECT_EQ(board["myOriginScore"], 0);
  for (int i = 0; i < 20; ++i) {
    const auto& e = board["items"][static_cast<std::size_t>(i)];
    EXPECT_EQ(e["rank"], i + 1);
    long long score = e["score"];
    EXPECT_GE(score, 987654321 - 10000000);
    EXPECT_LE(score, 987654321 - 1);
    EXPECT_TRUE(e["nickname"].is_string());
  }

  // With the wall clock pinned, the simulator's server time can be compared exactly. The test puts
  // the source back itself at the end.
  engine::clock::setWallMillisSource([] { return std::int64_t{1700000000123}; });
  bool done = false;
  quenlo::getServerTs([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(TimeService::getServerTS(), 1700000000123.0);
  engine::clock::setWallMillisSource(nullptr);
}

// ---- Android ---------------------------------------------------------------

TEST_F(QuenloTest, AndroidLoginSendsItsFormAndFollowsUpAfterTheDeferral) {
  android();
  javaAnswers["getServerTs"] = "";
  int ok = 0;
  quenlo::login(
      "", [&] { ++ok; }, [] { FAIL(); });
  // This must be a copy. The login follow-up records a getServerTs call in javaCalls, which may
  // move the stored records, and the handles are needed again after that.
  const auto call = lastJava("login");
  // The order is a boolean, the success handle, the failure handle and a string, so the handles
  // sit at 1 and 2 and the text at 3.
  EXPECT_EQ(call.signature, "(ZIILjava/lang/String;)V");
  ASSERT_EQ(call.args.size(), 4u);
  EXPECT_EQ(std::get<bool>(call.args[0]), false);
  EXPECT_EQ(call.text(3), "");

  // A loginType of 1 makes a full account. The iOS test sends 0 and gets a tourist.
  ASSERT_TRUE(answer(call.handle(1), R"({"loginType":1,"loginData":{"user_id":"u9","nickname":"Lin"}})"));
  EXPECT_FALSE(CurUser->isLoggedIn()) << "the answer waits 0.1 s";
  tick(0.11f);
  EXPECT_TRUE(CurUser->isLoggedIn());
  EXPECT_FALSE(CurUser->isTourist());
  EXPECT_EQ(CurUser->getUserId(), "u9");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(javaCallsOf("getServerTs").size(), 1u) << "server time synced";
  EXPECT_EQ(handler->calls, std::vector<std::string>{"downloadCloudArchive"});

  // The failure handle of an answered call is dead; an unknown handle is refused.
  EXPECT_TRUE(answer(call.handle(2), R"({"code":"1","msg":"x"})"));
  EXPECT_EQ(ok, 1);
  EXPECT_FALSE(answer(987654, "{}"));
}

TEST_F(QuenloTest, AndroidUnreadableAnswersTakeTheFailurePath) {
  android();
  int fail = 0;
  quenlo::login(
      "", [] { FAIL(); }, [&] { ++fail; });
  // The text goes to the success handle, and because it cannot be parsed the failure callback runs
  // in its place. Login and the archive download are handled after the deferral, so they need a
  // tick; the upload and leaderboard answers below are handled at once.
  answer(lastJava("login").handle(1), "not json");
  tick(0.11f);
  EXPECT_EQ(fail, 1);
  EXPECT_FALSE(CurUser->isLoggedIn());

  nlohmann::json err;
  quenlo::downloadCloudArchive([](const nlohmann::json&) { FAIL(); }, [&](const nlohmann::json& e) { err = e; });
  answer(lastJava("downloadCloudArchive").handle(0), "[1,2");
  tick(0.11f);
  EXPECT_EQ(err["code"], "-1");

  // Cleared so that the "-1" of the previous step cannot satisfy the next check.
  err = nullptr;
  quenlo::uploadCloudArchive(
      "{}", [](const nlohmann::json&) { FAIL(); }, [&](const nlohmann::json& e) { err = e; });
  // Argument 0 is the archive text, so the success handle is at 1, where the download had it at 0.
  answer(lastJava("uploadCloudArchive").handle(1), "soon");
  EXPECT_EQ(err["code"], "-1");

  err = nullptr;
  quenlo::getLeaderboard(
      "b", 1, [](const nlohmann::json&) { FAIL(); }, [&](const nlohmann::json& e) { err = e; });
  // This is valid JSON, but an object where a list is expected counts as unreadable too.
  answer(lastJava("getLeaderboard").handle(4), R"({"not":"a list"})");
  EXPECT_EQ(err["code"], "-1");
}

TEST_F(QuenloTest, AndroidErrorTableToastsThenCallsTheFailure) {
  android();
  // Three codes have a fixed text, 1000 shows the message that came with the error, and 555 shows
  // nothing. The failure callback receives the code in all five cases.
  struct Case {
    const char* code;
    const char* toast;
  } cases[] = {{"100045", "昵称中包含不可描述的词语，请修改下哈，你懂"},
               {"108001", "礼包码无效"},
               {"108003", "礼包不能重复领取哦~"},
               {"1000", "own message"},
               {"555", nullptr}};
  for (const auto& c : cases) {
    toasts.clear();
    std::vector<std::string> order;
    // Replaces the fixture's sink so that toasts and failures land in one list and their order can
    // be compared. The sink refers to this round's local list, so each round must install its own,
    // and nothing may toast between the last round and TearDown.
    bridges::setToastSink([&](const std::string& t, float, const std::string&) { order.push_back("toast:" + t); });
    quenlo::setNickname([] { FAIL(); },
                        [&](const nlohmann::json& e) { order.push_back("fail:" + e["code"].get<std::string>()); });
    answer(lastJava("setNickname").handle(1), nlohmann::json{{"code", c.code}, {"msg", "own message"}}.dump());
    std::vector<std::string> want;
    if (c.toast) want.push_back(std::string("toast:") + c.toast);
    want.push_back(std::string("fail:") + c.code);
    EXPECT_EQ(order, want) << c.code;
  }
}

TEST_F(QuenloTest, AndroidNicknameBindAndScoreFollowUps) {
  android();
  bool nickOk = false;
  quenlo::setNickname([&] { nickOk = true; });
  EXPECT_EQ(lastJava("setNickname").signature, "(II)V");
  // The answer is the bare new name and not JSON. It becomes the player's nickname, and
  // HAS_SET_NICKNAME is set along with it.
  answer(lastJava("setNickname").handle(0), "Lin");
  tick(0.11f);
  EXPECT_TRUE(nickOk);
  EXPECT_EQ(toasts, std::vector<std::string>{"更新昵称成功"});
  EXPECT_EQ(toastKeys, std::vector<std::string>{"setNick"});
  EXPECT_EQ(CurUser->getNickname(), "Lin");
  EXPECT_TRUE(GlobalSwitch::getBool(kvq::HAS_SET_NICKNAME, false));

  bool bound = false;
  quenlo::bind([&] { bound = true; });
  // Empty text is a good answer here: reaching the success handle is what counts. Unlike on the
  // simulator, the player stops being a tourist.
  answer(lastJava("bind").handle(0), "");
  EXPECT_TRUE(bound);
  EXPECT_FALSE(CurUser->isTourist());
  EXPECT_EQ(handler->calls.back(), "uploadCloudArchive");

  listen(kvq::EVT_REPORT_SCORE_SUCC);
  quenlo::reportScore("lb_7", 1234567891LL, [&](const nlohmann::json&) { events.push_back("onOk"); });
  const auto rs = lastJava("reportScore");
  EXPECT_EQ(rs.text(0), "lb_7");
  // The score travels as text. A 32-bit float moves in steps of 128 at this size, so 1234567891
  // would arrive as 1234567936.
  EXPECT_EQ(rs.text(1), "1234567891") << "a large score survives the trip";
  answer(rs.handle(2), "");
  // The event is raised before the caller's callback, with the board id as its payload.
  EXPECT_EQ(events, (std::vector<std::string>{std::string(kvq::EVT_REPORT_SCORE_SUCC) + ":\"lb_7\"", "onOk"}));
}

TEST_F(QuenloTest, AndroidBoardCallsCombineAndFeedTheStatistics) {
  android();
  std::vector<std::string> order;
  quenlo::ServiceHooks hooks;
  hooks.statRank = [&](const std::string& id, long long rank, long long score) {
    order.push_back("stat:" + id + ":" + std::to_string(rank) + ":" + std::to_string(score));
  };
  quenlo::setServiceHooks(hooks);
  nlohmann::json board;
  // Two native calls are chained: the list is requested first, its answer triggers the request for
  // the player's own rank, and only that second answer completes the board and runs the callback.
  // The statistics hook comes last.
  quenlo::globalLeaderboard("lb", 0, [&](const nlohmann::json& b) {
    board = b;
    order.push_back("onOk");
  });
  const auto lb = lastJava("getLeaderboard");
  EXPECT_EQ(lb.signature, "(Ljava/lang/String;IIIII)V");
  // Arguments 1 to 3 are the first rank, the last rank and the global flag, which the iOS form
  // names start, stop and isGlobal. The success handle follows at 4.
  EXPECT_EQ(std::get<int>(lb.args[1]), 1);
  EXPECT_EQ(std::get<int>(lb.args[2]), 20);
  EXPECT_EQ(std::get<int>(lb.args[3]), 0);
  answer(lb.handle(4), R"([{"rank":1,"score":9,"originScore":9,"nickname":"a","userId":"x"}])");
  const auto mine = lastJava("getMyLeaderboardRank");
  EXPECT_EQ(mine.signature, "(Ljava/lang/String;III)V");
  answer(mine.handle(2), R"({"rank":4,"score":"77"})");
  EXPECT_EQ(order, (std::vector<std::string>{"onOk", "stat:lb:4:77"}));
  EXPECT_EQ(board["items"].size(), 1u);
  EXPECT_EQ(board["myRank"], 4);
  EXPECT_EQ(board["myScore"], "77");
  // The rank answer has no original score, so its score is used for both fields. The board keeps
  // it as the text "77", while the statistics hook receives the number 77.
  EXPECT_EQ(board["myOriginScore"], "77");

  quenlo::getUserRangeRank(2, 3, "lb");
  EXPECT_EQ(lastJava("getUserRangeRank").signature, "(IILjava/lang/String;II)V");
}

TEST_F(QuenloTest, UploadClearsTheFlagAfterTheCallerMergedItsResponse) {
  android();
  // Routes publisherLink() to the bridge's own upload flag, which is why both are checked at the
  // end.
  quenlo::installPublisherLink();
  nlohmann::json ts;
  quenlo::uploadCloudArchive("{\"a\":1}", [&](const nlohmann::json& t) {
    ts = t;
    // The callback sets the flag while the bridge is still handling the answer. Clearing has to
    // come after the callback; the other way round, the flag would stay set after a successful
    // upload.
    publisherLink().setUploadDirty(true);  // what merging a response does
  });
  EXPECT_EQ(lastJava("uploadCloudArchive").text(0), "{\"a\":1}");
  answer(lastJava("uploadCloudArchive").handle(1), "1700000000");
  // The answer was text and must reach the callback as a number.
  EXPECT_EQ(ts, 1700000000);
  EXPECT_FALSE(quenlo::isUploadDirty());
  EXPECT_FALSE(publisherLink().isUploadDirty());
  // The link was installed by this test, so it is removed here.
  setPublisherLink(nullptr);
}

TEST_F(QuenloTest, AndroidRewardCheckToastsAnyFailureAndCallsNoFailureCallback) {
  android();
  logIn();
  quenlo::checkRewardsManually();
  // Code 42 has no text of its own in the table tested above, yet its message is shown. For
  // setNickname, an unlisted code such as 555 stays silent.
  answer(lastJava("checkRewards").handle(1), R"({"code":"42","msg":"稍后再试"})");
  EXPECT_EQ(toasts, std::vector<std::string>{"稍后再试"});
  EXPECT_TRUE(handler->granted.empty());

  std::vector<bool> seen;
  listen(kvq::EVT_CHECK_IF_ANY_REWARD);
  quenlo::seeIfAnyRewards([&](bool w) { seen.push_back(w); });
  // The success handle alone means that a reward is waiting, so even empty text gives true, both
  // to the callback and as the event's payload.
  answer(lastJava("seeIfAnyRewards").handle(0), "");
  EXPECT_EQ(seen, std::vector<bool>{true});
  EXPECT_EQ(events, std::vector<std::string>{std::string(kvq::EVT_CHECK_IF_ANY_REWARD) + ":true"});
}

TEST_F(QuenloTest, MissingNativeClassLogsAndCallsNothing) {
  engine::platform::setCurrent(Kind::Android);  // no fake registered
  bool called = false;
  // Both callbacks set the same flag, so it stays false only if neither runs. needToLogin falls
  // back to false when it cannot ask.
  quenlo::reportScore(
      "b", 1, [&](const nlohmann::json&) { called = true; }, [&](const nlohmann::json&) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_FALSE(quenlo::needToLogin());
}

// ---- iOS -------------------------------------------------------------------

TEST_F(QuenloTest, IosLoggedOutGuardAnswersCodeOneWithoutToastOrCall) {
  ios();
  nlohmann::json err;
  quenlo::reportScore(
      "b", 5, [](const nlohmann::json&) { FAIL(); }, [&](const nlohmann::json& e) { err = e; });
  // The guard's code is the number 1, while the failures made up for unreadable Android answers
  // carry the text "-1".
  EXPECT_EQ(err["code"], 1);
  EXPECT_EQ(err["msg"], "小主未登录~~");
  EXPECT_TRUE(toasts.empty());
  EXPECT_TRUE(objcCalls.empty());
  bool done = false;
  // The time request is dropped silently: no native call goes out and the callback does not run.
  quenlo::getServerTs([&] { done = true; });
  EXPECT_TRUE(objcCalls.empty());
  EXPECT_FALSE(done);
}

TEST_F(QuenloTest, IosCallFormsAndAnswers) {
  ios();
  int ok = 0;
  quenlo::showLoginView([&] { ++ok; });
  // A copy is needed because answering the login records getServerTs in objcCalls. With a
  // reference, the vector could move while the callback stored in it was still running.
  const auto lg = lastObjc("login");
  EXPECT_EQ(lg.values, (nlohmann::json{{"showUi", 1}}));
  lg.answer("kCbOnLoginSucceeded", {{"loginType", 0}, {"loginData", {{"user_id", "t1"}, {"nickname", "tt"}}}});
  EXPECT_EQ(ok, 1) << "iOS answers are handled at once";
  EXPECT_TRUE(CurUser->isLoggedIn());
  EXPECT_TRUE(CurUser->isTourist());
  // getServerTs went out as part of the follow-up.
  lastObjc("getServerTs").answer("kCbOnSucc", "1700000000000");
  // The time arrives as text in milliseconds and is kept as a number.
  EXPECT_DOUBLE_EQ(TimeService::getServerTS(), 1700000000000.0);

  quenlo::getLeaderboard("lb", 1);
  EXPECT_EQ(lastObjc("getLeaderboard").values,
            (nlohmann::json{{"start", 1}, {"stop", 20}, {"leaderboardId", "lb"}, {"isGlobal", 1}}));
  quenlo::uploadCloudArchive("{}");
  EXPECT_EQ(lastObjc("uploadCloudArchive").values, (nlohmann::json{{"kUploadData", "{}"}}));
  quenlo::showNoticeDialog(false);
  EXPECT_EQ(lastObjc("showNoticeDialog").values, (nlohmann::json{{"forceToShow", 0}}));
  quenlo::removeLocalAccount();
  EXPECT_TRUE(lastObjc("removeLocalAccount").hadRecord);

  // iOS calls the failure first; 100045 has no iOS toast, 108002 has.
  std::vector<std::string> order;
  // Toasts and failures share one list here, because on iOS the order is the reverse of Android's.
  bridges::setToastSink([&](const std::string& t, float, const std::string&) { order.push_back("toast:" + t); });
  quenlo::setNickname([] { FAIL(); },
                      [&](const nlohmann::json& e) { order.push_back("fail:" + e["code"].get<std::string>()); });
  lastObjc("setNickname").answer("kCbOnError", {{"code", "100045"}, {"msg", "m"}});
  quenlo::updateUserInfo(
      "n", [] { FAIL(); }, [&](const nlohmann::json& e) { order.push_back("fail:" + e["code"].get<std::string>()); });
  // The code goes in as a number, but the callback reads it with get<std::string>, which throws on
  // a number. The bridge therefore has to turn it into text first.
  lastObjc("updateUserInfo").answer("kCbOnError", {{"code", 108002}, {"msg", "m"}});
  EXPECT_EQ(order, (std::vector<std::string>{"fail:100045", "fail:108002", "toast:礼包码无效"}));
}

// ---- rewards ---------------------------------------------------------------

TEST_F(QuenloTest, RewardToastsAreSpacedBySecondsCountingGoldPairs) {
  // Each pair uses up one second in key order, whether or not it shows a toast. In the second case
  // 101003001 is gold and takes second 0, 101005001 is in no table and takes second 1, so
  // 101015001 shows at second 2. In the first case gold comes last and delays nothing.
  struct Case {
    nlohmann::json map;
    std::vector<float> toastTimes;  // seconds from now at which each toast shows
  };
  // nlohmann::json keeps keys sorted: 101001001 < 101001002 < 101003001.
  std::vector<Case> cases = {
      {{{"101001001", 1}, {"101001002", "2"}, {"101003001", 50}, {"rewardType", 0}}, {0.0f, 1.0f}},
      {{{"101003001", 50}, {"101015001", 1}, {"101005001", 1}, {"rewardType", 0}}, {2.0f}},
  };
  for (const auto& c : cases) {
    toasts.clear();
    goldTips.clear();
    handler->granted.clear();
    quenlo::handleRewards(c.map);
    // Gold is shown as a tip with its amount and not as a toast, and this happens at once, before
    // any tick.
    EXPECT_EQ(goldTips, std::vector<long long>{50});
    ASSERT_EQ(handler->granted.size(), 1u);
    // One is subtracted for rewardType, which describes the map and is not an item.
    EXPECT_EQ(handler->granted[0].size(), c.map.size() - 1) << "every pair granted, unknown ids too";
    std::size_t shown = 0;
    // Carries on from one toast to the next, since the times are counted from the call. A toast at
    // 0 must be there before any tick; one at 2 must still be missing before each of the two ticks
    // leading to it.
    float elapsed = 0;
    for (float at : c.toastTimes) {
      for (; elapsed < at; elapsed += 1.0f) {
        EXPECT_EQ(toasts.size(), shown) << "not before its second";
        tick(1.0f);
      }
      ++shown;
      EXPECT_EQ(toasts.size(), shown) << c.map.dump();
    }
    // One more second would bring out a surplus toast.
    tick(1.0f);
    EXPECT_EQ(toasts.size(), c.toastTimes.size());
  }
  // The list is cleared for each case, so this is the second case's only toast: the name from the
  // yifu table followed by the count.
  EXPECT_EQ(toasts.front(), "获得素锦宫装x1");
}

TEST_F(QuenloTest, RankRewardGoesToTheStatisticsAndAnEmptyMapStillGrants) {
  std::string statRank;
  nlohmann::json statMap, watched;
  quenlo::ServiceHooks hooks;
  hooks.statRewards = [&](const std::string& id, const nlohmann::json& m) {
    statRank = id;
    statMap = m;
  };
  hooks.onRewardReceived = [&](const nlohmann::json& list) { watched = list; };
  quenlo::setServiceHooks(hooks);

  // The rank id goes to the hook as a separate argument and is taken out of the map, while
  // rewardType stays in. The item list holds neither of them, only the 30 of 101003001.
  quenlo::handleRewards({{"101003001", 30}, {"rewardType", 2}, {"rankId", "lb_9"}});
  EXPECT_EQ(statRank, "lb_9");
  EXPECT_TRUE(statMap.contains("rewardType"));
  EXPECT_FALSE(statMap.contains("rankId"));
  EXPECT_EQ(watched, (nlohmann::json::array({{{"itemid", 101003001}, {"num", 30}}})));

  // With no item pairs left, the grant and the hook still run, each with an empty array, so both
  // must cope with one.
  quenlo::handleRewards({{"rewardType", 1}});
  EXPECT_EQ(handler->granted.back(), nlohmann::json::array());
  EXPECT_EQ(watched, nlohmann::json::array());
}

TEST_F(QuenloTest, GiftExchangeGrantsOnAndroid) {
  android();
  quenlo::giftExchange();
  // The count is sent as the text "20" and has to be granted as a number; rewardType must not turn
  // into an item.
  answer(lastJava("giftExchange").handle(0), R"({"101003001":"20","rewardType":0})");
  ASSERT_EQ(handler->granted.size(), 1u);
  EXPECT_EQ(handler->granted[0], (nlohmann::json::array({{{"itemid", 101003001}, {"num", 20}}})));
}

}  // namespace
