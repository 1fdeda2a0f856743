#pragma once
// The tile-delete item: in use mode every tile wobbles under a tap catcher;
// a tap on a tile the model may delete deletes it, and after the reset delay
// (0: the next frame; the tap-group scene sends 0.35 through
// "setResetTilesDelayTime") the copy is consumed and use mode ends. A tile
// the model may not delete only gets the toast "不可以删除这个哟~"; a tap on
// an empty cell is ignored. Usable from the start of a game.

#include <optional>

#include "app/views/controls/uiDaoju.h"

class uiDaojuHDH : public uiDaoju {
 public:
  explicit uiDaojuHDH(DaojuDelegate* scene, std::optional<long long> fixedNum = std::nullopt);

  void setResetTilesDelayTime(float seconds) { resetDelay_ = seconds; }
  float resetTilesDelayTime() const { return resetDelay_; }
  void onCancel() override;
  // A tap on the catcher at a world point.
  void _onConfirmToUse(engine::Vec2 point);

 protected:
  void afterCreate() override;
  void _onUse() override;

 private:
  float resetDelay_ = 0;
  bool picking_ = false;
};
