#pragma once
// The weekly contest's chooser "周赛" (see uiSelectWk).

#include <memory>

#include "app/views/layers/uiSelectWk.h"

class uiSelectWkNormal : public uiSelectWk {
 public:
  uiSelectWkNormal() : uiSelectWk(mContest::Kind::WkNormal) {}
  static std::shared_ptr<uiSelectWkNormal> create();
};
