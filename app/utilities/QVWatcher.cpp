/*
 * Looks up a method by name in one shared map and runs it with the caller's arguments.
 */
#include "app/utilities/QVWatcher.h"

#include "app/utilities/qvLog.h"

QVWatcher* QVWatcher::getInstance() {
  static QVWatcher* watcher = new QVWatcher();  // lives for the process
  return watcher;
}

// Binding a name again replaces its earlier method.
void QVWatcher::bindFunction(qv::Method fn, const std::string& name) { methods_[name] = std::move(fn); }

void QVWatcher::unbindFunction(const std::string& name) { methods_.erase(name); }

std::any QVWatcher::call(const std::string& name, qv::MethodArgs args) {
  auto it = methods_.find(name);
  // A name bound to an empty method counts as unbound here, although has() reports it.
  if (it == methods_.end() || !it->second) {
    qv::log::error("QVWatcher - no function bound as", name);
    return {};
  }
  return it->second(args);
}
