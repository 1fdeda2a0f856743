#pragma once
// The idle tip of the tap-group scenes: 5 s after the latest of the entry,
// the last accepted tap and the last merge step, the scene shows the next
// possible move (its host's showNextMoveTip). After a tip, taps only stop
// the timer; the next tip needs beginTipTimer (a merge step or a replay).
// The timer runs on the global scheduler and stops when the plug-in is
// unbound.

#include <string>
#include <vector>

#include "app/components/Component.h"
#include "app/utilities/scheduler.h"

// What the tip asks of its scene.
class Hedao10TipHost {
 public:
  virtual ~Hedao10TipHost() = default;
  virtual void showNextMoveTip() = 0;
};

class pluginHedao10Tip : public Component {
 public:
  static constexpr const char* kName = "pluginHedao10Tip";
  static constexpr float kDelay = 5.0f;

  pluginHedao10Tip();
  ~pluginHedao10Tip() override;

  // Clears the shown-tip mark and restarts the timer.
  void beginTipTimer();
  // Stops the timer and, unless a tip is on display, starts it again.
  void resetTipTimer();

  bool isTipOnDisplaying = false;
  bool timerRunning() const { return timer_ != 0; }

 protected:
  std::vector<std::string> _exportedMethods() override { return {"beginTipTimer", "resetTipTimer"}; }
  void onBind_() override;
  void onUnbind_() override;

 private:
  void stopTimer();
  void onTimer();
  Hedao10TipHost* host_ = nullptr;
  scheduler::Handle timer_ = 0;
};
