/*
 * Gives game scenes their rank label and their leaderboard dialog by handing two factories to
 * GameSceneLinks. The rank label is a pluginRankTip on the scene; the link forwards label and
 * score to it and, as its host, answers its questions from the scene. The dialog is made by
 * openDetail on request.
 */
#include "app/views/plugins/rankSceneLinks.h"

#include <memory>
#include <string>

#include "app/components/behavior/Event.h"
#include "app/views/kit/qvui.h"
#include "app/views/layers/uiRankDetail.h"
#include "app/views/plugins/levelMenuLinks.h"
#include "app/views/plugins/pluginRankTip.h"
#include "app/views/scenes/play/GameBaseScene.h"

namespace {

// The scene's side of the rank label: binds the plug-in onto the scene and
// answers for the scene as its host.
class RankTipLink : public GameSceneLinks::RankTip, public RankTipHost {
 public:
  explicit RankTipLink(GameBaseScene& scene) : scene_(scene) {
    // A plug-in left from an earlier link is taken off first, so that lookups by name find the one
    // that has this link as host.
    if (scene_.checkComponent(pluginRankTip::kName)) scene_.removeComponent(pluginRankTip::kName);
    scene_.addComponent(std::make_shared<pluginRankTip>(this));
  }
  // The plug-in was given a plain pointer to this link, so it has to leave the scene before the
  // link dies.
  ~RankTipLink() override { unbind(); }

  void setRankTipLabel(engine::ui::RichText* label) override {
    if (auto* tip = plugin())
      tip->setRankTipLabel(label ? std::dynamic_pointer_cast<engine::ui::RichText>(label->getPtr()) : nullptr);
  }
  void refreshRankTipLabel(long long score) override {
    if (auto* tip = plugin()) tip->refreshRankTipLabel(score);
  }
  void unbind() override {
    // Makes a second call harmless, as when the destructor follows an explicit unbind.
    if (!bound_) return;
    bound_ = false;
    if (scene_.checkComponent(pluginRankTip::kName)) scene_.removeComponent(pluginRankTip::kName);
  }

  int rankTipGamemode() const override { return scene_.gamemode(); }
  std::shared_ptr<const GuankaiosConf> rankTipConf() const override { return scene_.conf(); }
  std::string getGameType() const override { return scene_.getGameType(); }
  void reportGameScore() override { scene_.reportScoreForRank(); }

 private:
  // Null after unbind, which turns the forwarding calls into no-ops.
  pluginRankTip* plugin() const { return bound_ ? scene_.component<pluginRankTip>() : nullptr; }

  GameBaseScene& scene_;
  bool bound_ = true;
};

bool openDetail(GameBaseScene& scene, const std::string& gameType, int mode, std::function<void()> report,
                std::function<void()> onQuit) {
  auto detail = uiRankDetail::create(gameType, mode, std::move(report));
  detail->setName("uiRankDetail");
  // The listener is registered for one "quit", so onQuit runs at most once per dialog; an empty
  // onQuit is allowed.
  if (auto* events = detail->component<components::Event>()) {
    events->addEventListenerOnce("quit", [onQuit = std::move(onQuit)](const qv::QvEvent&) {
      if (onQuit) onQuit();
    });
  }
  qv::ui::addToCenter(detail, &scene);
  // Above the level menu that opened it.
  detail->setLocalZOrder(levelMenuLinks::kDialogZOrder + 1);
  return true;
}

}  // namespace

namespace rankSceneLinks {

void install() {
  GameSceneLinks::setRankTip([](GameBaseScene& scene) -> std::shared_ptr<GameSceneLinks::RankTip> {
    return std::make_shared<RankTipLink>(scene);
  });
  GameSceneLinks::setLeaderboard(openDetail);
}

}  // namespace rankSceneLinks
