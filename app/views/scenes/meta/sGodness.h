#pragma once
// The gods' platform: the god of every mode whose god the player unlocked
// floats on its lotus and speaks when tapped; worship pays for each.

#include "app/views/scenes/meta/sWorshipHall.h"

class sGodness : public sWorshipHall {
 public:
  sGodness() : sWorshipHall(mWorship::godness()) {}

 protected:
  std::vector<Figure> figures() const override;
  bool isGodsPlatform() const override { return true; }
};
