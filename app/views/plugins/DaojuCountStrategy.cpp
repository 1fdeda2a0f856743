/*
 * Publishes five of the strategy's operations by name; onUiSetup is not among them and is reached
 * only through the class.
 */
#include "app/views/plugins/DaojuCountStrategy.h"

#include "app/components/GameObject.h"
#include "app/views/plugins/DaojuCountHost.h"

DaojuCountStrategy::DaojuCountStrategy() {
  defineMethod("getNum", this, &DaojuCountStrategy::getNum);
  defineMethod("onDaojuReallyUsed", this, &DaojuCountStrategy::onDaojuReallyUsed);
  defineMethod("onDaojuRunout", this, &DaojuCountStrategy::onDaojuRunout);
  defineMethod("onDaojuEnterTransitionDidFinish", this, &DaojuCountStrategy::onDaojuEnterTransitionDidFinish);
  defineMethod("onDaojuExit", this, &DaojuCountStrategy::onDaojuExit);
}

// The cast also gives null when target is null, so callers must test the result.
DaojuCountHost* DaojuCountStrategy::button() const { return dynamic_cast<DaojuCountHost*>(target); }
