#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "support/TempDir.h"

namespace testsupport {

// A headless engine in a fresh state for each test: the director emptied,
// file utilities with no search paths and a fresh temporary writable folder,
// the platform back to the build's own. Time moves only through tick().
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  engine::Director& director() { return *engine::Director::getInstance(); }
  // Runs a new empty scene (or the given one) and applies the change.
  engine::Scene* runScene(engine::ScenePtr scene = nullptr);
  // n ticks of dt seconds each.
  void tick(float dt, int n = 1);

  TempDir tmp_;
};

}  // namespace testsupport
