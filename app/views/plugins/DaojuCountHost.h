#pragma once
// What a count strategy (pluginDaojuFixedNum, pluginDaojuUserBound) needs of
// the item button it is bound to. uiDaoju and its look-alike uiDaojuFake
// implement it.

#include "engine/Node.h"

class DaojuDelegate;
class QVView;

class DaojuCountHost {
 public:
  virtual ~DaojuCountHost() = default;
  virtual int getItemId() const = 0;
  // Rebuilds the button (the count changed).
  virtual void setupUi() = 0;
  // The game scene the button works on, or null.
  virtual DaojuDelegate* getDelegate() const = 0;
  // The button as a view (its node, and the bus listeners that end when it
  // leaves the scene).
  virtual QVView& view() = 0;
};
