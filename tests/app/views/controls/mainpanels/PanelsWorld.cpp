/*
 * Builds the world the panel tests share: reward tables, a registered player, recorded SDK calls,
 * a fixed clock and a switchable network. Calls made by the code under test end up in lists held
 * by the fixture, and the tests read those lists or search the running scene for nodes and texts.
 * Set-up ends offline, on the 20th, on a fresh scene. The cloud store, the record and the sinks
 * outlive a test, so tear-down resets them before the base world goes.
 */
#include "PanelsWorld.h"

#include <functional>

#include "app/libs/bridges/bridgeSupport.h"
#include "app/model/player/User.h"
#include "app/model/player/mCheckInRecord.h"
#include "app/net/PublisherLink.h"
#include "app/utilities/cloudKV.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/Toast.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/native/NativeRegistry.h"
#include "engine/ui/RichText.h"

namespace panelstest {

void PanelsWorld::SetUp() {
  RequestWorld::SetUp();
  engine::FileUtils::getInstance()->addSearchPath(PALACE_RES_DIR);
  // Seven days: gold on the odd days, items on the even ones; three lots.
  nlohmann::json days = nlohmann::json::array();
  // The arrays are read side by side. Index 0 gives day 1 with 20 gold and index 6 gives day 7
  // with 100, the amounts the check-in tests expect in their tips.
  const long long items[] = {101003001, 101001002, 101003001, 101001001, 101003001, 101001003, 101003001};
  const long long nums[] = {20, 1, 30, 2, 50, 1, 100};
  for (int k = 0; k < 7; ++k)
    days.push_back({{"id", 101014001 + k}, {"itemid", items[k]}, {"num", nums[k]}, {"order", k + 1}});
  setTable("client_config/checkinReward.json", days);
  setTable("client_config/checkinRes.json",
           nlohmann::json::array({{{"id", 101017001}, {"shortdesc", "上上签"}, {"longdesc", "紫气东来$步步升"}},
                                  {{"id", 101017002}, {"shortdesc", "中签"}, {"longdesc", "一句到底"}},
                                  {{"id", 101017003}, {"shortdesc", "下签"}, {"longdesc", "甲$乙$丙"}}}));
  registerPlayer();
  sdktest::installSdk(sdk, {"seeIfAnyRewards", "checkRewards", "uploadCloudArchive", "showNoticeDialog"});
  // The analytics SDK records into the same list, its methods marked.
  engine::native::JavaClass umeng;
  // Analytics calls join the SDK's own list under the prefix "umeng.", so the two kinds share one
  // order but can be searched separately.
  umeng["eventCount1"] = [this](const engine::native::JavaCall& call) {
    sdk.push_back({"umeng." + call.method, call.args});
    return engine::native::Answer<std::string>::ok(std::string());
  };
  engine::native::registry::registerJavaClass("com/palace/merge/Taverlind/UMengBridge", std::move(umeng));
  bridges::setToastSink([this](const std::string& text, float, const std::string&) { bridgeToasts.push_back(text); });
  bridges::setGoldTipSink([this](long long amount) { goldTips.push_back(amount); });
  Toast::reset();
  // The order matters: the record is read from the cloud store and judged against the clock, so
  // both are ready before its `init`.
  cloudKV::getInstance().init();
  at(20);
  mCheckInRecord::getInstance().init();
  online(false);
  runScene();
}

// The scene leaves first, while the sinks its views may call are still there. The sinks capture
// this fixture and have to be cleared before it is destroyed.
void PanelsWorld::TearDown() {
  leaveScene();
  uifunc::setNetworkChecker(nullptr);
  bridges::setToastSink(nullptr);
  bridges::setGoldTipSink(nullptr);
  setPublisherLink(nullptr);
  cloudKV::getInstance().init();
  mCheckInRecord::getInstance().init();
  sdktest::removeSdk();
  RequestWorld::TearDown();
}

// The flag is captured by value because the checker is kept after this call returns. The user's
// archive flag follows the network, so going online also counts the archive as downloaded; without
// a user only the network changes.
void PanelsWorld::online(bool up) {
  uifunc::setNetworkChecker([up] { return up; });
  if (CurUser) CurUser->setHasDownloadedArchive(up);
}

void PanelsWorld::at(int day, int hour) { setNow(requesttest::localMillis(2026, 12, day, hour)); }

// Keeps the calls whose first argument is "checkin7" and returns their third, in call order, so
// tests can compare the whole sequence or just the latest report.
std::vector<std::string> PanelsWorld::checkinReports() const {
  std::vector<std::string> out;
  for (const NativeCall& c : callsOf("umeng.eventCount1"))
    if (c.text(0) == "checkin7") out.push_back(c.text(2));
  return out;
}

// The empty tick gives nodes added just before a frame on the scene before the touch is aimed at
// them.
void PanelsWorld::tap(const engine::Node* node) {
  tick(0.f);
  EngineTest::tap(node);
}

std::vector<engine::Node*> PanelsWorld::all(const std::string& name) const {
  auto* scene = engine::Director::getInstance()->getRunningScene();
  return scene ? scene->findAllByName(name) : std::vector<engine::Node*>{};
}

// Searches the tree depth first for a label or rich text whose whole string equals `text`; a part
// of a string does not count. Visibility is not looked at, so a hidden label matches too. Without
// a running scene the answer is false.
bool PanelsWorld::shows(const std::string& text) const {
  auto* scene = engine::Director::getInstance()->getRunningScene();
  std::function<bool(const engine::Node*)> walk = [&](const engine::Node* n) {
    if (auto* label = dynamic_cast<const engine::Label*>(n); label && label->getString() == text) return true;
    if (auto* rich = dynamic_cast<const engine::ui::RichText*>(n); rich && rich->getString() == text) return true;
    for (const auto& c : n->getChildren())
      if (walk(c.get())) return true;
    return false;
  };
  return scene && walk(scene);
}

}  // namespace panelstest
