#pragma once
// The dimmed panel of the bottom menu: a tap anywhere outside its items
// closes it. Its place area (80 % x 80 % of the visible size, framed and
// divided into five columns) is where the caller puts the items.

#include <functional>
#include <memory>

#include "app/QVView.h"

class uiBottomMenu : public QVView {
 public:
  uiBottomMenu() = default;

  engine::Node* getPlaceArea() const { return btnHoldon_; }
  void setDismissCallback(std::function<void()> fn) { cbOnDismiss_ = std::move(fn); }
  // Calls the dismiss callback when set, then removes the panel.
  void onQuit();
  // The panel shows once it has been added.
  void show() {}
  // The vertical title "设置" at the area's right edge.
  void setupTitle();

  engine::Node* bg() const { return bg_; }

 protected:
  void afterCreate() override;

 private:
  engine::Node* bg_ = nullptr;
  engine::Node* btnHoldon_ = nullptr;
  std::function<void()> cbOnDismiss_;
};
