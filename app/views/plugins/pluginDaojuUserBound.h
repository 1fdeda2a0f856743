#pragma once
// The count strategy of every game but the weekly-skill ones: the player's
// own copies. The count is the number of time-limited copies while any is
// left, else the inventory count (the two are never added). A use takes a
// time-limited copy first (the earliest expiry), else one from the inventory.
// With no copy left a tap opens the scene's in-level purchase, or toasts the
// run-out text when the scene has none. The button rebuilds on
// EVT_TIMED_DAOJU_UPDATED and, from the end of its enter transition to its
// exit, on CurUser's EVT_ITEM_UPDATED for its item; each rebuild lays the
// flip card of time-limited copies (tag 513) under it.

#include <memory>
#include <string>

#include "app/views/plugins/DaojuCountStrategy.h"

class User;

class pluginDaojuUserBound : public DaojuCountStrategy {
 public:
  static constexpr const char* kName = "pluginDaojuUserBound";
  static constexpr int kTagCard = 513;

  long long getNum() const override;
  void onDaojuReallyUsed() override;
  void onDaojuRunout() override;
  void onDaojuEnterTransitionDidFinish() override;
  void onDaojuExit() override;
  void onUiSetup() override;

  // The run-out toast of an item name.
  static std::string runOutTip(const std::string& name);

 protected:
  void onBind_() override;
  void onUnbind_() override { onDaojuExit(); }

 private:
  std::weak_ptr<User> user_;
  std::string handle_;
};
