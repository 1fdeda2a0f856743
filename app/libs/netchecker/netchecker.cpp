/*
 * Keeps one remembered online state in GlobalSwitch's memory store and announces changes to it.
 * Native change reports from both platforms meet in onChanged, which updates the state;
 * isNetworkConnected reads it and asks the platform only while nothing is remembered. After that
 * first answer the state moves only with reports, so init must have registered the handler for it
 * to stay current.
 */
#include "app/libs/netchecker/netchecker.h"

#include <nlohmann/json.hpp>

#include "app/db/GlobalSwitch.h"
#include "app/libs/bridges/bridgeSupport.h"
#include "app/utilities/GlobalEventBus.h"
#include "app/utilities/qvLog.h"
#include "app/utilities/scheduler.h"
#include "engine/Platform.h"
#include "engine/native/JavaBridge.h"
#include "engine/native/ObjcBridge.h"

namespace netchecker {

namespace {

using engine::native::JavaBridge;
using engine::native::ObjcBridge;
using engine::native::ObjcRecord;

constexpr const char* kClass = "NetworkStateChecker";

const std::string& classPath() {
  static const std::string path = bridges::nativeClassPath(kClass);
  return path;
}

// Only the exact text "succ" counts as connected; a missing or non-text state counts as
// disconnected.
void onChanged(const nlohmann::json& message) {
  nlohmann::json state = message.is_object() ? message.value("state", nlohmann::json()) : nlohmann::json();
  bool connected = state.is_string() && state.get<std::string>() == "succ";
  SCHEDULE_DELAY(
      [connected] {
        // Stored before the event goes out, so a listener that calls isNetworkConnected gets the
        // new state.
        GlobalSwitch::setMem(kNetworkStateKey, connected);
        uifunc::dispatchEvent(EVT_NETWORK_STATE_UPDATED, connected);
        bridges::toast(connected ? "网络已连接" : "网络已断开");
      },
      0.1f);
}

}  // namespace

void init() {
  if (engine::platform::isIOS()) {
    ObjcRecord r;
    r.callbacks["kCbOnNetworkStateChanged"] = [](const nlohmann::json& message) { onChanged(message); };
    ObjcBridge::callStaticMethod(kClass, "setNetworkChangedCallback", r);
  } else if (engine::platform::isAndroid()) {
    JavaBridge::Callback cb = [](const std::string& text) {
      auto doc = bridges::decodeAnswer(text, "netchecker change");
      if (!doc) return;  // logged; the state stays as it was
      onChanged(*doc);
    };
    JavaBridge::callStaticMethod(classPath(), "setNetworkChangedCallback", {std::move(cb)});
  }
}

bool isNetworkConnected() {
  nlohmann::json known = GlobalSwitch::getMem(kNetworkStateKey);
  // Anything but a boolean means no state is remembered yet.
  if (known.is_boolean()) return known.get<bool>();
  std::optional<bool> answer;
  if (engine::platform::isIOS()) {
    auto a = ObjcBridge::callStaticMethod(kClass, "isNetworkConnected");
    if (a) {
      if (a->is_boolean()) {
        answer = a->get<bool>();
      } else if (a->is_number()) {
        // A numeric answer is taken too: 1 gives true, 0 gives false.
        answer = a->get<double>() != 0;
      } else {
        qv::log::error("netchecker - unreadable answer", *a);
      }
    }
  } else if (engine::platform::isAndroid()) {
    // "()Z" is the JNI signature for no arguments and a boolean result, which arrives here as
    // text.
    auto a = JavaBridge::callStaticMethod(classPath(), "isNetworkConnected", {}, "()Z");
    if (a) {
      if (*a == "true" || *a == "false") {
        answer = *a == "true";
      } else {
        qv::log::error("netchecker - unreadable answer", *a);
      }
    }
  } else {
    answer = false;
  }
  // A failed or unreadable answer is not remembered, so the next call asks the platform again.
  if (!answer) return false;
  GlobalSwitch::setMem(kNetworkStateKey, *answer);
  return *answer;
}

}  // namespace netchecker
