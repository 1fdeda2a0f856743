#pragma once
// The restart confirmation "小主真的要重新开局吗？": a 390 x 500 framed panel
// ("levelui/tankuang" over the light paper pattern) with the keep-playing
// button (left) and the restart button (right), 40 apart at 40 % of the
// height. It pops in when created (uiPopDialog).
//
// Keep playing and a tap outside (after the pop-in) run the dismissal action
// when one is set, else dismiss(). Restart runs the restart action only; the
// host dismisses the dialog.

#include <functional>

#include "app/views/layers/uiPopDialog.h"

namespace engine::ui {
class Button;
}

class uiReplayConfirm : public uiPopDialog {
 public:
  static constexpr const char* kTitle = "小主真的要重新开局吗？";
  static constexpr float kWidth = 390, kHeight = 500;

  void setCbOnReplay(std::function<void()> action) { cbOnReplay_ = std::move(action); }
  void onReplay();

  engine::ui::Button* btnHoldon() const { return btnHoldon_; }
  engine::ui::Button* btnReplay() const { return btnReplay_; }

 protected:
  void afterCreate() override;

 private:
  std::function<void()> cbOnReplay_;
  engine::ui::Button* btnHoldon_ = nullptr;
  engine::ui::Button* btnReplay_ = nullptr;
};
