#pragma once
// The player world of the request tests with, once startApp() is called, an
// application object to make screens through and an empty running scene;
// the scene leaves and the application goes before the world does.

#include <memory>

#include "app/AppBase.h"
#include "support/RequestTestSupport.h"

namespace testsupport {

class AppSceneWorld : public requesttest::RequestWorld {
 protected:
  void startApp() {
    app_ = std::make_unique<AppBase>();
    runScene();
  }
  void TearDown() override {
    leaveScene();
    app_.reset();
    RequestWorld::TearDown();
  }

  std::unique_ptr<AppBase> app_;
};

}  // namespace testsupport
