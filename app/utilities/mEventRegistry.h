#pragma once
// One global-bus listener kept per event name, so it can be removed by name.
// Registering a name again keeps the new handle while the earlier listener
// stays on the bus: remove a name before registering it again.

#include <map>
#include <string>

#include "app/utilities/GlobalEventBus.h"

class mEventRegistry {
 public:
  static void init();
  static void registerGlobal(const std::string& name, qv::QvListener listener);
  // Removes the kept listener from the bus; the name's entry stays.
  static void removeGlobal(const std::string& name);
  // The handle kept for the name, 0 when none.
  static uifunc::ListenerHandle handleOf(const std::string& name);
};
