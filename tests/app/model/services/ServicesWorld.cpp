/*
 * Builds and dismantles the shared world of the service tests: a fake SDK that records calls into
 * sdk, a toast sink that fills toasts, and singletons put back to a known state. SetUp starts with
 * the base world and TearDown ends with it, since the steps between rely on it.
 */
#include "ServicesWorld.h"

#include <stdexcept>

#include "app/db/GlobalSwitch.h"
#include "app/libs/bridges/bridgeSupport.h"
#include "app/model/player/mAchievements.h"
#include "app/model/services/LocalRequestHandlerV1Archive.h"
#include "app/model/services/mItemOperations.h"
#include "app/model/services/mOfflineSync.h"
#include "app/utilities/TimedCache.h"
#include "app/utilities/cloudKV.h"

namespace servicestest {

void ServicesWorld::SetUp() {
  requesttest::RequestWorld::SetUp();
  sdktest::installSdk(sdk, {"login", "needToLogin", "downloadCloudArchive", "uploadCloudArchive", "reportScore",
                            "getLeaderboard", "getMyLeaderboardRank", "getUserRangeRank", "getServerTs"});
  // The sink captures this, so TearDown has to remove it before the fixture is destroyed.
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
  sdktest::removeSdk();
  requesttest::RequestWorld::TearDown();
}

// Searches from the newest call backwards and throws when there is none. The reference points into
// sdk, so a later recorded call may invalidate it; copy the result to keep it.
const SdkCall& ServicesWorld::last(const std::string& method) const {
  for (auto it = sdk.rbegin(); it != sdk.rend(); ++it) {
    if (it->method == method) return *it;
  }
  throw std::runtime_error("no SDK call " + method);
}

}  // namespace servicestest
