#pragma once
// A main screen to test on: a registered player with every guide done, the
// package's art, an application object, and helpers to tap nodes and read
// the texts under a node.

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/db/GlobalSwitch.h"
#include "app/net/Request.h"
#include "app/views/layers/Toast.h"
#include "app/views/scenes/meta/sMainBase.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "support/MainScreenWorld.h"

namespace mainlifetest {

class MainLifeWorld : public testsupport::MainScreenWorld {
 protected:
  void SetUp() override {
    MainScreenWorld::SetUp();
    // The game's own level table, so every building of the map has its row.
    std::ifstream levels(std::string(PALACE_RES_DIR) + "/client_config/guankaIOS.json");
    setTable("client_config/guankaIOS.json", nlohmann::json::parse(levels));
    Toast::reset();
    startPlayer();
  }
  sMainBase* enter(const std::string& style = "sMainEasy2") {
    auto view = app_->enterSceneWithOptionsDirectly(style);
    tick(0);
    return dynamic_cast<sMainBase*>(view.get());
  }
  // The main scene's view on the running scene, or nullptr.
  sMainBase* running() {
    for (const auto& c : director().getRunningScene()->getChildren())
      if (auto* main = dynamic_cast<sMainBase*>(c.get())) return main;
    return nullptr;
  }
  void unlockAll() {
    for (int mode : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11}) Request::unlockGamemode(mode, true, nullptr, nullptr);
  }
  void tapAt(engine::Vec2 at) {
    tick(0);
    auto& d = director().getEventDispatcher();
    d.handleTouchBegan(7, at);
    d.handleTouchEnded(7, at);
    tick(0);
  }
  void tap(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Size s = node->getContentSize();
    tapAt(node->convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  // The texts of every label under the node, in tree order.
  static std::vector<std::string> texts(const engine::Node* root) {
    std::vector<std::string> out;
    std::function<void(const engine::Node*)> walk = [&](const engine::Node* n) {
      if (auto* l = dynamic_cast<const engine::Label*>(n)) out.push_back(l->getString());
      for (const auto& c : n->getChildren()) walk(c.get());
    };
    if (root) walk(root);
    return out;
  }
  // Children of class T of the running scene and of the main scene's view.
  template <class T>
  std::vector<T*> shown() {
    std::vector<T*> out;
    for (engine::Node* holder :
         {static_cast<engine::Node*>(director().getRunningScene()), static_cast<engine::Node*>(running())}) {
      if (!holder) continue;
      for (const auto& c : holder->getChildren())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
};

}  // namespace mainlifetest
