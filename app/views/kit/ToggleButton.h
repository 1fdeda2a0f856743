#pragma once
// Buttons that take turns: only the current one shows and takes touches; a
// touch that ends on it calls the button's own listener and moves the toggle
// to the next button (the last wraps to the first), while toggling is on.

#include <memory>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Button.h"

class ToggleButton : public engine::Node {
 public:
  static std::shared_ptr<ToggleButton> createWithButtons(std::vector<std::shared_ptr<engine::ui::Button>> buttons);

  // The i-th button (from 0) enabled at full opacity, every other disabled
  // and fully transparent with its children.
  void switchToIdx(int i);
  int nextIdx() const;
  int idx() const { return idx_; }
  void setToggleEnabled(bool on) { toggleEnabled_ = on; }
  bool isToggleEnabled() const { return toggleEnabled_; }

 private:
  std::vector<std::shared_ptr<engine::ui::Button>> btns_;
  int idx_ = 0;
  bool toggleEnabled_ = true;
};
