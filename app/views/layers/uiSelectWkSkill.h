#pragma once
// The skill contest's chooser "技巧赛" (see uiSelectWk): the night sky over
// the backdrop and a halo, fireflies and two candles on every open card.

#include <memory>

#include "app/views/layers/uiSelectWk.h"

class uiSelectWkSkill : public uiSelectWk {
 public:
  uiSelectWkSkill() : uiSelectWk(mContest::Kind::WkSkill) {}
  static std::shared_ptr<uiSelectWkSkill> create();
};
