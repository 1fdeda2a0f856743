#include "app/views/scenes/play/GameSceneLinks.h"

#include <utility>

#include "app/QVView.h"
#include "app/views/layers/uiDialogConfirm.h"
#include "engine/Actions.h"
#include "engine/Node.h"

namespace GameSceneLinks {

namespace {

// The stand-in celebration: nothing to see, gone on the next frame.
class NoCelebration : public UnlockCelebration {
 public:
  // The node is made once here, so node() gives the same one at every call, and the one show()
  // removes is the one the caller added.
  NoCelebration() : node_(engine::Node::create()) {}
  std::shared_ptr<engine::Node> node() override { return node_; }
  void show() override {
    // Removal goes through an action instead of happening inside show(), so the node is still in
    // place when show() returns.
    node_->runAction(engine::Sequence::create({engine::DelayTime::create(0.f), engine::RemoveSelf::create()}));
  }

 private:
  // Shared ownership keeps the node alive here after RemoveSelf has taken it off its parent.
  std::shared_ptr<engine::Node> node_;
};

// Common fallback of the two openers below. It takes no scene, and the callback is handed over to
// the dialog's confirm button.
void confirm(const std::string& text, std::function<void()> onConfirm) {
  auto dialog = QVView::make<uiDialogConfirm>();
  dialog->setText(text);
  dialog->setOnConfirm(std::move(onConfirm));
  dialog->show();
}

struct Makers {
  RankTipMaker rankTip;
  UnlockGuankaTipMaker unlockGuankaTip;
  CharIllustratedMaker charIllustrated;
  UnlockCelebrationMaker unlockCelebration;
  GameOverGuideMaker gameOverGuide;
  LevelMenuOpener levelMenu;
  RestartConfirmOpener restartConfirm;
  LeaderboardOpener leaderboard;
  GodKillerMaker godKiller;
  ReplayLotteryMaker replayLottery;
};

// A function-local static is built on first use, so a setter works even when called during another
// file's static initialisation.
Makers& makers() {
  static Makers m;
  return m;
}

}  // namespace

bool setRankTip(RankTipMaker maker) {
  makers().rankTip = std::move(maker);
  return true;
}
bool setUnlockGuankaTip(UnlockGuankaTipMaker maker) {
  makers().unlockGuankaTip = std::move(maker);
  return true;
}
bool setCharIllustrated(CharIllustratedMaker maker) {
  makers().charIllustrated = std::move(maker);
  return true;
}
bool setUnlockCelebration(UnlockCelebrationMaker maker) {
  makers().unlockCelebration = std::move(maker);
  return true;
}
bool setGameOverGuide(GameOverGuideMaker maker) {
  makers().gameOverGuide = std::move(maker);
  return true;
}
bool setLevelMenu(LevelMenuOpener opener) {
  makers().levelMenu = std::move(opener);
  return true;
}
bool setRestartConfirm(RestartConfirmOpener opener) {
  makers().restartConfirm = std::move(opener);
  return true;
}
bool setLeaderboard(LeaderboardOpener opener) {
  makers().leaderboard = std::move(opener);
  return true;
}
bool setGodKiller(GodKillerMaker maker) {
  makers().godKiller = std::move(maker);
  return true;
}
bool setReplayLottery(ReplayLotteryMaker maker) {
  makers().replayLottery = std::move(maker);
  return true;
}
// Assigning a fresh struct empties every field together, including any added to Makers later.
void resetAll() { makers() = Makers{}; }

bool isLinked(Link link) {
  const Makers& m = makers();
  switch (link) {
    case Link::RankTip: return static_cast<bool>(m.rankTip);
    case Link::UnlockGuankaTip: return static_cast<bool>(m.unlockGuankaTip);
    case Link::CharIllustrated: return static_cast<bool>(m.charIllustrated);
    case Link::UnlockCelebration: return static_cast<bool>(m.unlockCelebration);
    case Link::GameOverGuide: return static_cast<bool>(m.gameOverGuide);
    case Link::LevelMenu: return static_cast<bool>(m.levelMenu);
    case Link::RestartConfirm: return static_cast<bool>(m.restartConfirm);
    case Link::Leaderboard: return static_cast<bool>(m.leaderboard);
    case Link::GodKiller: return static_cast<bool>(m.godKiller);
    case Link::ReplayLottery: return static_cast<bool>(m.replayLottery);
  }
  // Reached only for a value outside the enumerators.
  return false;
}

std::shared_ptr<RankTip> rankTip(GameBaseScene& scene) {
  if (makers().rankTip)
    if (auto made = makers().rankTip(scene)) return made;
  return std::make_shared<RankTip>();
}

std::shared_ptr<UnlockGuankaTip> unlockGuankaTip(GameBaseScene& scene) {
  if (makers().unlockGuankaTip)
    if (auto made = makers().unlockGuankaTip(scene)) return made;
  return std::make_shared<UnlockGuankaTip>();
}

std::shared_ptr<CharIllustrated> charIllustrated(GameBaseScene& scene) {
  if (makers().charIllustrated)
    if (auto made = makers().charIllustrated(scene)) return made;
  return std::make_shared<CharIllustrated>();
}

std::shared_ptr<UnlockCelebration> unlockCelebration(GameBaseScene& scene, int mode) {
  if (makers().unlockCelebration)
    if (auto made = makers().unlockCelebration(scene, mode)) return made;
  return std::make_shared<NoCelebration>();
}

std::shared_ptr<GameOverGuide> gameOverGuide(GameBaseScene& scene) {
  if (makers().gameOverGuide)
    if (auto made = makers().gameOverGuide(scene)) return made;
  return std::make_shared<GameOverGuide>();
}

void openLevelMenu(GameBaseScene& scene, LevelMenuActions actions) {
  // The opener returns nothing, so once it is installed it has full charge of the menu and the
  // dialog below is not tried.
  if (makers().levelMenu) {
    makers().levelMenu(scene, std::move(actions));
    return;
  }
  // Only the back action is used here; replay and rank are dropped with the rest of the struct.
  confirm("保存并回宫？", std::move(actions.back));
}

void openRestartConfirm(GameBaseScene& scene, std::function<void()> onConfirm) {
  if (makers().restartConfirm) {
    makers().restartConfirm(scene, std::move(onConfirm));
    return;
  }
  confirm("重新开始？", std::move(onConfirm));
}

bool openLeaderboard(GameBaseScene& scene, const std::string& gameType, int mode, std::function<void()> report,
                     std::function<void()> onQuit) {
  // On this path neither report nor onQuit runs, so the caller must carry on by itself when it
  // gets false.
  if (!makers().leaderboard) return false;
  return makers().leaderboard(scene, gameType, mode, std::move(report), std::move(onQuit));
}

std::shared_ptr<engine::Node> godKillerButton(GameBaseScene& scene) {
  // Null can come from a missing maker or from the maker itself; the caller handles both alike.
  return makers().godKiller ? makers().godKiller(scene) : nullptr;
}

std::shared_ptr<ReplayLottery> replayLottery(GameBaseScene& scene) {
  return makers().replayLottery ? makers().replayLottery(scene) : nullptr;
}

}  // namespace GameSceneLinks
