#pragma once
// The light-colour main screen: the light gold-fleck ground with the edge
// images "tou" (top) and "wei" (bottom), and the palace map "lShouyeEasy2".

#include "app/views/scenes/meta/sMainBase.h"

class sMainEasy2 : public sMainBase {
 public:
  sMainEasy2();
  void _setupBackground() override;
  void _setupBaseUi(engine::Node* background);
  void _setupMainUi() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
};
