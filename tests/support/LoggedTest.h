#pragma once
// A headless engine with the game's log written to a fresh folder at debug
// level, so tests can look for the lines a fault must leave.

#include <fstream>
#include <sstream>
#include <string>

#include "app/config.h"
#include "app/utilities/qvLog.h"
#include "support/EngineFixture.h"

namespace testsupport {

class LoggedTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedLevel_ = config::QVLOG_LEVEL;
    config::QVLOG_LEVEL = qv::log::kDebug;
    qv::log::open(tmp_.path());
  }
  void TearDown() override {
    qv::log::close();
    config::QVLOG_LEVEL = savedLevel_;
    EngineTest::TearDown();
  }
  std::string logText() const {
    std::ifstream in(qv::log::filePath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool logged(const std::string& part) const { return logText().find(part) != std::string::npos; }
  // A touch that begins and ends at the point (draw order refreshed first).
  void tap(engine::Vec2 p) {
    tick(0.f);
    auto& d = director().getEventDispatcher();
    d.handleTouchBegan(++touchId_, p);
    d.handleTouchEnded(touchId_, p);
  }

 private:
  int savedLevel_ = 0;
  int touchId_ = 0;
};

}  // namespace testsupport
