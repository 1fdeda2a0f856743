#pragma once
// The mail lantern, second of the top bar: "btn_xinjian" on the lantern. It
// asks the publisher's SDK whether rewards wait, when it is made and after
// every login; the SDK's answers (EVT_CHECK_IF_ANY_REWARD, true or false)
// show or remove its marker, the latest answer winning. A tap removes the
// marker, tells the player the letters are on their way and asks the SDK to
// deliver them (only while logged in), which grants them.

#include "app/utilities/QvEvent.h"
#include <memory>

#include "app/views/controls/uiLantern.h"

class uiBtnMail : public uiLantern {
 public:
  static constexpr const char* kOnTheWay = "书信正在路上，小主请宽心静候";

  static std::shared_ptr<uiBtnMail> create() { return QVView::make<uiBtnMail>(); }

  uiBtnMail() : uiLantern("btn_xinjian") {}

  void _checkIfAnyMail();
  // An answer that is not true or false counts as false (logged).
  void _onRewardChecked(const qv::QvEvent& event);
  void enableTip(bool on);
  void onDisplayMail();

 protected:
  void afterCreate() override;
  void onTap() override { onDisplayMail(); }
  engine::FiniteTimeActionPtr markerBeat() const override;
};
