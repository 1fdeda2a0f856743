/*
 * Passes each player-data operation to the one installed handler and routes its answer back. An
 * operation logs itself, looks the handler up and gives it the arguments plus a completion built
 * by done() from the caller's two callbacks. When the handler calls that completion, a success
 * body goes to the installed merger first, and then one of the two callbacks runs. Handler and
 * merger live in two process-wide slots, so the handler must be set before the first operation.
 * The record helpers fix the response shape that handlers write and callers read.
 */
#include "app/net/Request.h"

#include <string>
#include <utility>

#include "app/db/dbHelpers.h"
#include "app/net/RequestHandler.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/qvLog.h"

namespace Request {

namespace {

// A function-local static is built on first use, so the slot also works when called from another
// static's initialiser. It starts empty, and setHandler assigns through the returned reference.
std::shared_ptr<RequestHandler>& handlerSlot() {
  static std::shared_ptr<RequestHandler> handler;
  return handler;
}

// Starts as an empty std::function, which tests false; done() relies on that to skip the merge
// until a merger is set.
AnswerMerger& mergerSlot() {
  static AnswerMerger merger;
  return merger;
}

// The installed handler. An operation called before start-up installed one
// is a programming error, reported the same way in every build.
RequestHandler& handler(const char* operation) {
  // The slot keeps ownership. The reference returned below stays valid only while this handler is
  // installed or something else holds it.
  RequestHandler* h = handlerSlot().get();
  if (h == nullptr) {
    const std::string message = std::string("Request - no handler installed for ") + operation;
    qv::log::error(message);
    // Thrown while the operation is still looking for its handler, so neither of the caller's
    // callbacks runs.
    throw qv::AssertionError(message);
  }
  return *h;
}

// The completion function of one call: merge the body into the current
// player on success, then hand the whole response to the caller's callback.
RequestHandler::Done done(Callback onOk, Callback onFail) {
  // The callbacks are moved into the closure because a handler may answer after the operation has
  // returned, when its parameters are gone. What a callback refers to must therefore live until
  // the answer comes.
  return [onOk = std::move(onOk), onFail = std::move(onFail)](const Response& response) {
    if (isOk(response)) {
      // A success without a body, or with a null one, merges nothing but still reaches onOk.
      if (const nlohmann::json* body = bodyOf(response)) {
        // The merger is looked up when the answer arrives, not when the operation starts, so one
        // installed in between is used.
        if (mergerSlot()) mergerSlot()(*body);
      }
      if (onOk) onOk(response);
    } else if (onFail) {
      // Also reached by a malformed record, since whatever isOk refuses counts as a failure.
      // Without an onFail the failure is dropped silently.
      onFail(response);
    }
  };
}

}  // namespace

// The double braces matter: nlohmann reads a list of pairs that start with a string as an object.
// Single braces would give the array ["ok", true], which isOk refuses.
Response success() { return Response{{"ok", true}}; }

Response success(nlohmann::json body) {
  // A null body is stored under its key all the same; bodyOf then treats it as absent.
  Response r = Response::object();
  r["ok"] = true;
  r["body"] = std::move(body);
  return r;
}

Response failure(int errcode, const std::string& errmsg) {
  Response r = Response::object();
  r["ok"] = false;
  // failure(1001, "元宝不足") gives {"ok": false, "error": {"errcode": 1001, "errmsg": "元宝不足"}}.
  r["error"] = {{"errcode", errcode}, {"errmsg", errmsg}};
  return r;
}

Response failureWithoutRecord() { return Response{{"ok", false}}; }

bool isOk(const Response& response) {
  // find on a value that is not an object returns end(), so a null, list or text response is just
  // not ok.
  auto it = response.find("ok");
  // The type is tested before get<bool>, which throws on other types. A record with "ok": 1
  // therefore counts as a failure.
  return it != response.end() && it->is_boolean() && it->get<bool>();
}

const nlohmann::json* bodyOf(const Response& response) {
  // The pointer returned further down leads into the response itself, so it must not be kept after
  // the response is changed or destroyed.
  if (!isOk(response)) return nullptr;
  auto it = response.find("body");
  if (it == response.end() || it->is_null()) return nullptr;
  return &*it;
}

const nlohmann::json* errorOf(const Response& response) {
  // An error field inside a success is ignored.
  if (isOk(response)) return nullptr;
  auto it = response.find("error");
  // Gives nullptr for failureWithoutRecord() and for an error that is plain text, so callers must
  // test the pointer before they read errcode.
  if (it == response.end() || !it->is_object()) return nullptr;
  return &*it;
}

// Replaces the previous handler and drops the slot's share in it. With nullptr the slot is empty
// again and the next operation throws.
void setHandler(std::shared_ptr<RequestHandler> h) { handlerSlot() = std::move(h); }
// Does not own the handler and, unlike handler(), returns null when there is none instead of
// throwing.
RequestHandler* getHandler() { return handlerSlot().get(); }

// An empty function turns merging off again; callbacks still run.
void setAnswerMerger(AnswerMerger merger) { mergerSlot() = std::move(merger); }
const AnswerMerger& getAnswerMerger() { return mergerSlot(); }

void fastRegister(Callback onOk, Callback onFail) {
  // Logged before the handler lookup, so a call that throws there still leaves its trace. The
  // other operations keep the same order.
  qv::log::info("Request - fastRegister");
  handler("fastRegister").fastRegister(done(std::move(onOk), std::move(onFail)));
}
void resumePlay(Callback onOk, Callback onFail) {
  qv::log::info("Request - resumePlay");
  handler("resumePlay").resumePlay(done(std::move(onOk), std::move(onFail)));
}
void register_or_login(Callback onOk, Callback onFail) {
  qv::log::info("Request - register_or_login");
  // Just one branch runs, so each callback is moved once. The chosen operation writes its own log
  // line after this one and builds the completion.
  if (dbHelpers::getCurUser()) {
    resumePlay(std::move(onOk), std::move(onFail));
  } else {
    fastRegister(std::move(onOk), std::move(onFail));
  }
}
void addGuankas(Callback onOk, Callback onFail) {
  qv::log::info("Request - addGuankas");
  handler("addGuankas").addGuankas(done(std::move(onOk), std::move(onFail)));
}
void accquireItems(const nlohmann::json& items, Callback onOk, Callback onFail) {
  qv::log::info("Request - accquireItems", items);
  // The list goes on by reference. A handler that answers later needs its own copy, as the
  // caller's list may be gone by then.
  handler("accquireItems").accquireItems(items, done(std::move(onOk), std::move(onFail)));
}
void syncItems(const nlohmann::json& items, Callback onOk, Callback onFail) {
  qv::log::info("Request - syncItems paras", items);
  handler("syncItems").syncItems(items, done(std::move(onOk), std::move(onFail)));
}
void buy(long long itemid, long long num, Callback onOk, Callback onFail) {
  qv::log::info("Request - buy ", itemid, " for num ", num);
  // Arguments are not checked here; a zero or negative num reaches the handler as it is.
  handler("buy").buy(itemid, num, done(std::move(onOk), std::move(onFail)));
}
void buyDaojus(const nlohmann::json& items, long long price, Callback onOk, Callback onFail) {
  qv::log::info("Request - buyDaojus ", items, " for price ", price);
  // The price is a total and is not multiplied by the counts: a pack with nums 3 and 2 at price 50
  // passes on 50, not 250.
  handler("buyDaojus").buyDaojus(items, price, done(std::move(onOk), std::move(onFail)));
}
void costItem(long long itemid, long long num, Callback onOk, Callback onFail) {
  qv::log::info("Request - costItem", itemid, num);
  handler("costItem").costItem(itemid, num, done(std::move(onOk), std::move(onFail)));
}
void buyHuanzhuangItem(long long itemid, Callback onOk, Callback onFail) {
  qv::log::info("Request - buyHuanzhuangItem", itemid);
  // A handler that does not override this operation inherits the refusal with code 1006, so onFail
  // runs before the call returns.
  handler("buyHuanzhuangItem").buyHuanzhuangItem(itemid, done(std::move(onOk), std::move(onFail)));
}
void unlockGamemodeByGold(int gamemode, Callback onOk, Callback onFail) {
  qv::log::info("Request - unlock gamemode by gold", gamemode);
  // No price is passed, so the handler has to find it from the gamemode.
  handler("unlockGamemodeByGold").unlockGamemodeByGold(gamemode, done(std::move(onOk), std::move(onFail)));
}
void unlockGamemode(int gamemode, bool flag, Callback onOk, Callback onFail) {
  qv::log::info("Request - unlock gamemode", gamemode, flag);
  // A false flag is not filtered out here; the handler decides what it means.
  handler("unlockGamemode").unlockGamemode(gamemode, flag, done(std::move(onOk), std::move(onFail)));
}
void unlockGodness(int gamemode, bool flag, Callback onOk, Callback onFail) {
  qv::log::info("Request - unlockGodness", gamemode, flag);
  handler("unlockGodness").unlockGodness(gamemode, flag, done(std::move(onOk), std::move(onFail)));
}
void unlockGamemodeByGuankaId(long long guankaItemId, bool flag, Callback onOk, Callback onFail) {
  qv::log::info("Request - unlock guankaId", guankaItemId, flag);
  // Keyed by guanka item id, where unlockGamemode takes a gamemode number. Both are integers that
  // convert silently, so a mix-up compiles.
  handler("unlockGamemodeByGuankaId")
      .unlockGamemodeByGuankaId(guankaItemId, flag, done(std::move(onOk), std::move(onFail)));
}
void unlockGodnessByGuankaId(long long guankaItemId, bool flag, Callback onOk, Callback onFail) {
  qv::log::info("Request - unlockGodness", guankaItemId, flag);
  handler("unlockGodnessByGuankaId")
      .unlockGodnessByGuankaId(guankaItemId, flag, done(std::move(onOk), std::move(onFail)));
}
void unlockCharIllustrated(long long cardItemId, Callback onOk, Callback onFail) {
  qv::log::info("Request - unlockCharIllustrated", cardItemId);
  handler("unlockCharIllustrated").unlockCharIllustrated(cardItemId, done(std::move(onOk), std::move(onFail)));
}
void claimIllustratedReward(long long cardItemId, Callback onOk, Callback onFail) {
  qv::log::info("Request - claimIllustratedReward", cardItemId);
  handler("claimIllustratedReward").claimIllustratedReward(cardItemId, done(std::move(onOk), std::move(onFail)));
}
void clearLevelDataNM(int gamemode, Callback onOk, Callback onFail) {
  qv::log::info("Request - clearLevelDataNM", gamemode);
  handler("clearLevelDataNM").clearLevelDataNM(gamemode, done(std::move(onOk), std::move(onFail)));
}
void migrateData(Callback onOk, Callback onFail) {
  qv::log::info("Request - migrateData");
  handler("migrateData").migrateData(done(std::move(onOk), std::move(onFail)));
}
void migrateKtplayData(Callback onOk, Callback onFail) {
  qv::log::info("Request - migrateKtplayData");
  handler("migrateKtplayData").migrateKtplayData(done(std::move(onOk), std::move(onFail)));
}
void saveGameDataNM(long long guankaItemId, const nlohmann::json& saved, Callback onOk, Callback onFail) {
  // Only the id is logged, not the saved record; the two saves below do the same.
  qv::log::info("Request - saveGameDataNM", guankaItemId);
  handler("saveGameDataNM").saveGameDataNM(guankaItemId, saved, done(std::move(onOk), std::move(onFail)));
}
void saveGameDataWkNormal(long long guankaItemId, const nlohmann::json& saved, Callback onOk, Callback onFail) {
  qv::log::info("Request - saveGameDataWkNormal", guankaItemId);
  handler("saveGameDataWkNormal").saveGameDataWkNormal(guankaItemId, saved, done(std::move(onOk), std::move(onFail)));
}
void saveGameDataWkSkill(long long guankaItemId, const nlohmann::json& saved, Callback onOk, Callback onFail) {
  qv::log::info("Request - saveGameDataWkSkill", guankaItemId);
  handler("saveGameDataWkSkill").saveGameDataWkSkill(guankaItemId, saved, done(std::move(onOk), std::move(onFail)));
}
void saveDaojusWk(long long guankaItemId, const nlohmann::json& daojus, Callback onOk, Callback onFail) {
  qv::log::info("Request - saveDaojusWk", guankaItemId, daojus);
  // The map keys are texts even though they hold ids: three of item 12 is {"12": 3}.
  handler("saveDaojusWk").saveDaojusWk(guankaItemId, daojus, done(std::move(onOk), std::move(onFail)));
}
void reportScoreNM(int gamemode, long long score, Callback onOk, Callback onFail) {
  qv::log::info("Request - reportScoreNM", gamemode, score);
  handler("reportScoreNM").reportScoreNM(gamemode, score, done(std::move(onOk), std::move(onFail)));
}
void reportScoreWkNormal(int gamemode, long long score, Callback onOk, Callback onFail) {
  qv::log::info("Request - reportScoreWkNormal", gamemode, score);
  handler("reportScoreWkNormal").reportScoreWkNormal(gamemode, score, done(std::move(onOk), std::move(onFail)));
}
void reportScoreWkSkill(int gamemode, long long score, Callback onOk, Callback onFail) {
  qv::log::info("Request - reportScoreWkSkill", gamemode, score);
  handler("reportScoreWkSkill").reportScoreWkSkill(gamemode, score, done(std::move(onOk), std::move(onFail)));
}
void reportScoreLG(int gamemode, long long moves, Callback onOk, Callback onFail) {
  qv::log::info("Request - reportScoreLG", gamemode, moves);
  // The figure passed is a number of moves, where the other three reports pass a score.
  handler("reportScoreLG").reportScoreLG(gamemode, moves, done(std::move(onOk), std::move(onFail)));
}
void syncScore(long long guankaItemId, const std::string& rankId, long long score, Callback onOk, Callback onFail) {
  qv::log::info("syncScore", guankaItemId, rankId, score);
  handler("syncScore").syncScore(guankaItemId, rankId, score, done(std::move(onOk), std::move(onFail)));
}
void checkValidityOfGuankaDataWkNormal(long long guankaItemId, Callback onOk, Callback onFail) {
  qv::log::info("Request - checkValidityOfGuankaDataWkNormal", guankaItemId);
  // The function returns nothing, so the verdict reaches the caller only through the callbacks and
  // any merged body.
  handler("checkValidityOfGuankaDataWkNormal")
      .checkValidityOfGuankaDataWkNormal(guankaItemId, done(std::move(onOk), std::move(onFail)));
}
void checkValidityOfGuankaDataWkSkill(long long guankaItemId, Callback onOk, Callback onFail) {
  qv::log::info("Request - checkValidityOfGuankaDataWkSkill", guankaItemId);
  handler("checkValidityOfGuankaDataWkSkill")
      .checkValidityOfGuankaDataWkSkill(guankaItemId, done(std::move(onOk), std::move(onFail)));
}
void checkin(Callback onOk, Callback onFail) {
  qv::log::info("Request - checkin");
  handler("checkin").checkin(done(std::move(onOk), std::move(onFail)));
}
void setKV(const std::string& key, const nlohmann::json& value, Callback onOk, Callback onFail) {
  qv::log::info("Request - setKV", key, value);
  handler("setKV").setKV(key, value, done(std::move(onOk), std::move(onFail)));
}
void setKVs(const nlohmann::json& pairs, Callback onOk, Callback onFail) {
  qv::log::info("Request - setKVs", pairs);
  // One completion covers the whole set: there is a single answer, and at most one merge, however
  // many pairs are sent.
  handler("setKVs").setKVs(pairs, done(std::move(onOk), std::move(onFail)));
}
void uploadCloudArchive(Callback onOk, Callback onFail) {
  qv::log::info("Request - uploadCloudArchive");
  // The answer may come after this call returns, so callers should continue in the callbacks, not
  // on the next line.
  handler("uploadCloudArchive").uploadCloudArchive(done(std::move(onOk), std::move(onFail)));
}
void uploadCloudArchiveForce(Callback onOk, Callback onFail) {
  qv::log::info("Request - uploadCloudArchiveForce");
  handler("uploadCloudArchiveForce").uploadCloudArchiveForce(done(std::move(onOk), std::move(onFail)));
}
void downloadCloudArchive(Callback onOk, Callback onFail) {
  qv::log::info("Request - downloadCloudArchive");
  // A body delivered on success is merged like that of other operations, before onOk runs.
  handler("downloadCloudArchive").downloadCloudArchive(done(std::move(onOk), std::move(onFail)));
}
void onKtplayLogin(const nlohmann::json& ktuser, Callback onOk, Callback onFail) {
  qv::log::info("Request - onKtplayLogin", ktuser);
  handler("onKtplayLogin").onKtplayLogin(ktuser, done(std::move(onOk), std::move(onFail)));
}
void syncKTPlayDataToQuenlo(bool force, Callback onOk, Callback onFail) {
  qv::log::info("Request - syncKTPlayDataToQuenlo", force);
  handler("syncKTPlayDataToQuenlo").syncKTPlayDataToQuenlo(force, done(std::move(onOk), std::move(onFail)));
}
void syncKTNickname(const std::string& nickname, Callback onOk, Callback onFail) {
  qv::log::info("Request - syncKTNickname", nickname);
  handler("syncKTNickname").syncKTNickname(nickname, done(std::move(onOk), std::move(onFail)));
}

}  // namespace Request
