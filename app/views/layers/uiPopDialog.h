#pragma once
// The way the small in-level dialogs (the level menu, the restart
// confirmation, the replay lottery's box) appear and leave.
//
// The dialog is the size of the screen and holds, bottom to top: the dimmer
// (a black colour layer, transparent at first), the outside catcher (an
// invisible full-screen button that swallows every tap outside the content)
// and the content layer of the dialog's own size, centred.
//
// popIn(): the content grows from 0 to 1.1 in 0.2 s while the dimmer fades
// to alpha 102, then settles to 1 in 0.1 s; only then is the catcher bound
// (when the dialog closes on outside taps), so taps outside during the first
// 0.3 s do nothing. A tap outside afterwards runs the dismissal action when
// one is set, else dismiss().
// dismiss(): the content shrinks to 0 in 0.2 s while the dimmer fades out
// in 0.2 s; then the dialog removes itself. A second dismiss does nothing.

#include <functional>
#include <memory>

#include "app/QVView.h"

namespace engine {
class LayerColor;
}
class QVButton;

class uiPopDialog : public QVView {
 public:
  static constexpr float kGrow = 0.2f, kSettle = 0.1f, kShrink = 0.2f;
  static constexpr std::uint8_t kDimAlpha = 102;

  void setCbOnDismiss(std::function<void()> action) { cbOnDismiss_ = std::move(action); }
  // The outside catcher's action: the dismissal action, else dismiss().
  void onDismiss();
  void dismiss();

  bool isPoppedIn() const { return poppedIn_; }
  bool isDismissing() const { return dismissing_; }
  engine::Node* content() const { return content_; }
  engine::LayerColor* dimmer() const { return dimmer_; }
  QVButton* catcher() const { return catcher_; }

 protected:
  // Makes the dimmer, the catcher and a content layer of contentSize.
  void buildFrame(engine::Size contentSize);
  // The pop-in; onDone runs when it has ended. With closeOnOutsideTap the
  // catcher is bound to onDismiss() then.
  void popIn(bool closeOnOutsideTap, std::function<void()> onDone = nullptr);

  std::function<void()> cbOnDismiss_;

 private:
  engine::LayerColor* dimmer_ = nullptr;
  QVButton* catcher_ = nullptr;
  engine::Node* content_ = nullptr;
  bool poppedIn_ = false;
  bool dismissing_ = false;
};
