#pragma once
// The first game-over guide of the swipe scenes: when a mode-0 game ends
// while mode 2's level is locked and the player holds no tile-delete item
// (mGameOverGuide::timeToGiveUserHDH), the scene runs this guide in place of
// the game-over dialog. A mask over the game, a panel with the heroine's
// four story lines revealed one by one and a gift box, then the gift flies
// to a look-alike of the delete button, three items are given one every
// 0.3 s, and a hand makes the player tap it: that tap removes the mask and
// triggers the real delete button (EVT_TRIGGER_DAOJU_OUTSIDE {id}).
//
// Bound onto the scene by its link (guideSceneLinks); the scene is its host.

#include <memory>
#include <string>
#include <vector>

#include "app/components/Component.h"
#include "app/model/screens/mGameOverGuide.h"
#include "app/utilities/scheduler.h"

namespace engine {
class Node;
namespace ui {
class RichText;
}
}  // namespace engine
class GameBaseScene;
class uiDaojuFake;

class pluginGuideOnGameOver0 : public Component {
 public:
  static constexpr const char* kName = "pluginGuideOnGameOver0";
  static constexpr const char* kMaskName = "guideMask";
  static constexpr int kRevealActionTag = 0x4730;

  explicit pluginGuideOnGameOver0(GameBaseScene* scene = nullptr);
  ~pluginGuideOnGameOver0() override;

  bool timeToGiveUserHDH();
  void beginGameOverGuide();

  mGameOverGuide::Phase phase() const { return phase_; }
  engine::Node* mask() const;
  uiDaojuFake* fakeButton() const;
  void onMaskTap();

 protected:
  std::vector<std::string> _exportedMethods() override { return {"beginGameOverGuide", "timeToGiveUserHDH"}; }
  void onBind_() override;
  void onUnbind_() override;

 private:
  void openPanel();
  // On the panel: the story's lines, hidden until revealed; the box of the gift.
  void addStoryLines(engine::Node* p);
  void addGiftBox(engine::Node* p);
  // The lines one after another, then the box, then the hint.
  void runReveal();
  void endReveal();
  void showContinueHint();
  void handOver();
  void startGifting();
  void forcedUse();
  void onFakeTapped();
  void cancelTimer();

  GameBaseScene* scene_ = nullptr;
  int gamemode_ = -1;
  int count_ = 0;
  mGameOverGuide::Phase phase_ = mGameOverGuide::Phase::Done;
  std::weak_ptr<engine::Node> mask_;
  std::weak_ptr<engine::Node> panel_;
  std::weak_ptr<engine::Node> box_;
  std::weak_ptr<engine::Node> gift_;
  std::weak_ptr<uiDaojuFake> fake_;
  std::vector<std::weak_ptr<engine::ui::RichText>> lines_;
  scheduler::Handle timer_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
