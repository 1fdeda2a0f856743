/*
 * Gives a scene its game-over guide by binding the plug-in when the link is made and forwarding
 * both guide calls to it.
 */
#include "app/views/plugins/guideSceneLinks.h"

#include <memory>

#include "app/views/plugins/pluginGuideOnGameOver0.h"
#include "app/views/scenes/play/GameBaseScene.h"

namespace {

class GuideLink : public GameSceneLinks::GameOverGuide {
 public:
  explicit GuideLink(GameBaseScene& scene) : scene_(scene) {
    // Checked by name first, so a scene that asks for the link again keeps its one plug-in.
    if (!scene_.checkComponent(pluginGuideOnGameOver0::kName))
      scene_.addComponent(std::make_shared<pluginGuideOnGameOver0>(&scene_));
  }
  bool timeToGiveUserHDH() const override { return plugin() && plugin()->timeToGiveUserHDH(); }
  void beginGameOverGuide() override {
    if (auto* p = plugin()) p->beginGameOverGuide();
  }

 private:
  // Looked up afresh each time instead of stored, so both callers can meet null and test for it.
  pluginGuideOnGameOver0* plugin() const { return scene_.component<pluginGuideOnGameOver0>(); }
  GameBaseScene& scene_;
};

}  // namespace

namespace guideSceneLinks {

void install() {
  GameSceneLinks::setGameOverGuide([](GameBaseScene& scene) -> std::shared_ptr<GameSceneLinks::GameOverGuide> {
    return std::make_shared<GuideLink>(scene);
  });
}

}  // namespace guideSceneLinks
