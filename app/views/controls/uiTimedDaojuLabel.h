#pragma once
// The flip card under an item button that holds time-limited copies: one
// face shows the badge "xianshi/xianshi_daoju", the other the time left until
// the earliest copy expires. While on a scene it flips every 3 s; each flip
// that brings the time face up reads the time anew. A copy found expired
// is dropped at once (the manager force-validates, so every item button
// rebuilds) and the face reads "已失效".

#include <string>

#include "app/QVView.h"
#include "app/utilities/scheduler.h"

class uiCard;
namespace engine {
class Label;
}

class uiTimedDaojuLabel : public QVView {
 public:
  explicit uiTimedDaojuLabel(int itemid) : itemid_(itemid) {}
  ~uiTimedDaojuLabel() override;

  static constexpr float kFlipInterval = 3.f;

  // The time-left text now (empty when the item has no timed copy).
  std::string _timeLeft();

  uiCard* card() const { return card_; }
  engine::Label* label() const { return label_; }

 protected:
  void afterCreate() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;

 private:
  void stopTimer();
  int itemid_;
  uiCard* card_ = nullptr;
  engine::Label* label_ = nullptr;
  scheduler::Handle timer_ = 0;
};
