#pragma once
// The mode-0 game scene for the benchmarks: a player on a fresh database in a
// temporary folder, the settings store on it, the scene's links as the
// game's start-up installs them, the random numbers seeded, an off-screen
// 720 x 1280 frame and the real game scene running on the mode's first level
// row. Optionally the caches start empty and hold what the loading scene
// loads before the map (its sheets, the level pictures), and then what the
// game's loading layer loads for mode 0 before the game shows.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFolder.h"

#include "app/QVView.h"
#include "app/configs/ConfRows.h"
#include "app/db/GlobalSwitch.h"
#include "app/db/PermKV.h"
#include "app/db/dbManager.h"
#include "app/gameMain.h"
#include "app/installSceneLinks.h"
#include "app/libs/persistent/Connection.h"
#include "app/model/boards/mGame.h"
#include "app/model/player/User.h"
#include "app/model/rules/jxUtils.h"
#include "app/model/services/LocalRequestHandlerV1.h"
#include "app/net/Request.h"
#include "app/views/kit/qvui.h"
#include "app/views/kit/uifunc.h"
#include "app/views/layers/uiGameOverNm.h"
#include "app/views/layers/uiLoading.h"
#include "app/views/scenes/play/sGame.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace benchsupport {

enum class MapArt { Missing, Loaded, LoadedWithGame };

class GameSceneWorld {
  TempFolder folder_;  // first in, last out: the database lives in it

 public:
  static constexpr float kDt = 1.f / 60.f;

  // The data under a folder named after the benchmark; `settle` frames run
  // before the world is handed over.
  GameSceneWorld(const std::string& folderName, MapArt art, int settle) : folder_(folderName) {
    persistent::closeAllConnections();
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(folder_.path() + "/");
    files->addSearchPath(std::string(PALACE_RES_DIR) + "/");
    if (!dbManager::init()) std::abort();
    // Every world starts from the same settings, whatever ran before it.
    MemKV::shared().clear();
    GlobalSwitch::setMemKV(&MemKV::shared());
    GlobalSwitch::setPermKV(&PermKV::layer());
    GlobalSwitch::loadFromDb();
    gameMain::installLinks();
    Request::setHandler(std::make_shared<LocalRequestHandlerV1>());
    bool ok = false;
    Request::register_or_login([&ok](const Request::Response&) { ok = true; });
    if (!ok || !CurUser) std::abort();
    engine::random::seed(7);
    installSceneLinks();

    auto* d = engine::Director::getInstance();
    d->reset();
    renderer = engine::Renderer::createOffscreen(720, 1280);
    d->setFrameSize(720, 1280, engine::ResolutionPolicy::FixedHeight);
    d->setRenderer(renderer.get());
    if (art != MapArt::Missing) {
      engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
      engine::TextureCache::getInstance()->removeAllTextures();
      for (const char* sheet : {"spsheet/shouye", "spsheet/shouye2", "spsheet/wkSelect"})
        qv::ui::addSpriteFrames(sheet);
      for (const auto& image : uifunc::getLevelUiImageList()) qv::ui::loadImage(image);
    }
    if (art == MapArt::LoadedWithGame) {
      const auto forGame = uiLoadingGameNM0(nlohmann::json::object(), nullptr)._getResourcesToLoad();
      if (!forGame) std::abort();
      for (const auto& image : forGame->png) qv::ui::loadImage(image);
      for (const auto& sheet : forGame->plist) qv::ui::addSpriteFrames(sheet);
    }
    auto row = jxUtils::guankaConf(0);
    if (!row) std::abort();
    scene = QVView::create<sGame>(nullptr, std::string("sGame"), nlohmann::json{{"conf", row->data()}});
    d->runWithScene(scene->wrapScene());
    for (int i = 0; i < settle; ++i) frame();
  }
  ~GameSceneWorld() {
    auto* d = engine::Director::getInstance();
    d->reset();
    d->setRenderer(nullptr);
    scene.reset();
    Request::setHandler(nullptr);
    CurUser.reset();
    persistent::closeAllConnections();
    GlobalSwitch::setPermKV(nullptr);
    MemKV::shared().clear();
  }
  GameSceneWorld(const GameSceneWorld&) = delete;
  GameSceneWorld& operator=(const GameSceneWorld&) = delete;

  // One frame: the tick and the drawing.
  static void frame() {
    auto* d = engine::Director::getInstance();
    d->tick(kDt);
    d->drawScene();
  }
  // The finished game's dialog goes and a new game starts.
  void newGame() {
    for (engine::Node* parent : {static_cast<engine::Node*>(scene.get()),
                                 static_cast<engine::Node*>(engine::Director::getInstance()->getRunningScene())})
      for (const auto& child : std::vector<engine::Node::Ptr>(parent->getChildren()))
        if (dynamic_cast<uiGameOverNm*>(child.get())) child->removeFromParent();
    scene->game->reset();
  }

  std::unique_ptr<engine::Renderer> renderer;
  std::shared_ptr<sGame> scene;
};

}  // namespace benchsupport
