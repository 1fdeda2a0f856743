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
