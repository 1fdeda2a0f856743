#pragma once
// Methods bound by name at run time and shared by every caller: bindFunction
// installs one, call runs it with the caller's arguments, unbindFunction
// removes it.

#include <any>
#include <map>
#include <string>

#include "app/components/Method.h"

class QVWatcher {
 public:
  static QVWatcher* getInstance();
  void bindFunction(qv::Method fn, const std::string& name);
  void unbindFunction(const std::string& name);
  bool has(const std::string& name) const { return methods_.count(name) > 0; }
  // An unbound name is logged and gives an empty result.
  std::any call(const std::string& name, qv::MethodArgs args = {});

 private:
  std::map<std::string, qv::Method> methods_;
};
