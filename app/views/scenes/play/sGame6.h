#pragma once
// The swipe scene of mode 6, on its own model mGame6; nothing else changes.

#include "app/views/scenes/play/sGame.h"

class sGame6 : public sGame {
 public:
  void createMGame() override;
};
