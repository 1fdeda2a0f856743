#pragma once
// The base of the two count strategies of an item button: a count fixed at
// creation (pluginDaojuFixedNum, weekly-skill games) or the player's own
// copies (pluginDaojuUserBound, everywhere else). A button binds exactly one
// and calls it through this class; the strategy's operations are also put
// onto the button's table of members under their own names.

#include <string>
#include <vector>

#include "app/components/Component.h"

class DaojuCountHost;

class DaojuCountStrategy : public Component {
 public:
  DaojuCountStrategy();

  // The count the button shows and tests.
  virtual long long getNum() const = 0;
  // One copy is consumed (the item took effect).
  virtual void onDaojuReallyUsed() = 0;
  // A tap with no copy left.
  virtual void onDaojuRunout() {}
  // The button's enter transition ended / it left the scene.
  virtual void onDaojuEnterTransitionDidFinish() {}
  virtual void onDaojuExit() {}
  // The button was rebuilt.
  virtual void onUiSetup() {}

 protected:
  std::vector<std::string> _exportedMethods() override {
    return {"getNum", "onDaojuReallyUsed", "onDaojuRunout", "onDaojuEnterTransitionDidFinish", "onDaojuExit"};
  }
  // The button, while bound (a host that is no item button gives null).
  DaojuCountHost* button() const;
};
