#pragma once
// The main screen for the benchmarks: a player in a fresh data folder with
// chosen modes open, the settings store on it, the package's layouts, an
// off-screen 720 x 1280 frame, the map's sheets loaded and the style's scene
// running. Optionally the life of the map as the figures and the seasonal
// particles give it: every figure walks back and forth with little hops, one
// particle system falls from the lower edge of the top area.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppBase.h"
#include "app/db/GlobalSwitch.h"
#include "app/db/PermKV.h"
#include "app/db/dbManager.h"
#include "app/gameMain.h"
#include "app/libs/persistent/Connection.h"
#include "app/model/player/User.h"
#include "app/model/services/LocalRequestHandlerV1.h"
#include "app/net/Request.h"
#include "app/utilities/cloudKV.h"
#include "app/views/kit/qvui.h"
#include "app/views/scenes/meta/sMainBase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/draw/JumpBy.h"
#include "engine/particles/ParticleSystem.h"

namespace bench {

struct MainScreenWorld {
  std::string dir;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<AppBase> app;
  sMainBase* main = nullptr;

  MainScreenWorld(const std::string& style, const std::vector<int>& openModes, bool alive) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "palace-bench-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(dir + "/");
    files->addSearchPath(PALACE_RES_DIR);
    dbManager::init();
    // Every world starts from the same settings: what an earlier world left
    // in memory (a guide seen, a scroll position) goes.
    MemKV::shared().clear();
    GlobalSwitch::setMemKV(&MemKV::shared());
    GlobalSwitch::setPermKV(&PermKV::layer());
    GlobalSwitch::loadFromDb();
    cloudKV::getInstance().init();
    gameMain::installLinks();
    Request::setHandler(std::make_shared<LocalRequestHandlerV1>());
    Request::register_or_login({}, {});
    Request::addGuankas({}, {});
    for (int mode : openModes) Request::unlockGamemode(mode, true, {}, {});

    auto* d = engine::Director::getInstance();
    d->reset();
    renderer = engine::Renderer::createOffscreen(720, 1280);
    d->setFrameSize(720, 1280, engine::ResolutionPolicy::FixedHeight);
    d->setRenderer(renderer.get());
    app = std::make_unique<AppBase>();
    // The map's sheets, as the loading screen loads them before the map opens.
    for (const char* sheet : {"spsheet/shouye", "spsheet/shouye2", "spsheet/wkSelect"}) qv::ui::addSpriteFrames(sheet);
    auto view = app->enterSceneWithOptionsDirectly(style);
    main = dynamic_cast<sMainBase*>(view.get());
    d->tick(0);
    if (alive) liven();
    for (int i = 0; i < 3; ++i) d->mainLoop(1.f / 60.f);
  }

  // Figures walking with hops, a season's particles falling.
  void liven() {
    for (engine::Node* npc : main->resultUi().all("btnNpc")) {
      auto leg = [](float dx) {
        return engine::Spawn::create(
            {engine::MoveBy::create(6.f, {dx, 0}), engine::JumpBy::create(6.f, {0, 0}, 2.5f, 6)});
      };
      npc->runAction(engine::RepeatForever::create(engine::Sequence::create(
          {engine::DelayTime::create(0.5f), leg(90), engine::DelayTime::create(1.5f), leg(-90)})));
    }
    engine::ParticleConfig c;
    c.maxParticles = 60;
    c.life = 4;
    c.lifeVar = 1;
    c.emissionRate = 15;
    c.angle = 270;
    c.angleVar = 20;
    c.speed = 80;
    c.speedVar = 20;
    c.startSize = 14;
    c.startSizeVar = 6;
    c.posVarX = 360;
    c.gravityY = -10;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xffffffff);
    auto particles = engine::ParticleSystem::createWithConfig(c, engine::Texture2D::createWithSurface(s, "bench-snow"));
    particles->setPosition(360, 0);
    main->uitop()->addChild(particles);
    for (int i = 0; i < 240; ++i) engine::Director::getInstance()->tick(1.f / 60.f);  // the snow is falling
  }

  ~MainScreenWorld() {
    auto* d = engine::Director::getInstance();
    d->reset();
    d->setRenderer(nullptr);
    app.reset();
    Request::setHandler(nullptr);
    CurUser.reset();
    persistent::closeAllConnections();
    GlobalSwitch::setPermKV(nullptr);
    MemKV::shared().clear();
    std::filesystem::remove_all(dir);
  }
};

}  // namespace bench
