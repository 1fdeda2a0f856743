/*
 * Builds a small world for the hall tests and takes it down again. SetUp adds a two-floor tower
 * table to the request world, registers a player, starts offline and runs a plain scene for the
 * halls to be pushed over. Tests that need the network call online afterwards, and shows searches
 * whichever scene is running at that moment.
 */
#include "HallsWorld.h"

#include <functional>

#include "app/model/player/User.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/Toast.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"

namespace hallstest {

void HallsWorld::SetUp() {
  RequestWorld::SetUp();
  // Two floors: iOS puts mode 12's first, Android mode 13's.
  setTable("client_config/moshen.json", nlohmann::json::array({{{"id", 101010001},
                                                                {"name", "一层"},
                                                                {"key", "davuduzi"},
                                                                {"iOSOrder", 1},
                                                                {"androidOrder", 2},
                                                                {"callback", "onEnterDavuduzi"},
                                                                {"guankaItemId", 101004012},
                                                                {"smGuankaItemId", 101004000}},
                                                               {{"id", 101010002},
                                                                {"name", "二层"},
                                                                {"key", "anlingrong"},
                                                                {"iOSOrder", 2},
                                                                {"androidOrder", 1},
                                                                {"callback", "onEnterAnlingrong"},
                                                                {"guankaItemId", 101004013},
                                                                {"smGuankaItemId", 101004001}}}));
  registerPlayer();
  Toast::reset();
  online(false);
  runScene();
}

void HallsWorld::TearDown() {
  leaveScene();
  uifunc::setNetworkChecker(nullptr);
  RequestWorld::TearDown();
}

// Switches the checker's answer and the player's downloaded-archive mark together; without a
// player only the checker changes. The value is captured by copy, because the checker is called
// after this function returns.
void HallsWorld::online(bool up) {
  uifunc::setNetworkChecker([up] { return up; });
  if (CurUser) CurUser->setHasDownloadedArchive(up);
}

bool HallsWorld::shows(const std::string& text) const {
  auto* scene = engine::Director::getInstance()->getRunningScene();
  std::function<bool(const engine::Node*)> walk = [&](const engine::Node* n) {
    // The whole string must match, so a fragment finds nothing. Visibility is not looked at: a
    // label under a hidden node counts as shown.
    if (auto* label = dynamic_cast<const engine::Label*>(n); label && label->getString() == text) return true;
    for (const auto& c : n->getChildren())
      if (walk(c.get())) return true;
    return false;
  };
  // Without a running scene the answer is false.
  return scene && walk(scene);
}

}  // namespace hallstest
