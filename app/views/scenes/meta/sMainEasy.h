#pragma once
// The rich-colour main screen: the dark gold-fleck ground and the palace map
// "lShouyeEasy".

#include "app/views/scenes/meta/sMainBase.h"

class sMainEasy : public sMainBase {
 public:
  sMainEasy();
  float _getTopAreaHeight() override { return 350; }
  void _setupBackground() override;
  void _setupMainUi() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
};
