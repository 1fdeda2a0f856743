// The social-network bridge (simulator on every platform; the Android and iOS
// modules' call forms on fake classes) and the one-time score migration.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BridgeTestSupport.h"
#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/libs/ktplay/ktplay.h"
#include "app/libs/ktplay/ktplayMigration.h"
#include "app/utilities/GlobalEventBus.h"
#include "engine/Random.h"

namespace {

using namespace bridgetest;
using nlohmann::json;

// The recording handler, answering the social operations with the migration.
class SocialHandler : public RecordingHandler {
 public:
  // Logs the name before running the migration, so operations the migration requests in turn land
  // after it in calls.
  void onKtplayLogin(const json& u, Done d) override {
    calls.push_back("onKtplayLogin");
    ktplayMigration::onKtplayLogin(u, d);
  }
  void syncKTNickname(const std::string& n, Done d) override {
    calls.push_back("syncKTNickname");
    ktplayMigration::syncKTNickname(n, d);
  }
  void syncKTPlayDataToQuenlo(bool f, Done d) override {
    calls.push_back("syncKTPlayDataToQuenlo");
    ktplayMigration::syncKTPlayDataToQuenlo(f, d);
  }
};

// Adds a level table served from memory and a counter for refresh events to the shared fixture.
// The handler passes the social operations on to the real migration code, so a single Request call
// can be followed through to the operations it causes.
class KtplayTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    social = std::make_shared<SocialHandler>();
    // Both pointers share one object, so tests can read handler->granted and social->calls from
    // the same run. Request has to be pointed at it again because BridgeTest::SetUp installed the
    // plain recording handler.
    handler = social;
    Request::setHandler(social);
    // Only the first level carries KTPlay board ids. The second has a normal board but no KT one,
    // so the migration has nothing to read for it, and the expected counts below come from the
    // first level alone.
    files["client_config/guankaIOS.json"] =
        R"([{"id":101004001,"gamemode":1,"rankIdNm":"nm1","rankIdLg":"lg1","rankIdNmKT":"kt_nm1","rankIdLgKT":"kt_lg1"},
            {"id":101004002,"gamemode":2,"rankIdNm":"nm2"}])";
    ConfigManager::getInstance().setFileReader([this](const std::string& path) -> std::optional<std::string> {
      auto it = files.find(path);
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
    ConfigManager::getInstance().reset();
    refresh = uifunc::addListener(kvq::EVT_REFRESH_SMAIN, [this](const qv::QvEvent&) { ++refreshes; });
  }
  // The listener and the file reader both capture this fixture, so they are removed before the
  // base class tears down the rest.
  void TearDown() override {
    uifunc::removeListener(refresh);
    ConfigManager::getInstance().setFileReader({});
    ConfigManager::getInstance().reset();
    BridgeTest::TearDown();
  }
  int count(const std::string& op) const {
    int n = 0;
    // The comparison counts as 1 on a match and 0 otherwise.
    for (const auto& c : social->calls) n += c == op;
    return n;
  }

  std::shared_ptr<SocialHandler> social;
  std::map<std::string, std::string> files;
  uifunc::ListenerHandle refresh = 0;
  int refreshes = 0;
};

TEST_F(KtplayTest, SimulatorIsLoggedOutReportsWithoutSendingAndGivesPlaceholders) {
  // The answers must be the same on all three kinds, since the public functions use the simulator
  // whatever the platform.
  for (auto kind : {engine::platform::Kind::Android, engine::platform::Kind::IPhone, engine::platform::Kind::Other}) {
    engine::platform::setCurrent(kind);
    EXPECT_FALSE(ktplay::isLoggedIn());
    EXPECT_FALSE(ktplay::isEnabled());
  }
  bool reported = false;
  ktplay::reportScore(120, "kt_nm1", [&](const json&) { reported = true; });
  // The callback has to run before reportScore returns, as nothing ticks the engine in between.
  EXPECT_TRUE(reported);
  ktplay::show();
  ktplay::showLoginView(true);

  // Placeholder scores are random, so the seed keeps a run repeatable, and the checks below test a
  // range instead of exact values: from 977654321 up to 987654320.
  engine::random::seed(7);
  json board;
  ktplay::globalLeaderboard("kt_nm1", 5, 1, [&](const json& b) { board = b; });
  EXPECT_EQ(board["id"], "kt_nm1");
  EXPECT_EQ(board["name"], "kt_nm1");
  ASSERT_EQ(board["items"].size(), 20u);
  for (int i = 0; i < 20; ++i) {
    const auto& row = board["items"][i];
    EXPECT_EQ(row["rank"], i + 1);
    EXPECT_GE(row["score"].get<long long>(), 987654321 - 10000000);
    EXPECT_LE(row["originScore"].get<long long>(), 987654321 - 1);
    EXPECT_TRUE(row["nickname"].is_string());
  }
  EXPECT_EQ(board["myRank"], 0);
  EXPECT_EQ(board["myScore"], "0");
  EXPECT_EQ(board["myOriginScore"], 0);
}

TEST_F(KtplayTest, AndroidModuleCallForms) {
  const std::string bridge = bridges::nativeClassPath("KTPlayBridge");
  fakeJava(bridge,
           {"showLoginView", "reportScore", "globalLeaderboard", "setLoginStatusChangedCallback", "currentAccount",
            "setDidDispatchRewardCallback", "setOnNewActivityStatusChangedCallback", "test", "start"});
  fakeJava("com/ktplay/open/KTPlay", {"show", "isEnabled", "showRedemptionView"});
  fakeJava("com/ktplay/open/KTAccountManager", {"isLoggedIn"});
  // Building the module directly goes round the simulator that the ktplay functions would use, so
  // no platform has to be set here.
  auto m = ktplay::makeAndroidModule();
  javaAnswers["isEnabled"] = "true";
  EXPECT_TRUE(m->isEnabled());
  EXPECT_EQ(lastJava("isEnabled").signature, "()Z");
  javaAnswers["isLoggedIn"] = "false";
  EXPECT_FALSE(m->isLoggedIn());
  EXPECT_EQ(lastJava("isLoggedIn").signature, "()Z");

  json got;
  m->reportScore(300, "kt_nm1", [&](const json& v) { got = v; }, {});
  // In JNI notation this is a float score, the board id as a string and two ints, which are the
  // handles of the success and failure callbacks.
  EXPECT_EQ(lastJava("reportScore").signature, "(FLjava/lang/String;II)V");
  EXPECT_EQ(lastJava("reportScore").text(1), "kt_nm1");
  m->globalLeaderboard("kt_nm1", 0, 1, [&](const json& v) { got = v; }, {});
  // This refers into javaCalls and is good only until the next recorded call, which is why the
  // second request below looks its record up again. Arguments 0 and 1 are the two floats, 2 is the
  // board id, and 3 is the success handle.
  const auto& gl = lastJava("globalLeaderboard");
  EXPECT_EQ(gl.signature, "(FFLjava/lang/String;II)V");
  EXPECT_EQ(gl.text(2), "kt_nm1");
  EXPECT_TRUE(engine::native::JavaBridge::invokeCallback(gl.handle(3), R"({"myRank":3,"myOriginScore":77})"));
  EXPECT_EQ(got["myOriginScore"], 77);
  // An answer that is not JSON reaches the callback as null.
  m->globalLeaderboard("kt_nm1", 0, 1, [&](const json& v) { got = v; }, {});
  EXPECT_TRUE(engine::native::JavaBridge::invokeCallback(lastJava("globalLeaderboard").handle(3), "{oops"));
  EXPECT_TRUE(got.is_null());

  // The isLoggedIn answer is still "false" from above, so the module must stop before it reaches
  // the native currentAccount.
  m->currentAccount([](const json&) {});
  EXPECT_TRUE(javaCallsOf("currentAccount").empty()) << "asked for the account while logged out";

  bool active = false;
  m->setOnNewActivityStatusChangedCallback([&](bool on) { active = on; });
  EXPECT_EQ(lastJava("setOnNewActivityStatusChangedCallback").signature, "(I)V");
  // The status arrives as text, and "1" has to reach the callback as true.
  EXPECT_TRUE(
      engine::native::JavaBridge::invokeCallback(lastJava("setOnNewActivityStatusChangedCallback").handle(0), "1"));
  EXPECT_TRUE(active);
  m->setDidDispatchRewardCallback([](const json&) {});
  EXPECT_EQ(lastJava("setDidDispatchRewardCallback").signature, "(I)V");
}

TEST_F(KtplayTest, IOSModuleCallForms) {
  fakeObjc("KTPlayBridge", {"showLoginView", "reportScore", "globalLeaderboard", "setLoginStatusChangedBlock",
                            "currentAccount", "setDidDispatchRewardBlock", "test", "start"});
  fakeObjc("KTAccountManager", {"isLoggedIn"});
  auto m = ktplay::makeIOSModule();
  // Both callbacks are empty functions, yet the record must still carry both keys.
  m->showLoginView(true, {}, {});
  EXPECT_EQ(lastObjc("showLoginView").values["closable"], true);
  EXPECT_TRUE(lastObjc("showLoginView").callbacks.count("cb_ok") &&
              lastObjc("showLoginView").callbacks.count("cb_fail"));
  m->reportScore(12, "kt_lg1", {}, {});
  // Numbers in nlohmann::json compare by value, so this holds whether the score is kept as 12 or
  // 12.0. The extra parentheses keep the commas inside the braces from splitting the macro's
  // arguments.
  EXPECT_EQ(lastObjc("reportScore").values, (json{{"score", 12.0}, {"leaderboardId", "kt_lg1"}}));
  json got;
  m->globalLeaderboard("kt_lg1", 0, 1, [&](const json& v) { got = v; }, {});
  EXPECT_EQ(lastObjc("globalLeaderboard").values, (json{{"startIndex", 0}, {"count", 1}, {"leaderboardId", "kt_lg1"}}));
  lastObjc("globalLeaderboard").answer("cb_ok", {{"myRank", 0}});
  EXPECT_EQ(got["myRank"], 0);
  m->setLoginStatusChangedCallback({}, {});
  EXPECT_TRUE(lastObjc("setLoginStatusChangedBlock").callbacks.count("cb_logout"));
  m->setDidDispatchRewardCallback({});
  EXPECT_TRUE(lastObjc("setDidDispatchRewardBlock").callbacks.count("cb"));
  m->test({});
  EXPECT_TRUE(lastObjc("test").callbacks.count("cb_ok"));
}

TEST_F(KtplayTest, RewardsAreAnnouncedAndSplitIntoSyncedAndAcquired) {
  std::vector<json> announced;
  auto h = uifunc::addListener("on_ktplay_reward", [&](const qv::QvEvent& e) { announced.push_back(e.json()); });
  // Five pairs go in and "junk" is dropped, which leaves four announcements. Two of the four are
  // granted in a single call, in key order, and the other two are left for the single syncItems.
  // The count of 101007001 is given as text and must be accepted as well.
  ktplay::onRwardReceived({{"101008005", 1}, {"101003001", 50}, {"101007001", "1"}, {"101008018", 2}, {"junk", 1}});
  uifunc::removeListener(h);
  EXPECT_EQ(announced.size(), 4u);
  // The handler records acquisitions in `granted`; the sync went through syncItems.
  ASSERT_EQ(handler->granted.size(), 1u);
  EXPECT_EQ(handler->granted[0],
            (json::array({{{"itemid", 101003001}, {"num", 50}}, {{"itemid", 101008018}, {"num", 2}}})));
  EXPECT_EQ(count("syncItems"), 1);
}

TEST_F(KtplayTest, LoggedOutMigrationChangesNothing) {
  CurUser->addKTUserId("kt9");
  // The KT id is known, but the player is not logged in. Forcing the copy does not get past that
  // check, and the synced flag stays unset, so a later login can still copy the scores.
  ktplayMigration::syncKTPlayDataToQuenlo(true, {});
  EXPECT_EQ(refreshes, 0);
  EXPECT_FALSE(GlobalSwitch::get<bool>(ktplayMigration::syncedKey("kt9"), false));
  EXPECT_EQ(count("syncScore"), 0);
}

TEST_F(KtplayTest, LoginCopiesScoresOnceAndForceCopiesAgain) {
  logIn();
  json answer;
  // Goes through Request to SocialHandler and from there into the migration, which stores the KT
  // user, copies the scores and uploads the archive before the answer is checked.
  Request::onKtplayLogin({{"userId", "kt9"}, {"nickname", "lan"}}, [&](const Request::Response& r) { answer = r; });
  EXPECT_TRUE(Request::isOk(answer));
  EXPECT_EQ(CurUser->getKTUserIds(), (std::vector<std::string>{"kt9"}));
  EXPECT_EQ(CurUser->getKTUser()["nickname"], "lan");
  EXPECT_TRUE(GlobalSwitch::get<bool>(ktplayMigration::syncedKey("kt9"), false));
  EXPECT_EQ(ktplayMigration::syncedKey("kt9"), "_kt_2_ql_kt9_hasSync_1");
  // One level with both KTPlay boards: a normal and a cold-palace copy.
  EXPECT_EQ(count("syncScore"), 2);
  EXPECT_EQ(count("reportScoreNM"), 1);
  EXPECT_EQ(count("reportScoreLG"), 1);
  EXPECT_EQ(count("unlockGamemode"), 0);  // placeholder rank 0
  EXPECT_EQ(count("uploadCloudArchive"), 1);
  EXPECT_EQ(refreshes, 1);

  // The flag for kt9 is set by now, so an unforced sync copies and uploads nothing. It still
  // raises the refresh event, which takes the count from 1 to 2.
  Request::syncKTPlayDataToQuenlo(false);
  EXPECT_EQ(count("syncScore"), 2);
  EXPECT_EQ(count("uploadCloudArchive"), 1);
  EXPECT_EQ(refreshes, 2);

  // Forcing ignores the flag and repeats the whole copy: two more syncScore calls make 4, and one
  // more upload makes 2.
  Request::syncKTPlayDataToQuenlo(true);
  EXPECT_EQ(count("syncScore"), 4);
  EXPECT_EQ(count("uploadCloudArchive"), 2);
}

TEST_F(KtplayTest, NicknameGoesToThePublisherOnlyOnceAndOnlyWhenLoggedIn) {
  engine::platform::setCurrent(engine::platform::Kind::Android);
  fakeJava(bridges::nativeClassPath("QuenloPayBridge"), {"updateUserInfo"});
  // The name is sent only when the player is logged in, the name is not empty and HAS_SET_NICKNAME
  // is unset. Each step of this test opens or closes one of these gates.
  ktplayMigration::syncKTNickname("lan", {});
  EXPECT_TRUE(javaCallsOf("updateUserInfo").empty());
  logIn();
  ktplayMigration::syncKTNickname("", {});
  EXPECT_TRUE(javaCallsOf("updateUserInfo").empty());
  ktplayMigration::syncKTNickname("lan", {});
  EXPECT_EQ(javaCallsOf("updateUserInfo").size(), 1u);
  // Set by hand because no answer to updateUserInfo is delivered in this test.
  GlobalSwitch::set(kvq::HAS_SET_NICKNAME, true);
  ktplayMigration::syncKTNickname("lan", {});
  EXPECT_EQ(javaCallsOf("updateUserInfo").size(), 1u);
}

}  // namespace
