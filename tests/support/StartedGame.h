#pragma once
// The game started for real on a fresh temporary data folder, as the
// program starts it: the log quiet, the package's resources, recorded sound;
// between two starts (and at the end) what a process exit would drop.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/config.h"
#include "app/configs/ConfigManager.h"
#include "app/configs/kvq.h"
#include "app/db/GlobalSwitch.h"
#include "app/libs/bridges/bridgeSupport.h"
#include "app/libs/persistent/Connection.h"
#include "app/libs/quenlo/quenlo.h"
#include "app/model/player/User.h"
#include "app/model/player/mAchievements.h"
#include "app/net/Request.h"
#include "app/utilities/cloudKV.h"
#include "app/utilities/qvLog.h"
#include "app/views/scenes/BaseScene.h"
#include "engine/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingBackend.h"
#include "support/EngineFixture.h"

namespace testsupport {

class StartedGame : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    level_ = config::QVLOG_LEVEL;
    config::QVLOG_LEVEL = 4;
    engine::FileUtils::getInstance()->addSearchPath(PALACE_RES_DIR);
    engine::audio::setBackend(std::make_unique<engine::audio::RecordingBackend>());
    ConfigManager::getInstance().reset();
    forgetRun();
  }
  void TearDown() override {
    forgetRun();
    qv::log::close();
    config::QVLOG_LEVEL = level_;
    ConfigManager::getInstance().reset();
    engine::audio::setBackend(nullptr);
    EngineTest::TearDown();
  }
  // What a process exit would drop between two starts.
  void forgetRun() {
    persistent::closeAllConnections();
    Request::setHandler(nullptr);
    CurUser.reset();
    if (GlobalSwitch::memKV()) GlobalSwitch::clearMem();
    GlobalSwitch::setPermKV(nullptr);
    GlobalSwitch::setMemKV(nullptr);
    quenlo::resetForTests();
    mAchievements::reset();
    bridges::setToastSink(nullptr);
    bridges::setGoldTipSink(nullptr);
    BaseScene::setPageViewReporter({});
  }
  std::string logText() const {
    std::ifstream in(std::filesystem::path(tmp_.path()) / "qvlog.txt", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::string runningSceneName() {
    tick(0);
    auto* scene = director().getRunningScene();
    return scene ? scene->getName() : std::string();
  }
  long long equipped(const char* slot) {
    auto slots = cloudKV::getInstance().get(kvq::kHuanzhuangSlots, nlohmann::json::object());
    return slots.contains(slot) ? slots[slot].get<long long>() : 0;
  }
  int level_ = 0;
};

}  // namespace testsupport
