/*
 * Forwards the same requests to static methods of an Objective-C class, passing a record of named
 * values and named callbacks. Answers arrive as JSON values, so handlers check their shape without
 * decoding text, and they act at once without a delay. As in the Android variant, the handlers of
 * one request hold copies of one OneShot, and a handler that cannot take it does nothing. Several
 * operations first check for a logged-in player and, without one, fail before anything is sent.
 * The key strings are the contract with the native class and must match it exactly.
 */
#include "app/libs/quenlo/QuenloIOS.h"

#include <utility>

#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/libs/bridges/bridgeSupport.h"
#include "app/model/player/User.h"
#include "app/utilities/qvLog.h"
#include "engine/native/ObjcBridge.h"

namespace quenlo {

namespace {

using engine::native::ObjcBridge;
using engine::native::ObjcCallback;
using engine::native::ObjcRecord;

constexpr const char* kClass = "RWBridge";

// The result of the native call is dropped; outcomes come back through the callbacks in the
// record.
void call(const char* method, const ObjcRecord& record) { ObjcBridge::callStaticMethod(kClass, method, record); }

// CurUser is tested first because it can be unset; that counts as logged out.
bool loggedIn() { return CurUser && CurUser->isLoggedIn(); }

// The guard of the operations that need a logged-in player.
bool refuseWhileLoggedOut(const OnError& onFail) {
  // Returns true when the operation must stop, so callers return at once. onFail then runs
  // synchronously, before the caller's method returns, with code 1 and a message; no toast is
  // shown and no request is made.
  if (loggedIn()) return false;
  if (onFail) onFail(nlohmann::json{{"code", 1}, {"msg", "小主未登录~~"}});
  return true;
}

// The common failure handler: the caller's callback, then the toast.
ObjcCallback failure(bridges::OneShot once, OnError onFail) {
  // The order is the reverse of the Android handler: here the caller's callback has finished
  // before the toast appears.
  return [once, onFail = std::move(onFail)](const nlohmann::json& answer) {
    if (!once.take()) return;
    nlohmann::json err = common::errorRecord(answer);
    if (onFail) onFail(err);
    std::string toast = common::errorToast(err, false);
    if (!toast.empty()) bridges::toast(toast);
  };
}

// Logs the offending answer too. It runs after the success handler took the one-shot, so it calls
// onFail directly and shows no toast.
void unreadable(const OnError& onFail, std::string_view what, const nlohmann::json& answer) {
  qv::log::error("quenlo - unreadable answer", std::string(what), answer);
  if (onFail) onFail(common::errorRecord(nullptr));
}

// A success handler that checks the answer's shape before handing it on.
ObjcCallback success(bridges::OneShot once, const char* what, bool (*accept)(const nlohmann::json&), OnValue onOk,
                     OnError onFail) {
  // A null `accept` lets any shape through, as uploadCloudArchive uses it. `what` is kept as a
  // bare pointer until the answer comes, so it must be a string literal or live as long.
  return [once, what, accept, onOk = std::move(onOk), onFail = std::move(onFail)](const nlohmann::json& answer) {
    if (!once.take()) return;
    if (accept && !accept(answer)) {
      unreadable(onFail, what, answer);
      return;
    }
    if (onOk) onOk(answer);
  };
}

// Shape checks for success(): an empty list or an empty object passes, a null answer does not.
bool isObject(const nlohmann::json& j) { return j.is_object(); }
bool isArray(const nlohmann::json& j) { return j.is_array(); }

// Takes both forms of answer: "Kit" and {"nickname": "Kit"} each give Kit. Anything else, such as
// {"nickname": 5}, gives an empty string instead of throwing, because the type is tested before
// get.
std::string nicknameOf(const nlohmann::json& answer) {
  if (answer.is_string()) return answer.get<std::string>();
  if (answer.is_object()) {
    auto it = answer.find("nickname");
    if (it != answer.end() && it->is_string()) return it->get<std::string>();
  }
  return {};
}

}  // namespace

// The text argument is not used on iOS.
void QuenloIOS::login(bool showUi, OnValue onOk, OnError onFail, const std::string&) {
  bridges::OneShot once("quenlo login");
  ObjcRecord r;
  // Booleans go to the native side as 1 or 0, here and in showNoticeDialog.
  r.values["showUi"] = showUi ? 1 : 0;
  r.callbacks["kCbOnLoginSucceeded"] = [once, onOk, onFail](const nlohmann::json& answer) {
    if (!once.take()) return;
    // Null is allowed and means a login without a result; a list, string or number is unreadable.
    if (!answer.is_null() && !answer.is_object()) {
      unreadable(onFail, "quenlo login", answer);
      return;
    }
    // An empty object is turned into null, so the caller has one form of "no result" to test. The
    // Android variant hands {} on unchanged.
    if (onOk) onOk(answer.is_object() && answer.empty() ? nlohmann::json() : answer);
  };
  r.callbacks["kCbOnLoginFailed"] = failure(once, onFail);
  call("login", r);
}

bool QuenloIOS::needToLogin() {
  // There is no native question to ask here, so the answer is a constant false, and callers cannot
  // use it to tell whether the player is logged in.
  qv::log::info("quenlo - needToLogin is not offered on iOS");
  return false;
}

void QuenloIOS::bind(Done onOk) {
  bridges::OneShot once("quenlo bind");
  ObjcRecord r;
  r.callbacks["kCbOnBindSucceed"] = [once, onOk = std::move(onOk)](const nlohmann::json&) {
    if (!once.take()) return;
    common::markBound();
    if (onOk) onOk();
  };
  // Closing the dialog ends the request without calling onOk; it is logged and nothing more, so
  // the caller must not wait for an outcome.
  r.callbacks["kCbOnDialogClose"] = [once](const nlohmann::json&) {
    if (once.take()) qv::log::debug("quenlo - bind dialog closed");
  };
  call("bind", r);
}

void QuenloIOS::setNickname(Done onOk, OnError onFail) {
  // The guard comes before the one-shot and the record, so a refused call leaves nothing pending.
  if (refuseWhileLoggedOut(onFail)) return;
  bridges::OneShot once("quenlo setNickname");
  ObjcRecord r;
  r.callbacks["kCbOnSucc"] = [once, onOk = std::move(onOk)](const nlohmann::json& answer) {
    if (!once.take()) return;
    // Recorded before onOk, so the callback sees the new state. The name may be empty when the
    // answer holds none in a known form.
    common::markNicknameSet(nicknameOf(answer));
    if (onOk) onOk();
  };
  r.callbacks["kCbOnError"] = failure(once, std::move(onFail));
  call("setNickname", r);
}

void QuenloIOS::updateUserInfo(const std::string& nickname, Done onOk, OnError onFail) {
  if (refuseWhileLoggedOut(onFail)) return;
  bridges::OneShot once("quenlo updateUserInfo");
  ObjcRecord r;
  r.values["nickname"] = nickname;
  // The answer's content is ignored: its arrival under this key is the success. Unlike
  // setNickname, this sets the switch itself and passes no name on.
  r.callbacks["kCbOnSucc"] = [once, onOk = std::move(onOk)](const nlohmann::json&) {
    if (!once.take()) return;
    GlobalSwitch::set(kvq::HAS_SET_NICKNAME, true);
    if (onOk) onOk();
  };
  r.callbacks["kCbOnError"] = failure(once, std::move(onFail));
  call("updateUserInfo", r);
}

void QuenloIOS::downloadCloudArchive(OnValue onOk, OnError onFail) {
  if (refuseWhileLoggedOut(onFail)) return;
  bridges::OneShot once("quenlo downloadCloudArchive");
  ObjcRecord r;
  // onOk is moved because one handler needs it, while onFail is copied: it serves both an answer
  // of the wrong shape and the error callback.
  r.callbacks["kCbDownloadCloudArchive"] =
      success(once, "quenlo downloadCloudArchive", isObject, std::move(onOk), onFail);
  r.callbacks["kCbOnError"] = failure(once, onFail);
  call("downloadCloudArchive", r);
}

void QuenloIOS::uploadCloudArchive(const std::string& archiveText, OnValue onOk, OnError onFail) {
  if (refuseWhileLoggedOut(onFail)) return;
  bridges::OneShot once("quenlo uploadCloudArchive");
  ObjcRecord r;
  r.values["kUploadData"] = archiveText;
  // With no shape check, onOk receives the native answer as it came, even null. On Android the
  // same callback gets an integer, so shared callers must not assume one type.
  r.callbacks["kCbUploadCloudArchive"] = success(once, "quenlo uploadCloudArchive", nullptr, std::move(onOk), onFail);
  r.callbacks["kCbOnError"] = failure(once, onFail);
  call("uploadCloudArchive", r);
}

void QuenloIOS::reportScore(const std::string& leaderboardId, long long score, OnValue onOk, OnError onFail) {
  if (refuseWhileLoggedOut(onFail)) return;
  bridges::OneShot once("quenlo reportScore");
  ObjcRecord r;
  r.values["leaderboardId"] = leaderboardId;
  // Sent as an integer, so it needs no decimal text as on Android.
  r.values["score"] = score;
  r.callbacks["kCbOnLeaderboard"] = [once, leaderboardId, onOk = std::move(onOk)](const nlohmann::json& answer) {
    if (!once.take()) return;
    common::announceScoreReported(leaderboardId);
    // The announcement comes first, then onOk gets the unchecked native answer, where Android
    // passes null.
    if (onOk) onOk(answer);
  };
  r.callbacks["kCbOnError"] = failure(once, std::move(onFail));
  call("reportScore", r);
}

void QuenloIOS::getLeaderboard(const std::string& leaderboardId, int isGlobal, OnValue onOk, OnError onFail) {
  if (refuseWhileLoggedOut(onFail)) return;
  bridges::OneShot once("quenlo getLeaderboard");
  ObjcRecord r;
  // The same fixed range as on Android, 1 to 20. Values are found by name here, so their order
  // does not matter.
  r.values = {{"start", 1}, {"stop", 20}, {"leaderboardId", leaderboardId}, {"isGlobal", isGlobal}};
  r.callbacks["kCbOnLeaderboard"] = success(once, "quenlo getLeaderboard", isArray, std::move(onOk), onFail);
  r.callbacks["kCbOnError"] = failure(once, onFail);
  call("getLeaderboard", r);
}

// Has no login guard of its own: the request is sent whatever the player's state, and a refusal
// would have to come back through kCbOnError.
void QuenloIOS::getMyLeaderboardRank(const std::string& leaderboardId, int isGlobal, OnValue onOk, OnError onFail) {
  bridges::OneShot once("quenlo getMyLeaderboardRank");
  ObjcRecord r;
  r.values = {{"leaderboardId", leaderboardId}, {"isGlobal", isGlobal}};
  r.callbacks["kCbOnLeaderboard"] = success(once, "quenlo getMyLeaderboardRank", isObject, std::move(onOk), onFail);
  r.callbacks["kCbOnError"] = failure(once, onFail);
  call("getMyLeaderboardRank", r);
}

// Also sent without a login check. The answer must be a list, as for getLeaderboard, though it
// arrives under kCbOnSucc instead of kCbOnLeaderboard.
void QuenloIOS::getUserRangeRank(int up, int down, const std::string& leaderboardId, OnValue onOk, OnError onFail) {
  bridges::OneShot once("quenlo getUserRangeRank");
  ObjcRecord r;
  r.values = {{"up", up}, {"down", down}, {"leaderboardId", leaderboardId}};
  r.callbacks["kCbOnSucc"] = success(once, "quenlo getUserRangeRank", isArray, std::move(onOk), onFail);
  r.callbacks["kCbOnError"] = failure(once, onFail);
  call("getUserRangeRank", r);
}

void QuenloIOS::seeIfAnyRewards(std::function<void(bool)> callback) {
  bridges::OneShot once("quenlo seeIfAnyRewards");
  // Makes the two handlers from one body. An error is reported as false, the same as having no
  // rewards, and without a toast. `callback` must be set, since it is called untested, and it runs
  // before the announcement.
  auto answer = [once, callback](bool waiting) {
    return [once, callback, waiting](const nlohmann::json&) {
      if (!once.take()) return;
      callback(waiting);
      common::announceRewards(waiting);
    };
  };
  ObjcRecord r;
  r.callbacks["kCbOnSucc"] = answer(true);
  r.callbacks["kCbOnError"] = answer(false);
  call("seeIfAnyRewards", r);
}

// Here onFail is honoured for a refusal, an unreadable answer and an error; the Android variant
// ignores it, so callers cannot count on it on both platforms.
void QuenloIOS::checkRewards(OnValue onRewards, OnError onFail) {
  if (refuseWhileLoggedOut(onFail)) return;
  bridges::OneShot once("quenlo checkRewards");
  ObjcRecord r;
  r.callbacks["kCbOnRewardClaimed"] = success(once, "quenlo checkRewards", isObject, std::move(onRewards), onFail);
  r.callbacks["kCbOnError"] = failure(once, onFail);
  call("checkRewards", r);
}

void QuenloIOS::giftExchange(OnValue onRewards) {
  bridges::OneShot once("quenlo giftExchange");
  ObjcRecord r;
  // The empty OnError means that an answer of the wrong shape is logged and the caller is not
  // told.
  r.callbacks["kCbOnSucc"] = success(once, "quenlo giftExchange", isObject, std::move(onRewards), {});
  r.callbacks["kCbOnError"] = failure(once, {});
  call("giftExchange", r);
}

// Sends no callbacks, so the caller never learns whether the dialog was shown.
void QuenloIOS::showNoticeDialog(bool force) {
  ObjcRecord r;
  r.values["forceToShow"] = force ? 1 : 0;
  call("showNoticeDialog", r);
}

void QuenloIOS::getServerTs(std::function<void(double)> onTime) {
  // Without a logged-in player this returns silently: there is no error callback to use, and
  // onTime is not called.
  if (!loggedIn()) return;
  bridges::OneShot once("quenlo getServerTs");
  ObjcRecord r;
  r.callbacks["kCbOnSucc"] = [once, onTime = std::move(onTime)](const nlohmann::json& answer) {
    if (!once.take()) return;
    // The answer is already JSON and goes to toNumber as it is. If no number comes out, it is
    // logged and onTime stays uncalled.
    auto ms = bridges::toNumber(answer);
    if (!ms) {
      qv::log::error("quenlo - unreadable server time", answer);
      return;
    }
    if (onTime) onTime(*ms);
  };
  r.callbacks["kCbOnError"] = failure(once, {});
  call("getServerTs", r);
}

// Needs neither values nor callbacks, so the outcome of the removal is not reported back.
void QuenloIOS::removeLocalAccount() { call("removeLocalAccount", ObjcRecord{}); }

std::unique_ptr<QuenloVariant> makeIOSVariant() { return std::make_unique<QuenloIOS>(); }

}  // namespace quenlo
