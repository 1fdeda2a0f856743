#pragma once
// A shared event entry: once init has attached the stock event component,
// anyone can listen and dispatch through it.

#include <string>

#include "app/components/GameObject.h"
#include "app/utilities/QvEvent.h"

class UIMethodEntry : public GameObject {
 public:
  static UIMethodEntry& getInstance();
  void init();
  // Before init these log an error and do nothing.
  std::string addEventListener(const std::string& name, qv::QvListener listener);
  void removeEventListener(const std::string& name, const std::string& handle);
  void dispatchEvent(const std::string& name, std::any data = {});
};
