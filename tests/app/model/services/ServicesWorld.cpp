#include "ServicesWorld.h"

#include <stdexcept>

#include "app/db/GlobalSwitch.h"
#include "app/libs/bridges/bridgeSupport.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/User.h"
#include "app/model/player/mAchievements.h"
#include "app/model/services/LocalRequestHandlerV1Archive.h"
#include "app/model/services/mItemOperations.h"
#include "app/model/services/mOfflineSync.h"
#include "app/utilities/TimedCache.h"
#include "app/utilities/cloudKV.h"
#include "engine/Platform.h"
#include "engine/native/JavaBridge.h"

namespace servicestest {

namespace {
const char* kSdkClass = "com/palace/merge/Taverlind/QuenloPayBridge";
}

void ServicesWorld::SetUp() {
  requesttest::RequestWorld::SetUp();
  engine::native::registry::reset();
  engine::platform::setCurrent(engine::platform::Kind::Android);
  engine::native::JavaClass cls;
  for (const char* m : {"login", "needToLogin", "downloadCloudArchive", "uploadCloudArchive", "reportScore",
                        "getLeaderboard", "getMyLeaderboardRank", "getUserRangeRank", "getServerTs"}) {
    cls[m] = [this](const engine::native::JavaCall& call) {
      sdk.push_back({call.method, call.args});
      return engine::native::Answer<std::string>::ok(std::string());
    };
  }
  engine::native::registry::registerJavaClass(kSdkClass, std::move(cls));
  quenlo::resetForTests();
  quenlo::installPublisherLink();
  bridges::setToastSink([this](const std::string& text, float, const std::string&) { toasts.push_back(text); });
  cloudKV::getInstance().init();
  TimedCache::getInstance().cleanAll();
  cloudArchive::resetForTests();
  mItemOperations::setEnabled(true);
}

void ServicesWorld::TearDown() {
  mOfflineSync::reset();
  mAchievements::reset();
  cloudArchive::resetForTests();
  TimedCache::getInstance().cleanAll();
  cloudKV::getInstance().init();
  bridges::setToastSink(nullptr);
  quenlo::resetForTests();
  engine::native::registry::reset();
  engine::platform::reset();
  requesttest::RequestWorld::TearDown();
}

void ServicesWorld::logIn() {
  CurUser->onQuenloLogin({{"loginType", 1}, {"loginData", {{"user_id", "me"}, {"nickname", "小主"}}}});
}

std::vector<SdkCall> ServicesWorld::callsOf(const std::string& method) const {
  std::vector<SdkCall> out;
  for (const SdkCall& c : sdk) {
    if (c.method == method) out.push_back(c);
  }
  return out;
}

const SdkCall& ServicesWorld::last(const std::string& method) const {
  for (auto it = sdk.rbegin(); it != sdk.rend(); ++it) {
    if (it->method == method) return *it;
  }
  throw std::runtime_error("no SDK call " + method);
}

bool ServicesWorld::answer(int handle, const std::string& text) {
  return engine::native::JavaBridge::invokeCallback(handle, text);
}

}  // namespace servicestest
