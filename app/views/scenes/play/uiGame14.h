#pragma once
// The tutorial's board animator: the swipe animator without score floaters,
// the max-tile marker, the lottery tile or the quick reset. It follows 20 of
// the 24 model events: all but "deltascore", "lotteryOnReplay", "maxcat" and
// "quickreset".

#include <memory>
#include <string>

#include "app/views/scenes/play/uiGame.h"

class uiGame14 : public uiGame {
 public:
  static std::shared_ptr<uiGame14> create() { return std::shared_ptr<uiGame14>(new uiGame14()); }

 protected:
  uiGame14() = default;
  bool follows(const std::string& event) const override;
};
