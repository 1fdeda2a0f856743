#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Types.h"
#include "support/TempDir.h"

namespace testsupport {

// A headless engine in a fresh state for each test: the director emptied,
// texture, sprite-frame and font caches cleared, file utilities with no
// search paths and a fresh temporary writable folder, the platform back to
// the build's own. Time moves only through tick(). Engine log lines are
// collected in logLines() instead of going to standard error.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  engine::Director& director() { return *engine::Director::getInstance(); }
  // Runs a new empty scene (or the given one) and applies the change.
  engine::Scene* runScene(engine::ScenePtr scene = nullptr);
  // n ticks of dt seconds each.
  void tick(float dt, int n = 1);

  // Runs a new empty scene and lets the old one leave (tick(0)): the first
  // step of a teardown.
  void leaveScene();
  // One touch (id 7) pressed and released at the node's centre, or at a
  // point of the screen, then tick(0). A missing node fails the test.
  void tap(const engine::Node* node);
  void tapAt(engine::Vec2 at);
  // The first node of the name below the running scene, or null.
  engine::Node* find(const std::string& name) const;

  // Writes a w x h PNG of one colour under the temporary folder; returns its
  // full path.
  std::string writePng(const std::string& name, int w, int h, engine::Color4B color);
  // Log lines so far, "warning: text" / "error: text" / "info: text".
  const std::vector<std::string>& logLines() const { return log_; }
  bool logMentions(const std::string& part) const;

  TempDir tmp_;

 private:
  std::vector<std::string> log_;
};

}  // namespace testsupport
