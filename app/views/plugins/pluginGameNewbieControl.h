#pragma once
// The tutorial lesson on the tutorial scene. Bound after the scene has made
// its model and before the game begins, it drops the saved tutorial game and
// plays the four steps of newbieLesson: the scripted opening board, two right
// swipes only (its own detector and a touch blocker over the board), then a
// first free touch, then the cycling tips at the bottom of the screen.
//
// While the lesson runs it exports "onReplay" over the host's own (forced):
// a restart begins the lesson again and then runs the host's own restart.
//
// The rule table's functions it replaces are put back when their step ends,
// when the lesson restarts, and when the plug-in is unbound (the scene
// leaves), so a later game of the mode deals by the table's own rules.
//
// The host is a NewbieHost handed over at construction:
//   scene.addComponent(std::make_shared<pluginGameNewbieControl>(this));

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/components/Component.h"
#include "app/components/QvStateMachine.h"
#include "app/model/boards/RuleTableSwap.h"
#include "app/model/screens/newbieLesson.h"
#include "app/views/plugins/NewbieHost.h"

namespace engine {
class Node;
class Label;
}  // namespace engine
class qvGestures;

class pluginGameNewbieControl : public Component {
 public:
  static constexpr const char* kName = "pluginGameNewbieControl";
  static constexpr const char* kTouchLayerName = "newbieTouchLayer";
  static constexpr const char* kDetectorName = "newbieGes";
  static constexpr const char* kHandName = "newbieHand";
  static constexpr const char* kTipName = "newbieTip";
  static constexpr int kCycleActionTag = 0x4e42;

  explicit pluginGameNewbieControl(NewbieHost* host = nullptr);
  ~pluginGameNewbieControl() override;

  // Restarts the lesson, then the host's own restart.
  void onReplay();
  bool forceReplaceMethod() override { return true; }

  // --- what the steps use -----------------------------------------------------
  void enableTouchEvents(bool on, std::function<void()> action = nullptr);
  void removeTouchBlocker();
  void enableSwipe(bool on, std::function<void(const std::string&, std::optional<double>)> handler = nullptr);
  void showHand(const std::string& direction);
  void hideHand();
  void showTip(const std::string& text, bool animated, float seconds = 1.f);
  void hideTip(bool animated, float seconds = 1.f, std::function<void()> then = nullptr);
  void onSwipe(const std::string& direction, std::optional<double> speed);
  void playVoice(const char* voice);
  void finishLesson();

  // --- reading ------------------------------------------------------------------
  bool running() const { return running_; }
  std::optional<newbieLesson::Step> step() const { return step_; }
  NewbieHost* host() const { return host_; }
  RuleTableSwap& swap() { return *swap_; }
  QvStateMachine& machine() { return machine_; }
  void setStep(newbieLesson::Step s) { step_ = s; }

 protected:
  std::vector<std::string> _exportedMethods() override;
  void onBind_() override;
  void onUnbind_() override;

 private:
  void startLesson();
  void removeNodes();

  NewbieHost* host_ = nullptr;
  QvStateMachine machine_;
  std::unique_ptr<RuleTableSwap> swap_;
  std::optional<newbieLesson::Step> step_;
  bool running_ = false;
  std::weak_ptr<engine::Node> touchLayer_;
  std::weak_ptr<qvGestures> detector_;
  // Detectors taken off the scene during their own touch: kept alive until
  // the next change, so the touch that removed them ends on a live object.
  std::vector<std::shared_ptr<qvGestures>> retired_;
  std::weak_ptr<engine::Node> hand_;
  std::weak_ptr<engine::Label> tip_;
  // Callbacks that may outlive the plug-in hold this weakly.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
