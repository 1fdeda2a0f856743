/*
 * Stands a recording Java class in for the publisher's SDK. installSdk starts from an empty
 * registry, registers the class and links quenlo to it; from then on calls land in the test's
 * vector, where callsOf picks them out by method. answer plays a kept handle back through the
 * bridge, and removeSdk undoes the installation.
 */
#include "support/FakePublisherSdk.h"

#include <utility>

#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/User.h"
#include "engine/Platform.h"
#include "engine/native/JavaBridge.h"

namespace sdktest {

namespace {
const char* kSdkClass = "com/palace/merge/Taverlind/QuenloPayBridge";
}

void installSdk(std::vector<SdkCall>& calls, std::initializer_list<const char*> methods) {
  engine::native::registry::reset();
  engine::platform::setCurrent(engine::platform::Kind::Android);
  engine::native::JavaClass cls;
  for (const char* m : methods) {
    // The lambda holds a reference to the caller's vector, so that vector must live as long as the
    // class can be called.
    cls[m] = [&calls](const engine::native::JavaCall& call) {
      calls.push_back({call.method, call.args});
      return engine::native::Answer<std::string>::ok(std::string());
    };
  }
  engine::native::registry::registerJavaClass(kSdkClass, std::move(cls));
  quenlo::resetForTests();
  quenlo::installPublisherLink();
}

void removeSdk() {
  quenlo::resetForTests();
  engine::native::registry::reset();
  engine::platform::reset();
}

std::vector<SdkCall> callsOf(const std::vector<SdkCall>& calls, const std::string& method) {
  std::vector<SdkCall> out;
  for (const SdkCall& c : calls) {
    if (c.method == method) out.push_back(c);
  }
  return out;
}

bool answer(int handle, const std::string& text) { return engine::native::JavaBridge::invokeCallback(handle, text); }

void logIn() { CurUser->onQuenloLogin({{"loginType", 1}, {"loginData", {{"user_id", "me"}, {"nickname", "小主"}}}}); }

}  // namespace sdktest
