/*
 * Runs the start from opening the log to naming the first scene, and turns standard exceptions
 * into an empty result for the caller. The services themselves are brought up by ServiceStartup,
 * while runFirstScene separately shows a plain titled scene through the director.
 */
#include "app/StartGame.h"

#include <cstdio>
#include <ctime>
#include <exception>

#include "app/ServiceStartup.h"
#include "app/utilities/qvLog.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"

namespace startup {

// Call this after runStartupSteps, which attaches the settings layers that getMainSceneWhich
// reads.
std::string firstSceneName() { return takesLoadingSceneRoad() ? kLoadingScene : getMainSceneWhich(); }

void runFirstScene(const std::string& name) {
  auto* director = engine::Director::getInstance();
  auto scene = engine::Scene::create();
  scene->setName(name);
  const engine::Size size = director->getVisibleSize();
  scene->addChild(engine::LayerColor::create({245, 236, 220, 255}));
  auto title = engine::Label::createWithTTF("后宫 · " + name, "", 48);
  title->setTextColor({120, 40, 30, 255});
  title->setPosition(size.width / 2, size.height / 2);
  scene->addChild(title);
  director->runWithScene(scene);
}

std::optional<std::string> startGame() {
  try {
    runLoads();
  } catch (const std::exception& e) {
    // This step has its own try block because there is no open log to write to yet; standard error
    // is the only outlet.
    std::fprintf(stderr, "palace: the log cannot be opened: %s\n", e.what());
    return std::nullopt;
  }
  try {
    qv::log::clear();
    std::time_t now = static_cast<std::time_t>(engine::clock::wallMillis() / 1000);
    char when[64] = {0};
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%a %b %e %H:%M:%S %Y", &local);
    qv::log::info("main - start game at:", std::string(when));
    runStartupSteps();
    return firstSceneName();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "palace: start-up stopped: %s\n", e.what());
    qv::log::error("main - start-up stopped", std::string(e.what()));
    return std::nullopt;
  }
}

}  // namespace startup
