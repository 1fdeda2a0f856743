#pragma once
// The count strategy of weekly-skill games: a count fixed when the button is
// made (1 for the item carried into the game, else 0). A use takes one copy
// out of the player's inventory as well (the carried item was chosen from it
// and is paid for when used) and lowers the fixed count. The global event
// "setDaojuNum" {num, itemid} for the button's item sets the count anew.
// With no copy left a tap does nothing at all.

#include "app/views/plugins/DaojuCountStrategy.h"

class pluginDaojuFixedNum : public DaojuCountStrategy {
 public:
  static constexpr const char* kName = "pluginDaojuFixedNum";
  pluginDaojuFixedNum();

  long long getNum() const override { return num_; }
  void onDaojuReallyUsed() override;
  // Sets the count without a rebuild (before the button is built).
  void _init(long long n) { num_ = n; }
  // Sets the count and rebuilds the button.
  void setNum(long long n);

 protected:
  void onBind_() override;

 private:
  long long num_ = 0;
};
