#pragma once
// The princess hall: the little princess of each demon-tower floor whose
// princess level's god is unlocked hops on her lotus; worship pays for each.

#include "app/views/scenes/meta/sWorshipHall.h"

class sGongzhudian : public sWorshipHall {
 public:
  sGongzhudian() : sWorshipHall(mWorship::princess()) {}

 protected:
  std::vector<Figure> figures() const override;
  bool isGodsPlatform() const override { return false; }
};
