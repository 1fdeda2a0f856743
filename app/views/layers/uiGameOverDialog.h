#pragma once
// What the two item-carrying game-over dialogs (uiGameOverNm, uiGameOverNormal)
// share: the replay and use-item callbacks, the screen-size view with its
// touch-swallowing dimmed backdrop, the panel, and the closing flag that stops
// every tap once the dialog is on its way out (leaving the scene sets it too).

#include <functional>

#include "app/QVView.h"

class DaojuiosConf;

class uiGameOverDialog : public QVView {
 public:
  void setOnReplayCallback(std::function<void()> fn) { onReplay_ = std::move(fn); }
  void setOnUseDaojuCallback(std::function<void(const DaojuiosConf&)> fn) { onUse_ = std::move(fn); }
  // Does nothing: the dialog shows itself when it enters the scene.
  void show() {}
  // "重玩" / "重新开始": counts the tap and calls the replay callback.
  void onReplayTapped();

  engine::Node* panel() const { return panel_; }
  bool isClosing() const { return closing_; }

 protected:
  // Sizes the view to the window.
  void afterCreate() override;
  void onExit() override;
  // A button over the whole view that swallows every touch, under a dimmed
  // layer of the visible size.
  void addBackdrop();

  std::function<void()> onReplay_;
  std::function<void(const DaojuiosConf&)> onUse_;
  engine::Node* panel_ = nullptr;
  bool closing_ = false;
};
