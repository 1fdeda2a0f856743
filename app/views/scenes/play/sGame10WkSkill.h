#pragma once
// The sGameWkSkill scene of mode 10, on the counted-tile model mGame10 and its
// animator uiGame10.

#include "app/views/scenes/play/sGameWkSkill.h"

class sGame10WkSkill : public sGameWkSkill {
 public:
  void createMGame() override;
  // The counted tiles' labels and gold (uiGame10).
  void createUiGame() override;
};
