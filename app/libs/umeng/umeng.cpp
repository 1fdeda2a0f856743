/*
 * Sends the game's statistics to the native analytics bridge and answers whether the device is
 * modified. Each function asks road() for the platform and takes one of three ways: positional
 * arguments with a JNI signature on Android, a record with named keys on iOS, and a debug line or
 * nothing elsewhere. Most named events go through a few shared helpers that build the event id and
 * choose counted or calculated form. UmengAnalyticsLink offers part of this to code that knows
 * just the AnalyticsLink interface, and sends its purchase calls to ga instead.
 */
#include "app/libs/umeng/umeng.h"

#include <memory>
#include <string_view>
#include <vector>

#include "app/libs/bridges/bridgeSupport.h"
#include "app/libs/ga/ga.h"
#include "app/model/rules/busfunc.h"
#include "app/net/AnalyticsLink.h"
#include "app/utilities/qvLog.h"
#include "engine/Platform.h"
#include "engine/native/JavaBridge.h"
#include "engine/native/ObjcBridge.h"

namespace umeng {

namespace {

using engine::native::JavaBridge;
using engine::native::ObjcBridge;
using engine::native::ObjcRecord;
using Args = std::vector<JavaBridge::Arg>;

constexpr const char* kIosClass = "UMengBridge";
constexpr const char* kSigCount1 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kSigCalc0 = "(Ljava/lang/String;I)V";
constexpr const char* kSigCalc1 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";

enum class Road { Android, IOS, Simulator };

// Asked again on each call rather than stored, with iOS tested first and the simulator as the
// fallback.
Road road() {
  if (engine::platform::isIOS()) return Road::IOS;
  if (engine::platform::isAndroid()) return Road::Android;
  return Road::Simulator;
}

// Built on first use and then kept, so later calls reuse the same string.
const std::string& classPath() {
  static const std::string path = bridges::nativeClassPath("UMengBridge");
  return path;
}

// Arguments are matched by position. The calls through here that carry a number also give a
// signature, since the argument list holds numbers as double even where Java takes an int.
void android(const char* method, const Args& args, const std::string& signature = {}) {
  JavaBridge::callStaticMethod(classPath(), method, args, signature);
}

// Arguments are matched by key name on this side, so renaming a key changes the call as much as
// reordering does on Android.
void ios(const char* method, nlohmann::json values) {
  ObjcRecord record;
  record.values = std::move(values);
  ObjcBridge::callStaticMethod(kIosClass, method, record);
}

void sim(std::string_view what) { qv::log::debug("umeng simulator -", std::string(what)); }

void eventCount1(const std::string& id, const std::string& name, const std::string& value) {
  android("eventCount1", {id, name, value}, kSigCount1);
}
// The value travels as a double while the signature names an int parameter.
void eventCalc0(const std::string& id, double value) { android("eventCalc0", {id, value}, kSigCalc0); }
void eventCalc1(const std::string& id, const std::string& name, const std::string& value, double count) {
  android("eventCalc1", {id, name, value, count}, kSigCalc1);
}
void iosCountEvent(const std::string& id, const std::string& label) {
  ios("countEvent", {{"eventId", id}, {"label", label}});
}
void iosCountAttr(const std::string& id, nlohmann::json attributes, long long count) {
  // Setting a key on a JSON array or text would throw, so a value that is not an object is
  // replaced by an empty one.
  if (!attributes.is_object()) attributes = nlohmann::json::object();
  // Written after the attributes, so an attribute named eventId or count is overwritten.
  // {"GameMode": "a"} with count 5 goes out with three keys.
  attributes["eventId"] = id;
  attributes["count"] = count;
  ios("countAttr", std::move(attributes));
}

// A counted event with one attribute on Android, a labelled count on iOS.
void labelled(const std::string& id, const std::string& attribute, const std::string& value) {
  // The attribute name is sent on Android alone. recordPageClicks("shop") gives VisitPages with
  // WhichPage = shop there, and VisitPages with the label shop on iOS.
  switch (road()) {
    case Road::Android: eventCount1(id, attribute, value); break;
    case Road::IOS: iosCountEvent(id, value); break;
    case Road::Simulator: sim(id); break;
  }
}

// The calculated pair of the god-unlock statistics.
void calcPair(const std::string& id, const std::string& level, long long value) {
  // Sends two events for one value: one id shared by the levels, with the level as attribute, and
  // one id per level. Level "a" with value 3 reports 3 under both "failuresToUnlockGodness" and
  // "failuresToUnlockGodness_a".
  switch (road()) {
    case Road::Android:
      eventCalc1(id, "GameMode", level, static_cast<double>(value));
      eventCalc0(id + "_" + level, static_cast<double>(value));
      break;
    case Road::IOS:
      iosCountAttr(id, {{"GameMode", level}}, value);
      iosCountAttr(id + "_" + level, nlohmann::json::object(), value);
      break;
    case Road::Simulator: sim(id); break;
  }
}

// An item's short name from its row, empty (logged) when it has none.
std::string shortName(long long itemId) {
  auto row = busfunc::getItemConfByItemid(itemId);
  // Callers append the name to an event id, so without a row the id ends at its underscore and the
  // event is still sent.
  if (!row) {
    qv::log::error("umeng - no item row for", itemId);
    return {};
  }
  return row->text("shortename");
}

// One text argument on Android, one named key on iOS.
void simple(const char* method, const char* key, const std::string& value) {
  // key matters on iOS alone; Android takes the value by position. The method name is the same on
  // both.
  switch (road()) {
    case Road::Android: android(method, {value}); break;
    case Road::IOS: ios(method, {{key, value}}); break;
    case Road::Simulator: sim(method); break;
  }
}

// The umeng:: prefix is needed in the members: an unqualified call would find the member of the
// same name and not the free function.
class UmengAnalyticsLink : public AnalyticsLink {
 public:
  void bonusDaoju(const std::string& item, long long amount, double price, int source) override {
    umeng::bonusDaoju(item, amount, price, source);
  }
  void recordGuankaUnlockMode(const std::string& modeName, const std::string& how) override {
    umeng::recordGuankaUnlockMode(modeName, how);
  }
  void unlockGodness(const std::string& name) override { umeng::unlockGodness(name); }
  bool isDeviceModified() const override { return umeng::isDeviceModified(); }
  // The three purchase calls go to ga, not to the buy function here, and keep the item id as a
  // number.
  void buyDaoju(long long itemId, long long amount, long long price) override { ga::buyDaoju(itemId, amount, price); }
  void buyDaojuPack(const nlohmann::json& items, long long price) override { ga::buyDaojuPack(items, price); }
  void buyGuanka(long long guankaItemId, long long price) override { ga::buyGuanka(guankaItemId, price); }
};

}  // namespace

void beginLogPageView(const std::string& page) { simple("beginLogPageView", "pagename", page); }
void endLogPageView(const std::string& page) { simple("endLogPageView", "pagename", page); }
void startLevel(const std::string& level) { simple("startLevel", "level", level); }
void finishLevel(const std::string& level) { simple("finishLevel", "level", level); }
void failLevel(const std::string& level) { simple("failLevel", "level", level); }

// Android has a method of its own that takes the event id as first argument; iOS sends the same id
// through the general counting call. lgGameOver, finishGuide and unlockGodness follow this
// pattern.
void lgGameEnter(const std::string& ename) {
  switch (road()) {
    case Road::Android: android("lgGameEnter", {std::string("lenggong_enter_count"), ename}); break;
    case Road::IOS: iosCountEvent("lenggong_enter_count", ename); break;
    case Road::Simulator: sim("lgGameEnter"); break;
  }
}

void lgGameOver(const std::string& ename) {
  switch (road()) {
    case Road::Android: android("lgGameOver", {std::string("lenggong_gameover_count"), ename}); break;
    case Road::IOS: iosCountEvent("lenggong_gameover_count", ename); break;
    case Road::Simulator: sim("lgGameOver"); break;
  }
}

void bonusCoin(double coin, int source) {
  switch (road()) {
    case Road::Android: android("bonusCoin", {coin, static_cast<double>(source)}, "(FI)V"); break;
    case Road::IOS: ios("bonusCoin", {{"coin", coin}, {"source", source}}); break;
    case Road::Simulator: sim("bonusCoin"); break;
  }
}

void bonusDaoju(const std::string& item, long long amount, double price, int source) {
  switch (road()) {
    case Road::Android:
      // The order must stay item, amount, price, source to fit the string, int, float, int of the
      // signature. The iOS record below can list its keys in a different order.
      android("bonusDaoju", {item, static_cast<double>(amount), price, static_cast<double>(source)},
              "(Ljava/lang/String;IFI)V");
      break;
    case Road::IOS:
      ios("bonusDaoju", {{"item", item}, {"price", price}, {"amount", amount}, {"source", source}});
      break;
    case Road::Simulator: sim("bonusDaoju"); break;
  }
}

void use(const std::string& item, long long amount, double price) {
  switch (road()) {
    case Road::Android: android("use", {item, static_cast<double>(amount), price}, "(Ljava/lang/String;IF)V"); break;
    case Road::IOS: ios("use", {{"item", item}, {"amount", amount}, {"price", price}}); break;
    case Road::Simulator: sim("use"); break;
  }
}

void finishGuide(const std::string& step) {
  switch (road()) {
    case Road::Android: android("finishGuide", {std::string("newbie_guide"), step}); break;
    case Road::IOS: iosCountEvent("newbie_guide", step); break;
    case Road::Simulator: sim("finishGuide"); break;
  }
}

void umMarkFirstTimeEnterGame(const std::string& step) {
  switch (road()) {
    case Road::Android: android("umMarkFirstTimeEnterGame", {std::string("onEnterGame"), step}); break;
    // iOS sends the step as an attribute with a count of 1, where Android passes it as the second
    // argument.
    case Road::IOS: iosCountAttr("onEnterGame", {{"step", step}}, 1); break;
    case Road::Simulator: sim("umMarkFirstTimeEnterGame"); break;
  }
}

void unlockGodness(const std::string& name) {
  switch (road()) {
    case Road::Android: android("unlockGodness", {std::string("godness_unlock_count"), name}); break;
    case Road::IOS: iosCountEvent("godness_unlock_count", name); break;
    case Road::Simulator: sim("unlockGodness"); break;
  }
}

void gameScore(const std::string& level, long long score) {
  switch (road()) {
    // The event ids differ by platform: level "a" reports under "gameOverScore_a" on Android and
    // "gamemode_score_a" on iOS, where the level is also an attribute.
    case Road::Android: eventCalc0("gameOverScore_" + level, static_cast<double>(score)); break;
    case Road::IOS: iosCountAttr("gamemode_score_" + level, {{"gamemode", level}}, score); break;
    case Road::Simulator: sim("gameScore"); break;
  }
}

void recordScoreToUnlockGodness(const std::string& level, long long score) {
  calcPair("scoreToUnlockGodness", level, score);
}

void recordFailuresToUnlockGodness(const std::string& level, long long count) {
  calcPair("failuresToUnlockGodness", level, count);
}

void recordDaojuUsageToUnlockGodness(const std::string& level, const nlohmann::json& itemId, long long count) {
  auto id = bridges::toInteger(itemId);
  // Three item ids are counted. Others, and ids that cannot be read as an integer, return before
  // shortName, so they leave no log line.
  if (!id || (*id != 101001001 && *id != 101001002 && *id != 101001003)) return;
  calcPair("daojuUsedToUnlockGodness_" + shortName(*id), level, count);
}

void recordBuyDaojuInShop(long long itemId, long long count) {
  // Built before the platform is chosen, so the item lookup and its error log also happen in the
  // simulator.
  std::string id = "buyDaojuInShop_" + shortName(itemId);
  switch (road()) {
    case Road::Android: eventCalc0(id, static_cast<double>(count)); break;
    case Road::IOS: iosCountAttr(id, nlohmann::json::object(), count); break;
    case Road::Simulator: sim(id); break;
  }
}

void recordBuyDaojuInLevel(long long itemId, long long count) {
  std::string id = "buyDaojuInLevel_" + shortName(itemId);
  // A count of 3 is labelled "three" and other counts "one". The label goes into a second event
  // that counts purchases by kind, next to the per-item event that carries the count itself.
  std::string how = count == 3 ? "three" : "one";
  switch (road()) {
    case Road::Android:
      eventCalc0(id, static_cast<double>(count));
      eventCount1("buyDaojuInLevel", "count", how);
      break;
    case Road::IOS:
      iosCountAttr(id, nlohmann::json::object(), count);
      iosCountEvent("buyDaojuInLevel", how);
      break;
    case Road::Simulator: sim(id); break;
  }
}

void buySpecialDaojuPack(const std::string& answer) { labelled("buySpecialDaojuPack", "whether_or_not", answer); }
void useDaojuTipOnGameOver(const std::string& what) { labelled("useDaojuTipOnGameOver", "what_user_clicked", what); }
// The mode name becomes part of the event id, so each mode has an event of its own and how is the
// value counted inside it.
void recordGuankaUnlockMode(const std::string& modeName, const std::string& how) {
  labelled("guankaUnlockMode_" + modeName, "unlockMode", how);
}
void recordPlayState(const std::string& level, const std::string& state) {
  labelled("playState_" + level, "state", state);
}
void recordPageClicks(const std::string& page) { labelled("VisitPages", "WhichPage", page); }

namespace {
// The index has a different role on each platform. For level "a" and index 4, Android counts
// "unlockChar_a" with charLevel = "4", while iOS sends 4 as the count and the level as an
// attribute.
void illustrated(const std::string& prefix, const std::string& level, int index) {
  switch (road()) {
    case Road::Android: eventCount1(prefix + level, "charLevel", std::to_string(index)); break;
    case Road::IOS: iosCountAttr(prefix + level, {{"gamemode", level}}, index); break;
    case Road::Simulator: sim(prefix); break;
  }
}
}  // namespace

void recordGuankaIllustrated(const std::string& level, int index) { illustrated("unlockChar_", level, index); }
// Uses a prefix of its own, which keeps these events apart from those of recordGuankaIllustrated
// for the same level.
void recordGuankaIllustratedNewlyInstalled(const std::string& level, int index) {
  illustrated("unlockChar_NewUser_", level, index);
}
void recordChangeMainUiSkin(const std::string& which) { labelled("ChangeMainUiSkin", "which", which); }
void recordCheckin7(const std::string& which) { labelled("checkin7", "which", which); }
void recordBuyYifu(const std::string& which) { labelled("buyYifu", "which", which); }
void recordChangeYifu(const std::string& which) { labelled("changeYifu", "which", which); }

// Same argument order and types as use. In the simulator, this function, login and logout return
// without a debug line.
void buy(const std::string& item, long long amount, double price) {
  switch (road()) {
    case Road::Android: android("buy", {item, static_cast<double>(amount), price}, "(Ljava/lang/String;IF)V"); break;
    case Road::IOS: ios("buy", {{"item", item}, {"amount", amount}, {"price", price}}); break;
    case Road::Simulator: break;
  }
}

void login(const std::string& userid) {
  switch (road()) {
    case Road::Android: android("login", {userid}); break;
    case Road::IOS: ios("login", {{"userid", userid}}); break;
    case Road::Simulator: break;
  }
}

void logout() {
  switch (road()) {
    case Road::Android: android("logout", {}); break;
    // Calls the bridge directly because there are no values to put into a record.
    case Road::IOS: ObjcBridge::callStaticMethod(kIosClass, "logout"); break;
    case Road::Simulator: break;
  }
}

// Sent on iOS alone, as are countEvent and countAttr below; on other platforms the call returns
// without a log line.
void unlockGamemode(const std::string& name) {
  if (road() == Road::IOS) iosCountEvent("gamemode_unlock_count", name);
}

void countEvent(const std::string& eventId, const std::string& label) {
  if (road() == Road::IOS) iosCountEvent(eventId, label);
}

void countAttr(const std::string& eventId, const nlohmann::json& attributes, long long count) {
  if (road() == Road::IOS) iosCountAttr(eventId, attributes, count);
}

// Sent on Android alone, with the level in the event id and the event as attribute value.
void recordLevelCountEvent(const std::string& level, const std::string& event) {
  if (road() == Road::Android) eventCount1("levelEventForNewbie_" + level, "event", event);
}

void recordLevelDuration(const std::string& level, double seconds) {
  // Passes its own signature with F instead of kSigCalc0, whose int parameter has no room for
  // fractions such as 12.5 seconds. JNI tells Java overloads of one name apart by signature.
  if (road() == Road::Android)
    android("eventCalc0", {"levelDurationForNewbie_" + level, seconds}, "(Ljava/lang/String;F)V");
}

bool isDeviceModified() {
  switch (road()) {
    case Road::Android: {
      // Z is JNI's boolean, but the bridge hands the answer back as text, so it is compared with
      // "true". A missing answer counts as not modified.
      auto answer = JavaBridge::callStaticMethod(classPath(), "isDeviceModified", {}, "()Z");
      return answer && *answer == "true";
    }
    case Road::IOS: {
      // The answer may be a JSON boolean or a number, so both are read: true and 1 mean modified,
      // while false, 0, other types and a missing answer do not.
      auto answer = ObjcBridge::callStaticMethod(kIosClass, "isDeviceModified");
      return answer &&
             ((answer->is_boolean() && answer->get<bool>()) || (answer->is_number() && answer->get<double>() != 0));
    }
    case Road::Simulator: return false;
  }
  // The cases above return for each Road value; this line gives the function a result on the path
  // after the switch.
  return false;
}

// Hands over a shared link object; calls made through it then arrive at the functions above or at
// ga.
void installAnalyticsLink() { setAnalyticsLink(std::make_shared<UmengAnalyticsLink>()); }

}  // namespace umeng
