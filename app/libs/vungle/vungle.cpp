/*
 * Sends rewarded-video calls to one platform variant and turns the native answers into game
 * effects. init() registers two callbacks; playAD() starts a video, and its result comes back
 * later through onViewResult, which pays for a completed view and resumes the music. The variant
 * sits in chosen() from the first call until resetForTests() drops it.
 */
#include "app/libs/vungle/vungle.h"

#include <memory>
#include <string>

#include "app/configs/kvq.h"
#include "app/libs/bridges/bridgeSupport.h"
#include "app/net/Request.h"
#include "app/utilities/AudioHelper.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"
#include "app/utilities/scheduler.h"
#include "engine/JsonReader.h"
#include "engine/Platform.h"
#include "engine/native/JavaBridge.h"
#include "engine/native/ObjcBridge.h"

namespace vungle {

namespace {

using engine::native::JavaBridge;
using engine::native::ObjcBridge;
using engine::native::ObjcRecord;

class Variant {
 public:
  virtual ~Variant() = default;
  virtual void init() = 0;
  virtual bool isPlayable() = 0;
  virtual void playAD() = 0;
};

// A truth value out of a native answer: true, 1 or their texts.
bool truthy(const nlohmann::json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0;
  if (v.is_string()) return v == "true" || v == "1";
  return false;
}

class Android : public Variant {
 public:
  void init() override {
    JavaBridge::callStaticMethod(path(), "setCbCompleteView", {JavaBridge::Callback([](const std::string& text) {
                                   auto doc = bridges::decodeAnswer(text, "vungle view result");
                                   // An answer that cannot be decoded goes on as null, so
                                   // onViewResult still runs: it pays nothing but resumes the
                                   // music.
                                   onViewResult(doc ? *doc : nlohmann::json());
                                 })},
                                 "(I)V");
    JavaBridge::callStaticMethod(path(), "setCbPlayable", {JavaBridge::Callback([](const std::string& text) {
                                   auto doc = engine::json::parse(text);
                                   // Text that is not JSON is passed on as a plain string, while
                                   // "1" arrives as the number 1.
                                   onPlayableChanged(doc.is_discarded() ? nlohmann::json(text) : doc);
                                 })},
                                 "(I)V");
  }
  bool isPlayable() override {
    auto answer = JavaBridge::callStaticMethod(path(), "isPlayable", {}, "()Z");
    // No answer from the native side counts as no video ready.
    return answer && truthy(nlohmann::json(*answer));
  }
  void playAD() override { JavaBridge::callStaticMethod(path(), "playAD"); }

 private:
  static const std::string& path() {
    static const std::string p = bridges::nativeClassPath("VungleBridge");
    return p;
  }
};

class IOS : public Variant {
 public:
  void init() override {
    // Each handler needs its own record, because both are stored under the same key "cb".
    ObjcRecord view;
    view.callbacks["cb"] = [](const nlohmann::json& result) { onViewResult(result); };
    ObjcBridge::callStaticMethod(kClass, "setCbCompleteView", view);
    ObjcRecord playable;
    playable.callbacks["cb"] = [](const nlohmann::json& value) { onPlayableChanged(value); };
    ObjcBridge::callStaticMethod(kClass, "setCbPlayable", playable);
  }
  bool isPlayable() override {
    auto answer = ObjcBridge::callStaticMethod(kClass, "isPlayable");
    return answer && truthy(*answer);
  }
  void playAD() override { ObjcBridge::callStaticMethod(kClass, "playAD", ObjcRecord{}); }

 private:
  static constexpr const char* kClass = "VungleBridge";
};

class Simulator : public Variant {
 public:
  void init() override {}
  bool isPlayable() override { return true; }
  // The result is reported before this call returns, so the music pause must already have
  // happened.
  void playAD() override { onViewResult({{"completedView", true}, {"duration", 0}}); }
};

std::unique_ptr<Variant>& chosen() {
  static std::unique_ptr<Variant> v;
  return v;
}

// The platform is checked only while no variant is held; later calls reuse the same object.
Variant& variant() {
  auto& v = chosen();
  if (!v) {
    if (engine::platform::isIOS())
      v = std::make_unique<IOS>();
    else if (engine::platform::isAndroid())
      v = std::make_unique<Android>();
    else
      v = std::make_unique<Simulator>();
  }
  return *v;
}

}  // namespace

void init() { variant().init(); }

bool isPlayable() { return variant().isPlayable(); }

void playAD() {
  // Leaving before the pause matters: with no video there would be no view result to resume the
  // music.
  if (!isPlayable()) {
    qv::log::info("vungle - no video ready");
    return;
  }
  // Pause first, then play. In the other order the simulator's resume would come before the pause
  // and the music would stay silent.
  AudioHelper::pauseMusic();
  variant().playAD();
}

void onViewResult(const nlohmann::json& result) {
  // The contains() check must come first, since reading a missing key of a const JSON object is
  // undefined.
  const bool completed = result.is_object() && result.contains("completedView") && truthy(result["completedView"]);
  double duration = 0;
  if (result.is_object() && result.contains("duration")) duration = bridges::toNumber(result["duration"]).value_or(0);
  if (!result.is_object()) qv::log::error("vungle - unreadable view result", result);
  qv::log::info("vungle - view result", completed, duration);
  if (completed) {
    // The delayed step captures nothing, so it does not depend on result still existing when it
    // runs.
    SCHEDULE_DELAY(
        [] {
          Request::accquireItems(nlohmann::json::array({{{"itemid", kvq::ITEMID_GOLD}, {"num", kvq::AD_REWARD_GOLD}}}));
          bridges::goldTip(kvq::AD_REWARD_GOLD);
          uifunc::dispatchEvent("onWatchADSuccess");
        },
        0.1f);
  }
  AudioHelper::resumeMusic();
}

void onPlayableChanged(const nlohmann::json& value) { uifunc::dispatchEvent("onPlayableChanged", value); }

// The next call builds a new variant, which has no handlers registered until init() runs again.
void resetForTests() { chosen().reset(); }

}  // namespace vungle
