#pragma once
// The sGame scene of mode 10, on the counted-tile model mGame10.

#include "app/views/scenes/sGame.h"

class sGame10 : public sGame {
 public:
  void createMGame() override;
};
