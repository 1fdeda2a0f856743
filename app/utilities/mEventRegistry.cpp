/*
 * Maps each event name to its latest bus handle, so callers can remove a listener without storing
 * the handle.
 */
#include "app/utilities/mEventRegistry.h"

#include "app/utilities/qvLog.h"

namespace {
std::map<std::string, uifunc::ListenerHandle>& globals() {
  static std::map<std::string, uifunc::ListenerHandle> g;
  return g;
}
}  // namespace

// Forgets the handles only; the listeners stay on the bus.
void mEventRegistry::init() { globals().clear(); }

void mEventRegistry::registerGlobal(const std::string& name, qv::QvListener listener) {
  globals()[name] = uifunc::addListener(name, std::move(listener));
  qv::log::debug("mEventRegistry::registerGlobal", name);
}

void mEventRegistry::removeGlobal(const std::string& name) {
  auto it = globals().find(name);
  // A repeated removal passes the same handle again, which the bus ignores.
  if (it != globals().end() && it->second) uifunc::removeListener(it->second);
}

uifunc::ListenerHandle mEventRegistry::handleOf(const std::string& name) {
  auto it = globals().find(name);
  return it == globals().end() ? 0 : it->second;
}
