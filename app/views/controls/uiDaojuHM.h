#pragma once
// The undo item: in use mode a tap catcher covers the screen with a cancel
// and a confirm button; a tap anywhere but on the cancel button confirms.
// A confirm takes no second tap, makes the item unusable, undoes the last
// step on the scene, raises EVT_USE_HM, consumes the copy and ends use mode.
// Unusable at the start of a game and after each undo; the scene makes it
// usable after a valid step ("MakeDaojuUsable"), and so does a use of the
// delete or swap item (EVT_ON_DAOJU_USED).

#include <optional>

#include "app/views/controls/uiDaoju.h"

class uiDaojuHM : public uiDaoju {
 public:
  explicit uiDaojuHM(DaojuDelegate* scene, std::optional<long long> fixedNum = std::nullopt);

  void onCancel() override;
  void _onConfirmToUse();

 protected:
  void afterCreate() override;
  void _onUse() override;

 private:
  bool waiting_ = false;  // use mode, before a confirm
};
