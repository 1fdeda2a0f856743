#pragma once
// The collection button of one mode (layout lBtnIllustration, 143 x 62, the
// caption "图鉴"): carries the notice mark (tag 16385) while a card of the
// mode waits for its reward to be claimed, and hands its tap to the screen
// that placed it (setCallback; no callback, no action). The mark is checked
// when the button is made, and while it is on screen after a mode's
// collection closes and after a cloud merge; EVT_NEW_UNLOCKED_CHAR_ILLUSTRATED
// shows it without a check.

#include <functional>
#include <memory>
#include <vector>

#include "app/QVView.h"

class uiBtnIllustratedInScene : public QVView {
 public:
  static constexpr int kMarkTag = 16385;

  static std::shared_ptr<uiBtnIllustratedInScene> create(int gamemode);

  void setCallback(std::function<void()> cb) { cb_ = std::move(cb); }
  void _onEnterIllustrated();
  void _checkIfAnyUnclaimedRewards();
  void _onNewCharUnlocked();
  void _allRewardsClaimed();

  int gamemode() const { return gamemode_; }
  const std::vector<long long>& itemids() const { return itemids_; }
  engine::Node* mark() const;
  engine::Node* button() const { return button_; }

 protected:
  void afterCreate() override;
  void onEnterTransitionDidFinish() override;

 private:
  int gamemode_ = 0;
  std::vector<long long> itemids_;
  std::function<void()> cb_;
  engine::Node* button_ = nullptr;
};
