// The facade on its own, in front of a scripted handler: what it merges into
// CurUser and which callback it calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/model/player/User.h"
#include "app/net/Request.h"
#include "app/net/RequestHandler.h"
#include "app/utilities/AssertionError.h"
#include "support/RecordingHandler.h"

namespace {

// Answers every operation with the next scripted response and records names;
// an unlock records its flag too.
class ScriptedHandler : public testsupport::RecordingHandler {
 public:
  // The flag becomes part of the recorded name, so a test can see which value the facade passed
  // on. The level number is left out.
  void unlockGamemode(int, bool flag, Done d) override { answer(flag ? "unlockGamemode:1" : "unlockGamemode:0", d); }
};

class RequestFacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handler = std::make_shared<ScriptedHandler>();
    Request::setHandler(handler);
    CurUser = std::make_shared<User>();
    // Gives the player id 7, which decides whether a response body is meant for it.
    CurUser->networkUpdate({{"id", 7}});
  }
  void TearDown() override {
    // The handler and CurUser are global, so both are cleared; otherwise the next test would start
    // with this one's.
    Request::setHandler(nullptr);
    CurUser.reset();
  }
  std::shared_ptr<ScriptedHandler> handler;
};

TEST_F(RequestFacadeTest, SuccessMergesBodyUnderCurrentPlayerBeforeCallback) {
  handler->next =
      Request::success({{"items", {{{"id", 3}, {"itemid", 101003001}, {"num", 40}, {"state", "default"}}}}});
  // Neither 0 nor 40, so a callback that never ran is told from one that ran before the merge.
  long long goldSeen = -1;
  bool failed = false;
  Request::accquireItems(
      nlohmann::json::array(),
      [&](const Request::Response& r) {
        EXPECT_TRUE(Request::isOk(r));
        goldSeen = CurUser->gold();
      },
      [&](const Request::Response&) { failed = true; });
  EXPECT_EQ(goldSeen, 40);
  EXPECT_FALSE(failed);
  EXPECT_EQ(CurUser->gold(), 40);
}

TEST_F(RequestFacadeTest, BodyForAnotherPlayerIsIgnoredButSuccessStillRuns) {
  // The body names player 8 while CurUser is 7. Its 40 gold must not be merged, but the operation
  // itself went well, so the success callback still runs.
  handler->next = Request::success({{"id", 8}, {"items", {{{"id", 3}, {"itemid", 101003001}, {"num", 40}}}}});
  bool ok = false;
  Request::accquireItems(nlohmann::json::array(), [&](const Request::Response&) { ok = true; });
  EXPECT_TRUE(ok);
  EXPECT_EQ(CurUser->gold(), 0);
}

TEST_F(RequestFacadeTest, FailureCallsOnlyTheFailureCallbackWithTheWholeRecord) {
  handler->next = Request::failure(Request::ERR_GOLD_SHORT, "元宝不足");
  bool ok = false;
  // Holds the whole record and not just the error, so the test can also check that a failure has
  // no body.
  Request::Response seen;
  Request::buy(
      101001001, 1, [&](const Request::Response&) { ok = true; }, [&](const Request::Response& r) { seen = r; });
  EXPECT_FALSE(ok);
  ASSERT_NE(Request::errorOf(seen), nullptr);
  EXPECT_EQ((*Request::errorOf(seen))["errcode"], 1001);
  EXPECT_EQ((*Request::errorOf(seen))["errmsg"], "元宝不足");
  EXPECT_EQ(Request::bodyOf(seen), nullptr);
}

TEST_F(RequestFacadeTest, UnlockFlagDefaultsToTrue) {
  // No flag is given here, so the recorded 1 comes from the facade's default.
  Request::unlockGamemode(3);
  Request::unlockGamemode(3, false);
  EXPECT_EQ(handler->calls, (std::vector<std::string>{"unlockGamemode:1", "unlockGamemode:0"}));
}

TEST_F(RequestFacadeTest, CallsWithoutCallbacksStillMerge) {
  handler->next =
      Request::success({{"guankas", {{{"id", 1}, {"itemid", 101004003}, {"gamemode", 3}, {"unlocked", 1}}}}});
  // Nothing waits for the answer, yet the level opens in CurUser: merging doesn't depend on a
  // callback being passed.
  Request::unlockGamemode(3);
  EXPECT_TRUE(CurUser->isGuankaUnlocked(101004003));
}

}  // namespace

namespace {

// The error is an exception, so it also holds in builds where a plain assert is compiled out. It
// names the operation, and neither callback runs.
TEST(RequestWithoutHandlerTest, AnOperationBeforeAnyHandlerIsAClearErrorInEveryBuild) {
  Request::setHandler(nullptr);
  bool called = false;
  try {
    Request::checkin([&called](const Request::Response&) { called = true; },
                     [&called](const Request::Response&) { called = true; });
    ADD_FAILURE() << "no error";
  } catch (const qv::AssertionError& e) {
    EXPECT_NE(std::string(e.what()).find("no handler"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("checkin"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(called);
}

}  // namespace
