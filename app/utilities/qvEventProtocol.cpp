/*
 * Keeps an ordered list of handle and listener pairs per upper-cased event name and calls them in
 * the order they were added. A dispatch runs over a copy of the list and takes out the listeners
 * that answered kRemove only after its loop has ended.
 */
#include "app/utilities/qvEventProtocol.h"

#include <algorithm>

#include "app/components/behavior/Event.h"

std::string qvEventProtocol::addEventListener(const std::string& name, Listener listener) {
  std::string handle = "HANDLE_" + std::to_string(++nextHandle_);
  listeners_[components::upperName(name)].emplace_back(handle, std::move(listener));
  return handle;
}

void qvEventProtocol::dispatchEventPayload(const std::string& name, std::any data) {
  const std::string upper = components::upperName(name);
  auto it = listeners_.find(upper);
  if (it == listeners_.end() || it->second.empty()) return;
  const qv::QvEvent event{upper, std::move(data)};
  // A copy: listeners may add or remove listeners while they run.
  const auto current = it->second;
  std::vector<std::string> removed;
  // A listener added during the dispatch is first called by a later one; one removed meanwhile by
  // another listener can still be called here. An empty listener counts as kContinue.
  for (const auto& [handle, listener] : current) {
    const Reply reply = listener ? listener(event) : kContinue;
    if (reply == kRemove) removed.push_back(handle);
    if (reply == kStop) break;
  }
  // Also runs after kStop, for listeners that answered kRemove before it; a handle already gone is
  // ignored.
  for (const auto& h : removed) removeEventListener(upper, h);
}

void qvEventProtocol::removeEventListener(const std::string& name, const std::string& handle) {
  auto it = listeners_.find(components::upperName(name));
  if (it == listeners_.end()) return;
  auto& list = it->second;
  auto found = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == handle; });
  if (found != list.end()) list.erase(found);
}

void qvEventProtocol::removeAllEventListenersForEvent(const std::string& name) {
  listeners_.erase(components::upperName(name));
}

int qvEventProtocol::listenerCount(const std::string& name) const {
  auto it = listeners_.find(components::upperName(name));
  return it == listeners_.end() ? 0 : static_cast<int>(it->second.size());
}
