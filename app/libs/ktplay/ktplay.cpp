/*
 * Offers one social and leaderboard interface with three implementations: a simulator that answers
 * locally, and two that forward to the Java and Objective-C bridges. module() hands out one shared
 * instance, built by the simulator maker. init() registers the callbacks on it, and the reward
 * callback leads to onRwardReceived, which splits a reward map into items to add and items to
 * synchronize, then sends both lists through Request. The platform classes keep no state of their
 * own and differ mainly in how arguments and callbacks cross the bridge.
 */
#include "app/libs/ktplay/ktplay.h"

#include <fmt/format.h>

#include "app/libs/bridges/bridgeSupport.h"
#include "app/net/Request.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"
#include "engine/Random.h"
#include "engine/native/JavaBridge.h"
#include "engine/native/ObjcBridge.h"

namespace ktplay {

namespace {

using engine::native::JavaBridge;
using engine::native::ObjcBridge;
using engine::native::ObjcRecord;

const char* const kNicknames[20] = {"清风", "明月", "小桃红", "海棠", "书生", "青竹", "白露", "秋水", "素心", "锦瑟",
                                    "寒梅", "听雨", "流云",   "紫烟", "墨香", "飞雪", "兰若", "星河", "晚晴", "浮生"};

// Answers without any native code. It reports itself disabled and logged out, and drops the
// callbacks registered on it, so no login, reward or activity event comes from here.
class Simulator : public Module {
 public:
  void show() override { qv::log::debug("KTPlaySim::show"); }
  bool isEnabled() override { return false; }
  bool isLoggedIn() override { return false; }
  void showLoginView(bool, OnValue, OnValue) override { qv::log::debug("KTPlaySim::showLoginView"); }
  void reportScore(double score, const std::string& id, OnValue onOk, OnValue) override {
    qv::log::debug("KTPlaySim::reportScore", score, "for " + id);
    // Success is reported before the function returns, so callers must be ready for a callback
    // during the call.
    if (onOk) onOk(nullptr);
  }
  void globalLeaderboard(const std::string& id, int, int, OnValue onOk, OnValue) override {
    // The requested start and count are ignored: the list has ranks 1 to 20. The random amounts
    // are drawn separately for each row, so the scores do not fall in step with the rank.
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < 20; ++i) {
      items.push_back({{"rank", i + 1},
                       {"score", 987654321 - engine::random::uniformInt(1, 10000000)},
                       {"originScore", 987654321 - engine::random::uniformInt(1, 10000000)},
                       {"nickname", kNicknames[i]}});
    }
    if (onOk) onOk({{"id", id}, {"name", id}, {"items", items}, {"myRank", 0}, {"myScore", "0"}, {"myOriginScore", 0}});
  }
  void setLoginStatusChangedCallback(OnValue, OnValue) override {}
  void currentAccount(OnValue) override {}
  void setDidDispatchRewardCallback(OnValue) override {}
  void setOnNewActivityStatusChangedCallback(std::function<void(bool)>) override {}
  void showRedemptionView() override {}
  void test(OnValue) override {}
  void start() override {}
};

// Android: results come back as JSON text.
JavaBridge::Callback decoded(OnValue fn, const char* what) {
  // Wraps a JSON callback as the text callback the Java bridge takes. The label is kept as a bare
  // pointer, so it must outlive the callback; the callers pass string literals.
  return [fn = std::move(fn), what](const std::string& text) {
    if (!fn) return;
    if (text.empty()) {
      fn(nullptr);
      return;
    }
    auto doc = bridges::decodeAnswer(text, what);
    // Text that cannot be decoded reaches the callback as JSON null, just like empty text, so
    // receivers must accept null.
    fn(doc ? *doc : nlohmann::json());
  };
}

// Passes arguments by position, so the order in each list must match the Java method and its
// signature string.
class Android : public Module {
 public:
  void show() override { JavaBridge::callStaticMethod(kKTPlay, "show"); }
  // The JNI signature "()Z" means no arguments and a boolean result, which comes back here as
  // optional text for truth() to read.
  bool isEnabled() override { return truth(JavaBridge::callStaticMethod(kKTPlay, "isEnabled", {}, "()Z")); }
  bool isLoggedIn() override {
    return truth(JavaBridge::callStaticMethod("com/ktplay/open/KTAccountManager", "isLoggedIn", {}, "()Z"));
  }
  void showLoginView(bool closable, OnValue onOk, OnValue onFail) override {
    bridge("showLoginView", {closable, decoded(onOk, "ktplay login"), decoded(onFail, "ktplay login")});
  }
  void reportScore(double score, const std::string& id, OnValue onOk, OnValue onFail) override {
    // The signature reads float, string, int, int, returning void; the two callbacks fill the int
    // places.
    bridge("reportScore", {score, id, decoded(onOk, "ktplay report"), decoded(onFail, "ktplay report")},
           "(FLjava/lang/String;II)V");
  }
  void globalLeaderboard(const std::string& id, int start, int count, OnValue onOk, OnValue onFail) override {
    // Both numbers are cast to double because the signature declares them as floats. They come
    // before the id here, while the interface takes the id first.
    bridge("globalLeaderboard",
           {static_cast<double>(start), static_cast<double>(count), id, decoded(onOk, "ktplay leaderboard"),
            decoded(onFail, "ktplay leaderboard")},
           "(FFLjava/lang/String;II)V");
  }
  void setLoginStatusChangedCallback(OnValue onLogin, OnValue onLogout) override {
    bridge("setLoginStatusChangedCallback",
           {decoded(onLogin, "ktplay login status"), decoded(onLogout, "ktplay logout")});
  }
  void currentAccount(OnValue cb) override {
    // When nobody is logged in the callback is not called at all, so callers must not wait for it.
    if (!isLoggedIn()) return;
    bridge("currentAccount", {decoded(cb, "ktplay account")}, "(I)V");
  }
  void setDidDispatchRewardCallback(OnValue cb) override {
    bridge("setDidDispatchRewardCallback", {decoded(cb, "ktplay reward")}, "(I)V");
  }
  void setOnNewActivityStatusChangedCallback(std::function<void(bool)> cb) override {
    bridge("setOnNewActivityStatusChangedCallback", {JavaBridge::Callback([cb](const std::string& text) {
             // Only the text "1" counts as true here; truth() below also accepts "true".
             if (cb) cb(text == "1");
           })},
           "(I)V");
  }
  void showRedemptionView() override { JavaBridge::callStaticMethod(kKTPlay, "showRedemptionView"); }
  void test(OnValue cb) override { bridge("test", {decoded(cb, "ktplay test")}); }
  void start() override { bridge("start", {}); }

 private:
  static constexpr const char* kKTPlay = "com/ktplay/open/KTPlay";
  // A missing answer counts as false, so a failed query reads as disabled or logged out.
  static bool truth(const std::optional<std::string>& a) { return a && (*a == "true" || *a == "1"); }
  static void bridge(const char* method, const std::vector<JavaBridge::Arg>& args, const std::string& sig = {}) {
    // The class path is worked out on the first call and reused by later ones.
    static const std::string path = bridges::nativeClassPath("KTPlayBridge");
    JavaBridge::callStaticMethod(path, method, args, sig);
  }
};

// Passes arguments by name in a record, so the key strings must match what the native side reads,
// while their order does not matter. Callbacks travel in a separate map of the same record.
class IOS : public Module {
 public:
  void show() override { ObjcBridge::callStaticMethod("KTPlay", "show"); }
  bool isEnabled() override { return truth(ObjcBridge::callStaticMethod("KTPlay", "isEnabled")); }
  bool isLoggedIn() override { return truth(ObjcBridge::callStaticMethod("KTAccountManager", "isLoggedIn")); }
  void showLoginView(bool closable, OnValue onOk, OnValue onFail) override {
    ObjcRecord r;
    r.values["closable"] = closable;
    put(r, "cb_ok", onOk);
    put(r, "cb_fail", onFail);
    ObjcBridge::callStaticMethod(kBridge, "showLoginView", r);
  }
  void reportScore(double score, const std::string& id, OnValue onOk, OnValue onFail) override {
    ObjcRecord r;
    // This assignment replaces all the values at once, but put() writes to the callbacks, so the
    // two do not disturb each other.
    r.values = {{"score", score}, {"leaderboardId", id}};
    put(r, "cb_ok", onOk);
    put(r, "cb_fail", onFail);
    ObjcBridge::callStaticMethod(kBridge, "reportScore", r);
  }
  void globalLeaderboard(const std::string& id, int start, int count, OnValue onOk, OnValue onFail) override {
    ObjcRecord r;
    r.values = {{"startIndex", start}, {"count", count}, {"leaderboardId", id}};
    put(r, "cb_ok", onOk);
    put(r, "cb_fail", onFail);
    ObjcBridge::callStaticMethod(kBridge, "globalLeaderboard", r);
  }
  void setLoginStatusChangedCallback(OnValue onLogin, OnValue onLogout) override {
    ObjcRecord r;
    put(r, "cb_login", onLogin);
    put(r, "cb_logout", onLogout);
    // The native method name ends in "Block" here, unlike the interface method; the reward
    // registration below differs in the same way.
    ObjcBridge::callStaticMethod(kBridge, "setLoginStatusChangedBlock", r);
  }
  void currentAccount(OnValue cb) override {
    if (!isLoggedIn()) return;
    one("currentAccount", cb);
  }
  void setDidDispatchRewardCallback(OnValue cb) override { one("setDidDispatchRewardBlock", cb); }
  void setOnNewActivityStatusChangedCallback(std::function<void(bool)> cb) override {
    // Adapts a bool callback to the JSON form that one() takes.
    one("setOnNewActivityStatusChangedCallback", [cb](const nlohmann::json& v) {
      if (cb) cb(v == true || v == 1);
    });
  }
  void showRedemptionView() override { ObjcBridge::callStaticMethod("KTPlay", "showRedemptionView"); }
  void test(OnValue cb) override {
    ObjcRecord r;
    put(r, "cb_ok", cb);
    ObjcBridge::callStaticMethod(kBridge, "test", r);
  }
  void start() override { ObjcBridge::callStaticMethod(kBridge, "start"); }

 private:
  static constexpr const char* kBridge = "KTPlayBridge";
  // JSON comparison keeps booleans and numbers apart, so true does not equal 1 and both forms need
  // their own test.
  static bool truth(const std::optional<nlohmann::json>& a) { return a && (*a == true || *a == 1); }
  static void put(ObjcRecord& r, const char* key, OnValue fn) {
    // The key is filled even for an empty function, and the check inside makes calling it
    // harmless.
    r.callbacks[key] = [fn](const nlohmann::json& v) {
      if (fn) fn(v);
    };
  }
  // Covers the methods whose single callback goes under the key "cb"; test() uses "cb_ok" and so
  // builds its own record.
  static void one(const char* method, OnValue cb) {
    ObjcRecord r;
    put(r, "cb", std::move(cb));
    ObjcBridge::callStaticMethod(kBridge, method, r);
  }
};

// The item ids that unlock modes: synced rather than added to.
bool isSyncedReward(long long id) {
  // Two ranges with a gap, plus one single id: 101008017 and 101008019 are synchronized, while
  // 101008018 between them is added.
  return (id >= 101008005 && id <= 101008017) || (id >= 101008019 && id <= 101008026) || id == 101007001;
}

}  // namespace

std::unique_ptr<Module> makeSimulatorModule() { return std::make_unique<Simulator>(); }
std::unique_ptr<Module> makeAndroidModule() { return std::make_unique<Android>(); }
std::unique_ptr<Module> makeIOSModule() { return std::make_unique<IOS>(); }

// Built on the first call and kept until the program ends, so all callers share one instance.
Module& module() {
  // iPhone and iPad, Android and every other platform alike.
  static std::unique_ptr<Module> m = makeSimulatorModule();
  return *m;
}

void init() {
  // Login changes need no action, so both callbacks are empty functions.
  module().setLoginStatusChangedCallback([](const nlohmann::json&) {}, [](const nlohmann::json&) {});
  module().setDidDispatchRewardCallback([](const nlohmann::json& rewards) { onRwardReceived(rewards); });
}

void onRwardReceived(const nlohmann::json& rewards) {
  // Expects an object mapping item ids to amounts; anything else is logged and dropped before a
  // request is made.
  if (!rewards.is_object()) {
    qv::log::error("ktplay - unreadable reward map", rewards);
    return;
  }
  nlohmann::json acquire = nlohmann::json::array();
  nlohmann::json sync = nlohmann::json::array();
  for (const auto& [key, value] : rewards.items()) {
    // Object keys are strings, so the key is wrapped as JSON to go through the same conversion as
    // the amount.
    auto id = bridges::toInteger(nlohmann::json(key));
    auto num = bridges::toInteger(value);
    if (!id || !num) {
      qv::log::error("ktplay - unreadable reward", key, value);
      // One unreadable pair is skipped and the rest of the map is still processed.
      continue;
    }
    qv::log::infof("ktplay - receive reward %d - %d", *id, *num);
    nlohmann::json item{{"itemid", *id}, {"num", *num}};
    // Listeners hear of each item on its own, before either request below is made.
    uifunc::dispatchEvent("on_ktplay_reward", item);
    (isSyncedReward(*id) ? sync : acquire).push_back(item);
  }
  // Both requests are made even when a list is empty. An id of 101007001 with amount 1 ends up in
  // the second list alone, so the first goes out as an empty array.
  Request::accquireItems(acquire);
  Request::syncItems(sync);
}

}  // namespace ktplay
