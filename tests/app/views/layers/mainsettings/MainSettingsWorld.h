#pragma once
// The world of the main screen's own dialogs: a player-data world with the
// game's log in the test's folder, a running scene and taps through the
// event dispatcher.

#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "support/GameLog.h"
#include "support/RequestTestSupport.h"

namespace mainsettings {

class MainSettingsWorld : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    log = std::make_unique<testsupport::GameLog>(tmp_.path());
    scene = runScene();
  }
  void TearDown() override {
    leaveScene();
    log.reset();
    RequestWorld::TearDown();
  }
  // A touch that begins and ends at the point (draw order refreshed first).
  void tap(engine::Vec2 p) {
    tick(0.f);
    auto& d = director().getEventDispatcher();
    d.handleTouchBegan(++touchId_, p);
    d.handleTouchEnded(touchId_, p);
  }
  // A tap on the centre of a node.
  void tapNode(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    tap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  // Puts the view on the running scene and lets it build.
  template <class V>
  V* open(const std::shared_ptr<V>& view) {
    scene->addChild(view);
    tick(0.f);
    return view.get();
  }
  engine::Node* find(const std::string& name) const { return scene->findDescendantByName(name); }

  std::unique_ptr<testsupport::GameLog> log;
  engine::Scene* scene = nullptr;

 private:
  int touchId_ = 0;
};

}  // namespace mainsettings
