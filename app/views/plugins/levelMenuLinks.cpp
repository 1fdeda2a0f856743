/*
 * Registers four functions with GameSceneLinks, each of which receives the scene when it is
 * called. The menu and the confirmation are built, given their callbacks and then put on the scene
 * here. The lottery and the god killer's button are handed back instead, without being added to
 * the scene.
 */
#include "app/views/plugins/levelMenuLinks.h"

#include <memory>
#include <utility>

#include "app/configs/kvq.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiLevelMenu.h"
#include "app/views/layers/uiLotteryOnReplay.h"
#include "app/views/layers/uiReplayConfirm.h"
#include "app/views/plugins/pluginGodKiller.h"
#include "app/views/scenes/play/DaojuDelegate.h"
#include "app/views/scenes/play/GameBaseScene.h"

namespace {

void addOver(const std::shared_ptr<engine::Node>& dialog, GameBaseScene& scene) {
  qv::ui::addToCenter(dialog, &scene);
  dialog->setLocalZOrder(levelMenuLinks::kDialogZOrder);
}

void openMenu(GameBaseScene& scene, GameSceneLinks::LevelMenuActions actions) {
  auto menu = QVView::make<uiLevelMenu>();
  menu->setName("uiLevelMenu");
  // The callback is stored in the menu itself; holding a shared pointer there would make the menu
  // own itself and never be freed.
  std::weak_ptr<uiLevelMenu> weak = menu;
  menu->setCbOnBack(std::move(actions.back));
  menu->setCbOnReplay([weak, replay = std::move(actions.replay)] {
    // The restart runs first and may already have removed the menu, hence the lock afterwards.
    if (replay) replay();
    if (auto m = weak.lock()) m->dismiss();
  });
  menu->setCbOnRank(std::move(actions.rank));
  addOver(menu, scene);
}

void openConfirm(GameBaseScene& scene, std::function<void()> onConfirm) {
  auto confirm = QVView::make<uiReplayConfirm>();
  confirm->setName("uiReplayConfirm");
  std::weak_ptr<uiReplayConfirm> weak = confirm;
  // The order is the reverse of the menu's: the dialog is dismissed before the restart runs. The
  // weak pointer again avoids a cycle between dialog and callback.
  confirm->setCbOnReplay([weak, onConfirm = std::move(onConfirm)] {
    if (auto c = weak.lock()) c->dismiss();
    if (onConfirm) onConfirm();
  });
  addOver(confirm, scene);
}

class LotteryLink : public GameSceneLinks::ReplayLottery {
 public:
  // The box is built with the link and shared with it, so node(), show() and dismiss() all act on
  // the same dialog, which lives at least as long as the link.
  explicit LotteryLink(int gamemode) : box_(QVView::make<uiLotteryOnReplay>(gamemode)) {
    box_->setName("uiLotteryOnReplay");
  }
  std::shared_ptr<engine::Node> node() override { return box_; }
  void listen(std::function<void()> onShow, std::function<void(int, std::shared_ptr<engine::Node>)> onSelect) override {
    box_->addEventListener(kvq::EVT_LOTTERYBOX_ONSHOW, [onShow = std::move(onShow)](const qv::QvEvent&) {
      if (onShow) onShow();
    });
    box_->addEventListener(kvq::EVT_LOTTERYBOX_ONSELECT, [onSelect = std::move(onSelect)](const qv::QvEvent& e) {
      const auto* picked = e.data<uiLotteryOnReplay::Selection>();
      // An event without a Selection gives a null pointer and is ignored.
      if (picked && onSelect) onSelect(picked->key, picked->image);
    });
  }
  void show() override { box_->show(); }
  void loadTiles(int gamemode, const std::vector<TilePtr>& tiles) override { box_->loadTiles(gamemode, tiles); }
  void dismiss() override { box_->dismiss(); }

 private:
  std::shared_ptr<uiLotteryOnReplay> box_;
};

std::shared_ptr<engine::Node> godKillerButton(GameBaseScene& scene) {
  // The plug-in works on a DaojuDelegate, so a scene that does not implement it gets no button.
  auto* delegate = dynamic_cast<DaojuDelegate*>(&scene);
  if (!delegate) return nullptr;
  auto* plugin = scene.component<pluginGodKiller>();
  // Bound on the first request only; later requests reuse the plug-in and ask it for a button
  // again.
  if (!plugin) {
    scene.addComponent(std::make_shared<pluginGodKiller>(delegate));
    plugin = scene.component<pluginGodKiller>();
  }
  return plugin ? plugin->createGodKillerBtn() : nullptr;
}

}  // namespace

namespace levelMenuLinks {

void install() {
  GameSceneLinks::setLevelMenu(openMenu);
  GameSceneLinks::setRestartConfirm(openConfirm);
  GameSceneLinks::setReplayLottery([](GameBaseScene& scene) -> std::shared_ptr<GameSceneLinks::ReplayLottery> {
    return std::make_shared<LotteryLink>(scene.gamemode());
  });
  GameSceneLinks::setGodKiller(godKillerButton);
}

}  // namespace levelMenuLinks
