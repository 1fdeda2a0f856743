#pragma once
// An off-screen renderer of the design size (720 x 1280) that draws for the
// director from on() to off(); on() fails the test when none can be made.

#include <gtest/gtest.h>

#include <memory>

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace testsupport {

class DesignRenderer {
 public:
  void on() {
    renderer_ = engine::Renderer::createOffscreen(720, 1280);
    ASSERT_NE(renderer_, nullptr);
    engine::Director::getInstance()->setRenderer(renderer_.get());
  }
  void off() {
    engine::Director::getInstance()->setRenderer(nullptr);
    renderer_.reset();
  }
  engine::Renderer* operator->() const { return renderer_.get(); }

 private:
  std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace testsupport
