/*
 * Forwards login, nickname, cloud archive, leaderboard and reward requests to static Java methods,
 * and turns their text answers into the caller's callbacks. A method with callbacks makes one
 * OneShot and puts copies of it into its success and failure handlers; a handler that cannot take
 * it returns without effect, so one request is answered once. Success handlers check or convert
 * the text where its content matters, then call the caller; failure handlers build an error record
 * and may toast. Apart from needToLogin, which waits for its result, the methods return before the
 * outcome is known. Arguments are positional and must keep the order of the Java signature.
 */
#include "app/libs/quenlo/QuenloAndroid.h"

#include <utility>
#include <vector>

#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/libs/bridges/bridgeSupport.h"
#include "app/model/player/User.h"
#include "app/utilities/qvLog.h"
#include "app/utilities/scheduler.h"
#include "engine/native/JavaBridge.h"

namespace quenlo {

namespace {

using engine::native::JavaBridge;
using Args = std::vector<JavaBridge::Arg>;
using TextCb = JavaBridge::Callback;

// Used by login, setNickname and downloadCloudArchive; the other handlers do their work directly
// inside the bridge callback.
constexpr float kDefer = 0.1f;

// Built on the first call, not during static initialisation, and kept for the life of the program,
// so the returned reference stays valid.
const std::string& classPath() {
  static const std::string path = bridges::nativeClassPath("QuenloPayBridge");
  return path;
}

void call(const char* method, const Args& args, const std::string& signature = {}) {
  JavaBridge::callStaticMethod(classPath(), method, args, signature);
}

// The common failure handler: decode, toast, then the caller's callback.
TextCb failure(bridges::OneShot once, OnError onFail) {
  return [once, onFail = std::move(onFail)](const std::string& text) {
    if (!once.take()) return;
    auto doc = bridges::decodeAnswer(text, "quenlo error");
    // A text that cannot be decoded still produces a record, made from a null JSON value, so
    // onFail runs in that case too.
    nlohmann::json err = common::errorRecord(doc ? *doc : nlohmann::json());
    std::string toast = common::errorToast(err, true);
    if (!toast.empty()) bridges::toast(toast);
    if (onFail) onFail(err);
  };
}

// The failure path for an answer the game cannot read.
void unreadable(const OnError& onFail, std::string_view what) {
  // Called from success handlers that have already taken the one-shot, so it calls onFail itself
  // instead of going through failure(). It logs but shows no toast.
  qv::log::error("quenlo - unreadable answer", std::string(what));
  if (onFail) onFail(common::errorRecord(nullptr));
}

// A success handler decoding its JSON answer; `accept` checks its shape.
TextCb jsonSuccess(bridges::OneShot once, const char* what, bool (*accept)(const nlohmann::json&), OnValue onOk,
                   OnError onFail) {
  // `what` is kept as a bare pointer until the answer comes, so it must outlive the request; the
  // callers pass string literals. `accept` is called without a null test and must be a real
  // function.
  return [once, what, accept, onOk = std::move(onOk), onFail = std::move(onFail)](const std::string& text) {
    if (!once.take()) return;
    auto doc = bridges::decodeAnswer(text, what);
    // The test of doc must come first, because accept reads through it.
    if (!doc || !accept(*doc)) {
      unreadable(onFail, what);
      return;
    }
    if (onOk) onOk(*doc);
  };
}

// Shape checks for jsonSuccess. An empty list passes isArray, so a leaderboard without entries is
// a success, while a null answer is unreadable.
bool isObject(const nlohmann::json& j) { return j.is_object(); }
bool isArray(const nlohmann::json& j) { return j.is_array(); }

}  // namespace

void QuenloAndroid::login(bool showUi, OnValue onOk, OnError onFail, const std::string& text) {
  bridges::OneShot once("quenlo login");
  // onOk and onFail are copied here, not moved: onFail is still needed for failure() below, and
  // the delayed step takes its own copies.
  TextCb ok = [once, onOk, onFail](const std::string& answer) {
    // Taken before the delay, not inside it, so that another answer arriving during the 0.1 s is
    // already too late.
    if (!once.take()) return;
    SCHEDULE_DELAY(
        [answer, onOk, onFail] {
          nlohmann::json result;  // null: the SDK gave no result
          // Empty text counts as success and gives onOk a null value; text that decodes to an
          // array, such as "[]", goes to onFail; "{}" reaches onOk as an empty object.
          if (!answer.empty()) {
            auto doc = bridges::decodeAnswer(answer, "quenlo login");
            if (!doc || !doc->is_object()) {
              unreadable(onFail, "quenlo login");
              return;
            }
            result = std::move(*doc);
          }
          if (onOk) onOk(result);
        },
        kDefer);
  };
  call("login", {showUi, std::move(ok), failure(once, std::move(onFail)), text}, "(ZIILjava/lang/String;)V");
}

bool QuenloAndroid::needToLogin() {
  // Runs synchronously. The bridge gives the boolean as text, and a missing answer counts as
  // false, that is, no login needed.
  auto answer = JavaBridge::callStaticMethod(classPath(), "needToLogin", {}, "()Z");
  return answer && *answer == "true";
}

void QuenloAndroid::bind(Done onOk) {
  bridges::OneShot once("quenlo bind");
  TextCb ok = [once, onOk = std::move(onOk)](const std::string&) {
    if (!once.take()) return;
    common::markBound();
    if (onOk) onOk();
  };
  // Closing the dialog uses up the one-shot and is merely logged. The caller hears nothing, so
  // code that waits for onOk must allow for it never running.
  TextCb closed = [once](const std::string&) {
    if (once.take()) qv::log::debug("quenlo - bind dialog closed");
  };
  call("bind", {std::move(ok), std::move(closed)}, "(II)V");
}

void QuenloAndroid::setNickname(Done onOk, OnError onFail) {
  bridges::OneShot once("quenlo setNickname");
  // The answer is the nickname itself, used as plain text without JSON decoding.
  TextCb ok = [once, onOk = std::move(onOk)](const std::string& nickname) {
    if (!once.take()) return;
    SCHEDULE_DELAY(
        [nickname, onOk] {
          // The switch and the player's nickname are updated before onOk, so the callback already
          // sees the new state. CurUser is tested here, when the delayed step runs, because it may
          // be unset by then.
          GlobalSwitch::set(kvq::HAS_SET_NICKNAME, true);
          bridges::toast("更新昵称成功", 1.0f, "setNick");
          if (CurUser) CurUser->setNickname(nickname);
          if (onOk) onOk();
        },
        kDefer);
  };
  call("setNickname", {std::move(ok), failure(once, std::move(onFail))});
}

void QuenloAndroid::updateUserInfo(const std::string& nickname, Done onOk, OnError onFail) {
  bridges::OneShot once("quenlo updateUserInfo");
  // Ignores the answer text and sets the same switch as setNickname, but leaves CurUser's nickname
  // as it is and needs no delay.
  TextCb ok = [once, onOk = std::move(onOk)](const std::string&) {
    if (!once.take()) return;
    GlobalSwitch::set(kvq::HAS_SET_NICKNAME, true);
    if (onOk) onOk();
  };
  call("updateUserInfo", {nickname, std::move(ok), failure(once, std::move(onFail))});
}

void QuenloAndroid::downloadCloudArchive(OnValue onOk, OnError onFail) {
  bridges::OneShot once("quenlo downloadCloudArchive");
  TextCb ok = [once, onOk, onFail](const std::string& answer) {
    if (!once.take()) return;
    SCHEDULE_DELAY(
        [answer, onOk, onFail] {
          // Decoding happens in the delayed step as well, so an unreadable archive reaches onFail
          // after the delay, whereas an answer through failure() is handled at once.
          auto doc = bridges::decodeAnswer(answer, "quenlo downloadCloudArchive");
          if (!doc || !doc->is_object()) {
            unreadable(onFail, "quenlo downloadCloudArchive");
            return;
          }
          if (onOk) onOk(*doc);
        },
        kDefer);
  };
  call("downloadCloudArchive", {std::move(ok), failure(once, onFail)}, "(II)V");
}

void QuenloAndroid::uploadCloudArchive(const std::string& archiveText, OnValue onOk, OnError onFail) {
  bridges::OneShot once("quenlo uploadCloudArchive");
  TextCb ok = [once, onOk, onFail](const std::string& answer) {
    if (!once.take()) return;
    // The text is wrapped as a JSON string, not parsed as JSON, to suit toInteger. onOk therefore
    // receives an integer, and a text without one takes the failure path.
    auto ts = bridges::toInteger(nlohmann::json(answer));
    if (!ts) {
      unreadable(onFail, "quenlo uploadCloudArchive");
      return;
    }
    if (onOk) onOk(*ts);
  };
  call("uploadCloudArchive", {archiveText, std::move(ok), failure(once, onFail)}, "(Ljava/lang/String;II)V");
}

// As a 32-bit float, a score of 16777217 would arrive as 16777216; as text it keeps its last
// digit. The answer's text is ignored: the report is announced first, then onOk gets null.
void QuenloAndroid::reportScore(const std::string& leaderboardId, long long score, OnValue onOk, OnError onFail) {
  bridges::OneShot once("quenlo reportScore");
  TextCb ok = [once, leaderboardId, onOk = std::move(onOk)](const std::string&) {
    if (!once.take()) return;
    common::announceScoreReported(leaderboardId);
    if (onOk) onOk(nullptr);
  };
  // The score travels as its decimal text: a float would round large scores.
  call("reportScore", {leaderboardId, std::to_string(score), std::move(ok), failure(once, std::move(onFail))});
}

void QuenloAndroid::getLeaderboard(const std::string& leaderboardId, int isGlobal, OnValue onOk, OnError onFail) {
  bridges::OneShot once("quenlo getLeaderboard");
  call("getLeaderboard",
       {leaderboardId, 1.0, 20.0, static_cast<double>(isGlobal),
        jsonSuccess(once, "quenlo getLeaderboard", isArray, std::move(onOk), onFail), failure(once, onFail)},
       "(Ljava/lang/String;IIIII)V");
}

// Expects one object, not a list; the three I's are isGlobal and the two handles.
void QuenloAndroid::getMyLeaderboardRank(const std::string& leaderboardId, int isGlobal, OnValue onOk, OnError onFail) {
  bridges::OneShot once("quenlo getMyLeaderboardRank");
  call("getMyLeaderboardRank",
       {leaderboardId, static_cast<double>(isGlobal),
        jsonSuccess(once, "quenlo getMyLeaderboardRank", isObject, std::move(onOk), onFail), failure(once, onFail)},
       "(Ljava/lang/String;III)V");
}

// Here the two numbers come before the leaderboard id, unlike in getLeaderboard, and the signature
// follows that order.
void QuenloAndroid::getUserRangeRank(int up, int down, const std::string& leaderboardId, OnValue onOk, OnError onFail) {
  bridges::OneShot once("quenlo getUserRangeRank");
  call("getUserRangeRank",
       {static_cast<double>(up), static_cast<double>(down), leaderboardId,
        jsonSuccess(once, "quenlo getUserRangeRank", isArray, std::move(onOk), onFail), failure(once, onFail)},
       "(IILjava/lang/String;II)V");
}

void QuenloAndroid::seeIfAnyRewards(std::function<void(bool)> callback) {
  bridges::OneShot once("quenlo seeIfAnyRewards");
  // Builds both handlers, which differ just in the flag they report; the failure answer means
  // "nothing waiting" and shows no toast. `callback` is called without a null test, so it must be
  // set, and it runs before the announcement.
  auto answer = [once, callback](bool waiting) {
    return [once, callback, waiting](const std::string&) {
      if (!once.take()) return;
      callback(waiting);
      common::announceRewards(waiting);
    };
  };
  call("seeIfAnyRewards", {answer(true), answer(false)}, "(II)V");
}

void QuenloAndroid::checkRewards(OnValue onRewards, OnError) {
  bridges::OneShot once("quenlo checkRewards");
  // A failed check toasts the SDK's message whatever its code and calls no
  // failure callback.
  TextCb failed = [once](const std::string& text) {
    if (!once.take()) return;
    auto doc = bridges::decodeAnswer(text, "quenlo checkRewards error");
    nlohmann::json err = common::errorRecord(doc ? *doc : nlohmann::json());
    // get_ref throws unless "msg" holds a string, so this relies on errorRecord supplying one. The
    // reference points into err and must not outlive it.
    const std::string& msg = err["msg"].get_ref<const std::string&>();
    if (!msg.empty()) bridges::toast(msg);
  };
  call("checkRewards",
       {jsonSuccess(once, "quenlo checkRewards", isObject, std::move(onRewards), {}), std::move(failed)}, "(II)V");
}

// The caller gets no word of a failure: an error answer can show a toast, and an unreadable one is
// logged.
void QuenloAndroid::giftExchange(OnValue onRewards) {
  bridges::OneShot once("quenlo giftExchange");
  call("giftExchange",
       {jsonSuccess(once, "quenlo giftExchange", isObject, std::move(onRewards), {}), failure(once, {})}, "(II)V");
}

void QuenloAndroid::showNoticeDialog(bool force) { call("showNoticeDialog", {force}, "(Z)V"); }

// onTime runs just for a readable number. After an error or an unreadable answer it is not called,
// so callers must not depend on it.
void QuenloAndroid::getServerTs(std::function<void(double)> onTime) {
  bridges::OneShot once("quenlo getServerTs");
  TextCb ok = [once, onTime = std::move(onTime)](const std::string& answer) {
    if (!once.take()) return;
    auto ms = bridges::toNumber(nlohmann::json(answer));
    if (!ms) {
      qv::log::error("quenlo - unreadable server time", answer);
      return;
    }
    if (onTime) onTime(*ms);
  };
  call("getServerTs", {std::move(ok), failure(once, {})});
}

void QuenloAndroid::removeLocalAccount() { qv::log::info("quenlo - removeLocalAccount is not offered on Android"); }

std::unique_ptr<QuenloVariant> makeAndroidVariant() { return std::make_unique<QuenloAndroid>(); }

}  // namespace quenlo
