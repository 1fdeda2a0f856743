// The facade on its own, in front of a scripted handler: what it merges into
// CurUser and which callback it calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/model/User.h"
#include "app/net/Request.h"
#include "app/net/RequestHandler.h"
#include "app/utilities/AssertionError.h"

namespace {

// Answers every operation with the next scripted response and records names.
class ScriptedHandler : public RequestHandler {
public:
  Response next = Request::success();
  std::vector<std::string> calls;

  void answer(const char* name, const Done& done) {
    calls.push_back(name);
    done(next);
  }
  void fastRegister(Done d) override { answer("fastRegister", d); }
  void resumePlay(Done d) override { answer("resumePlay", d); }
  void addGuankas(Done d) override { answer("addGuankas", d); }
  void accquireItems(const nlohmann::json&, Done d) override { answer("accquireItems", d); }
  void syncItems(const nlohmann::json&, Done d) override { answer("syncItems", d); }
  void buy(long long, long long, Done d) override { answer("buy", d); }
  void buyDaojus(const nlohmann::json&, long long, Done d) override { answer("buyDaojus", d); }
  void costItem(long long, long long, Done d) override { answer("costItem", d); }
  void unlockGamemodeByGold(int, Done d) override { answer("unlockGamemodeByGold", d); }
  void unlockGamemode(int, bool flag, Done d) override { answer(flag ? "unlockGamemode:1" : "unlockGamemode:0", d); }
  void unlockGodness(int, bool, Done d) override { answer("unlockGodness", d); }
  void unlockGamemodeByGuankaId(long long, bool, Done d) override { answer("unlockGamemodeByGuankaId", d); }
  void unlockGodnessByGuankaId(long long, bool, Done d) override { answer("unlockGodnessByGuankaId", d); }
  void unlockCharIllustrated(long long, Done d) override { answer("unlockCharIllustrated", d); }
  void claimIllustratedReward(long long, Done d) override { answer("claimIllustratedReward", d); }
  void clearLevelDataNM(int, Done d) override { answer("clearLevelDataNM", d); }
  void migrateData(Done d) override { answer("migrateData", d); }
  void migrateKtplayData(Done d) override { answer("migrateKtplayData", d); }
  void saveGameDataNM(long long, const nlohmann::json&, Done d) override { answer("saveGameDataNM", d); }
  void saveGameDataWkNormal(long long, const nlohmann::json&, Done d) override { answer("saveGameDataWkNormal", d); }
  void saveGameDataWkSkill(long long, const nlohmann::json&, Done d) override { answer("saveGameDataWkSkill", d); }
  void saveDaojusWk(long long, const nlohmann::json&, Done d) override { answer("saveDaojusWk", d); }
  void reportScoreNM(int, long long, Done d) override { answer("reportScoreNM", d); }
  void reportScoreWkNormal(int, long long, Done d) override { answer("reportScoreWkNormal", d); }
  void reportScoreWkSkill(int, long long, Done d) override { answer("reportScoreWkSkill", d); }
  void reportScoreLG(int, long long, Done d) override { answer("reportScoreLG", d); }
  void syncScore(long long, const std::string&, long long, Done d) override { answer("syncScore", d); }
  void clearGameDataWkNormal(long long, Done d) override { answer("clearGameDataWkNormal", d); }
  void clearGameDataWkSkill(long long, Done d) override { answer("clearGameDataWkSkill", d); }
  void checkValidityOfGuankaDataWkNormal(long long, Done d) override { answer("checkValidityWkNormal", d); }
  void checkValidityOfGuankaDataWkSkill(long long, Done d) override { answer("checkValidityWkSkill", d); }
  void checkin(Done d) override { answer("checkin", d); }
  void setKV(const std::string&, const nlohmann::json&, Done d) override { answer("setKV", d); }
  void setKVs(const nlohmann::json&, Done d) override { answer("setKVs", d); }
};

class RequestFacadeTest : public ::testing::Test {
protected:
  void SetUp() override {
    handler = std::make_shared<ScriptedHandler>();
    Request::setHandler(handler);
    CurUser = std::make_shared<User>();
    CurUser->networkUpdate({{"id", 7}});
  }
  void TearDown() override {
    Request::setHandler(nullptr);
    CurUser.reset();
  }
  std::shared_ptr<ScriptedHandler> handler;
};

TEST_F(RequestFacadeTest, SuccessMergesBodyUnderCurrentPlayerBeforeCallback) {
  handler->next = Request::success(
      {{"items", {{{"id", 3}, {"itemid", 101003001}, {"num", 40}, {"state", "default"}}}}});
  long long goldSeen = -1;
  bool failed = false;
  Request::accquireItems(nlohmann::json::array(),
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
  handler->next = Request::success(
      {{"id", 8}, {"items", {{{"id", 3}, {"itemid", 101003001}, {"num", 40}}}}});
  bool ok = false;
  Request::accquireItems(nlohmann::json::array(), [&](const Request::Response&) { ok = true; });
  EXPECT_TRUE(ok);
  EXPECT_EQ(CurUser->gold(), 0);
}

TEST_F(RequestFacadeTest, FailureCallsOnlyTheFailureCallbackWithTheWholeRecord) {
  handler->next = Request::failure(Request::ERR_GOLD_SHORT, "元宝不足");
  bool ok = false;
  Request::Response seen;
  Request::buy(101001001, 1, [&](const Request::Response&) { ok = true; },
               [&](const Request::Response& r) { seen = r; });
  EXPECT_FALSE(ok);
  ASSERT_NE(Request::errorOf(seen), nullptr);
  EXPECT_EQ((*Request::errorOf(seen))["errcode"], 1001);
  EXPECT_EQ((*Request::errorOf(seen))["errmsg"], "元宝不足");
  EXPECT_EQ(Request::bodyOf(seen), nullptr);
}

TEST_F(RequestFacadeTest, UnlockFlagDefaultsToTrue) {
  Request::unlockGamemode(3);
  Request::unlockGamemode(3, false);
  EXPECT_EQ(handler->calls, (std::vector<std::string>{"unlockGamemode:1", "unlockGamemode:0"}));
}

TEST_F(RequestFacadeTest, CallsWithoutCallbacksStillMerge) {
  handler->next = Request::success({{"guankas", {{{"id", 1}, {"itemid", 101004003}, {"gamemode", 3}, {"unlocked", 1}}}}});
  Request::unlockGamemode(3);
  EXPECT_TRUE(CurUser->isGuankaUnlocked(101004003));
}

}  // namespace

namespace {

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
