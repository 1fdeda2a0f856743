#include "support/EngineFixture.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace testsupport {

void EngineTest::SetUp() {
  engine::Director::getInstance()->reset();
  engine::FileUtils::getInstance()->reset();
  engine::FileUtils::getInstance()->setWritablePath(tmp_.path());
  engine::platform::reset();
}

void EngineTest::TearDown() {
  engine::Director::getInstance()->reset();
  engine::FileUtils::getInstance()->reset();
  engine::platform::reset();
  engine::log::setSink({});
}

engine::Scene* EngineTest::runScene(engine::ScenePtr scene) {
  if (!scene) scene = engine::Scene::create();
  engine::Scene* raw = scene.get();
  director().runWithScene(std::move(scene));
  director().tick(0.f);
  return raw;
}

void EngineTest::tick(float dt, int n) {
  for (int i = 0; i < n; ++i) director().tick(dt);
}

}  // namespace testsupport
