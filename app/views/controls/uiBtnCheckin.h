#pragma once
// The check-in lantern, first of the top bar: "btn_qiandao" on the lantern;
// its marker pulses while today's check-in is open, and is set again at each
// "onCheckinStateChanged" of the check-in record while the lantern is on
// screen. A tap opens the check-in dialog at the centre of the running scene.

#include <memory>

#include "app/views/controls/uiLantern.h"

class uiBtnCheckin : public uiLantern {
 public:
  static std::shared_ptr<uiBtnCheckin> create() { return QVView::make<uiBtnCheckin>(); }

  uiBtnCheckin() : uiLantern("btn_qiandao") {}

  void checkState();
  void _showCornerMark() { addMarker(); }
  void _checkIn();

 protected:
  void afterCreate() override;
  void onTap() override { _checkIn(); }
  engine::FiniteTimeActionPtr markerBeat() const override;
};
