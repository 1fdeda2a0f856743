/*
 * Supplies game scenes with the next-level label and the unlock celebration through factories set
 * on GameSceneLinks. For the label, a link binds pluginUnlockGuankaTip to the scene and forwards
 * calls to it. For the celebration, the factory makes a uiUnlockMode dialog and wraps it, or falls
 * back to an empty node when the dialog is not valid.
 */
#include "app/views/plugins/unlockSceneLinks.h"

#include <memory>

#include "app/QVView.h"
#include "app/utilities/qvLog.h"
#include "app/views/layers/uiUnlockMode.h"
#include "app/views/plugins/pluginUnlockGuankaTip.h"
#include "app/views/scenes/play/GameBaseScene.h"
#include "engine/Actions.h"
#include "engine/ui/RichText.h"

namespace {

// The scene's side of the next-level label: the plug-in bound onto the scene.
class UnlockTipLink : public GameSceneLinks::UnlockGuankaTip {
 public:
  explicit UnlockTipLink(GameBaseScene& scene) : scene_(scene) {
    // Replaces a plug-in bound earlier, so the scene's current mode and level row are the ones in
    // use.
    if (scene_.checkComponent(pluginUnlockGuankaTip::kName)) scene_.removeComponent(pluginUnlockGuankaTip::kName);
    scene_.addComponent(std::make_shared<pluginUnlockGuankaTip>(scene_.gamemode(), scene_.conf()));
  }
  // True for any next level, including the empress's, for which the plug-in leaves the label
  // blank.
  bool hasNextGuanka() const override { return plugin() && plugin()->hasNextGuanka() != nullptr; }
  void setUnlockGuankaTipLabel(engine::ui::RichText* label) override {
    // The link receives a plain pointer, while the plug-in keeps a weak one; getPtr supplies the
    // shared pointer that needs. A null label is passed on as null.
    if (auto* p = plugin())
      p->setUnlockGuankaTipLabel(label ? std::dynamic_pointer_cast<engine::ui::RichText>(label->getPtr()) : nullptr);
  }
  void refreshUnlockGuankaTipOnScoreUpdate(long long score) override {
    if (auto* p = plugin()) p->refreshUnlockGuankaTipOnScoreUpdate(score);
  }
  void refreshUnlockGuankaTipOnNewGuankaUnlock() override {
    if (auto* p = plugin()) p->refreshUnlockGuankaTipOnNewGuankaUnlock();
  }

 private:
  // Looked up anew on each call, so the link does nothing once the plug-in is off the scene.
  pluginUnlockGuankaTip* plugin() const { return scene_.component<pluginUnlockGuankaTip>(); }
  GameBaseScene& scene_;
};

// Wraps a valid unlock dialog and shares its ownership, so the dialog lives at least as long as
// the link.
class CelebrationLink : public GameSceneLinks::UnlockCelebration {
 public:
  explicit CelebrationLink(std::shared_ptr<uiUnlockMode> dialog) : dialog_(std::move(dialog)) {}
  std::shared_ptr<engine::Node> node() override { return dialog_; }
  void setGoToNewLevelCallback(std::function<void()> callback) override {
    // The dialog passes the chosen level row, but the scene's callback takes no argument, so the
    // row is dropped here.
    dialog_->setCbOnGoToNewMode([callback](const jxUtils::GuankaConf&) {
      if (callback) callback();
    });
  }
  void show() override { dialog_->show(); }

 private:
  std::shared_ptr<uiUnlockMode> dialog_;
};

// A mode with no level row: logged, and an empty node that leaves as soon as
// it is shown, so the dialog queue goes on.
class NoCelebration : public GameSceneLinks::UnlockCelebration {
 public:
  NoCelebration() : node_(engine::Node::create()) {}
  std::shared_ptr<engine::Node> node() override { return node_; }
  // The action runs once the node is in a running scene, so the node has to be added before show
  // has its effect.
  void show() override { node_->runAction(engine::RemoveSelf::create()); }

 private:
  std::shared_ptr<engine::Node> node_;
};

}  // namespace

namespace unlockSceneLinks {

void install() {
  GameSceneLinks::setUnlockGuankaTip([](GameBaseScene& scene) -> std::shared_ptr<GameSceneLinks::UnlockGuankaTip> {
    return std::make_shared<UnlockTipLink>(scene);
  });
  GameSceneLinks::setUnlockCelebration(
      [](GameBaseScene&, int mode) -> std::shared_ptr<GameSceneLinks::UnlockCelebration> {
        auto dialog = QVView::make<uiUnlockMode>(mode);
        // Checked before wrapping, so a CelebrationLink made here holds a valid dialog.
        if (!dialog->valid()) return std::make_shared<NoCelebration>();
        dialog->setName("uiUnlockMode");
        return std::make_shared<CelebrationLink>(dialog);
      });
}

}  // namespace unlockSceneLinks
