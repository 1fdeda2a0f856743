/*
 * Funnels the request operations into one virtual method, which logs a name and calls the callback
 * before the operation returns. A test can therefore set the answer first, run the code and read
 * the log straight afterwards, without waiting. Arguments other than the callback are dropped, so
 * a double that needs them has to override the operation itself.
 */
#pragma once
// The one request handler double of the tests: every operation records its
// name in `calls` and answers through answer(), by default with `next` (a
// success). A test double derives from it and overrides answer() or the few
// operations it gives a behaviour of their own.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/net/Request.h"
#include "app/net/RequestHandler.h"

namespace testsupport {

// An operation overridden in a derived class bypasses both the log and `next` unless it calls
// answer() itself.
class RecordingHandler : public RequestHandler {
 public:
  // Not a queue: the same response goes to every call until the test assigns another, so a failure
  // set here fails all that follow.
  Response next = Request::success();
  // In call order with repeats kept; nothing here clears it, so a test that checks one step clears
  // it before that step.
  std::vector<std::string> calls;

  virtual void answer(const char* name, const Done& done) {
    // Logged before the callback runs, so nested requests appear in the order they were made: a
    // buy whose callback calls syncItems leaves "buy", "syncItems".
    calls.push_back(name);
    // An empty callback is allowed; the call is logged all the same.
    if (done) done(next);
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
  void unlockGamemode(int, bool, Done d) override { answer("unlockGamemode", d); }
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
  // The logged name is shorter than the method's here and in the next operation, so tests must
  // compare with "checkValidityWkNormal" and "checkValidityWkSkill".
  void checkValidityOfGuankaDataWkNormal(long long, Done d) override { answer("checkValidityWkNormal", d); }
  void checkValidityOfGuankaDataWkSkill(long long, Done d) override { answer("checkValidityWkSkill", d); }
  void checkin(Done d) override { answer("checkin", d); }
  void setKV(const std::string&, const nlohmann::json&, Done d) override { answer("setKV", d); }
  void setKVs(const nlohmann::json&, Done d) override { answer("setKVs", d); }
  void uploadCloudArchive(Done d) override { answer("uploadCloudArchive", d); }
  void uploadCloudArchiveForce(Done d) override { answer("uploadCloudArchiveForce", d); }
  void downloadCloudArchive(Done d) override { answer("downloadCloudArchive", d); }
};

}  // namespace testsupport
