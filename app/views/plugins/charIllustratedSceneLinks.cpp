/*
 * Joins a game scene to its collection plug-in through two adapters that face opposite ways.
 * CharIllustratedLink takes the scene's calls and passes them to the plug-in; SceneHost takes the
 * plug-in's calls and passes them to the scene or its analytics components. Both hold a plain
 * reference to the scene, so neither may be used after the scene is gone.
 */
#include "app/views/plugins/charIllustratedSceneLinks.h"

#include <memory>

#include "app/views/plugins/CharIllustratedHost.h"
#include "app/views/plugins/pluginCharIllustrated.h"
#include "app/views/plugins/pluginGA.h"
#include "app/views/plugins/pluginUM.h"
#include "app/views/scenes/play/GameBaseScene.h"

namespace {

// The scene as the plug-in's host.
class SceneHost : public CharIllustratedHost {
 public:
  explicit SceneHost(GameBaseScene& scene) : scene_(scene) {}
  int illustratedGamemode() const override { return scene_.gamemode(); }
  void gaOnUnlockCharIllustrated(int index) override {
    // The component is looked up at each call, so a scene without this plug-in simply skips the
    // report.
    if (auto* ga = scene_.component<pluginGA>()) ga->gaOnUnlockCharIllustrated(index);
  }
  void umOnUnlockCharIllustrated(int index) override {
    if (auto* um = scene_.component<pluginUM>()) um->umOnUnlockCharIllustrated(index);
  }
  void unlockGodModeByIllustration() override { scene_.unlockGodModeByIllustration(); }
  engine::Node* illustratedScene() override { return &scene_; }

 private:
  GameBaseScene& scene_;
};

// The scene's side of the collection: the plug-in is bound once per scene,
// however often the scene asks for the link.
class CharIllustratedLink : public GameSceneLinks::CharIllustrated {
 public:
  explicit CharIllustratedLink(GameBaseScene& scene) : scene_(scene) {
    // A second link on the same scene finds the plug-in already bound and reuses it, along with
    // the SceneHost it was given.
    if (!scene_.component<pluginCharIllustrated>())
      scene_.addComponent(std::make_shared<pluginCharIllustrated>(std::make_shared<SceneHost>(scene_)));
  }
  bool doesSupportIllustrated() const override {
    auto* plugin = scene_.component<pluginCharIllustrated>();
    return plugin && plugin->doesSupportIllustrated();
  }
  std::shared_ptr<engine::Node> createIllustratedProgressBar() override {
    auto* plugin = scene_.component<pluginCharIllustrated>();
    // Null when the plug-in is not bound, so the caller must test before adding the strip.
    return plugin ? plugin->createIllustratedProgressBar() : nullptr;
  }
  void tryUnlockCharIllustrated(int gamemode, const TilePtr& tile, engine::Sprite* sprite) override {
    if (auto* plugin = scene_.component<pluginCharIllustrated>())
      plugin->tryUnlockCharIllustrated(gamemode, tile, sprite);
  }

 private:
  GameBaseScene& scene_;
};

}  // namespace

namespace charIllustratedSceneLinks {

// Registers a factory; nothing is bound to a scene until the factory is called with it.
void install() {
  GameSceneLinks::setCharIllustrated([](GameBaseScene& scene) -> std::shared_ptr<GameSceneLinks::CharIllustrated> {
    return std::make_shared<CharIllustratedLink>(scene);
  });
}

}  // namespace charIllustratedSceneLinks
