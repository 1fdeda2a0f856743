#pragma once
// The sGame scene of mode 10, on the counted-tile model mGame10 and its
// animator uiGame10.

#include "app/views/scenes/play/sGame.h"

class sGame10 : public sGame {
 public:
  void createMGame() override;
  // The counted tiles' labels and gold (uiGame10).
  void createUiGame() override;
};
