#pragma once
// A registered player on the request world's tables and one game scene at a
// time, entered off screen on the level row of its mode; the game scenes'
// links start and end unset.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/QVView.h"
#include "app/configs/ConfRows.h"
#include "app/model/rules/jxUtils.h"
#include "app/views/scenes/play/GameSceneLinks.h"
#include "engine/Scene.h"
#include "support/RequestTestSupport.h"

namespace testsupport {

class GameSceneTest : public requesttest::RequestWorld {
 protected:
  void SetUp() override {
    RequestWorld::SetUp();
    chooseTables();
    registerPlayer();
    GameSceneLinks::resetAll();
  }
  void TearDown() override {
    leaveScene();
    scene_.reset();
    GameSceneLinks::resetAll();
    RequestWorld::TearDown();
  }
  // The tables the player registers on (setTable, usePackageTables).
  virtual void chooseTables() {}

  // Leaves the scene there is and enters a scene S on the mode's first level
  // row, with the options besides.
  template <class S>
  S& enterGame(const std::string& name, int mode, nlohmann::json options = nlohmann::json::object()) {
    if (scene_) leaveScene();
    auto row = jxUtils::guankaConf(mode);
    EXPECT_TRUE(row) << "no level row of mode " << mode;
    options["conf"] = row ? row->data() : nlohmann::json::object();
    auto s = QVView::create<S>(nullptr, name, options);
    scene_ = s;
    runScene(s->wrapScene());
    return *s;
  }

  std::shared_ptr<QVView> scene_;
};

}  // namespace testsupport
