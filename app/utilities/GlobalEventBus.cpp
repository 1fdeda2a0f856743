/*
 * Routes named events to listeners through two indexes over the same registrations. A per-name
 * list holds them in calling order for dispatch, and a handle table lets removal find the name.
 * The list owns the registration, while the handle table points to it weakly. Dispatch walks a
 * copy of the list, so removal must both erase the entry and flag it.
 */
#include "app/utilities/GlobalEventBus.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/utilities/qvLog.h"

namespace uifunc {
namespace {

struct Registration {
  ListenerHandle handle;
  int priority;
  std::shared_ptr<qv::QvListener> listener;  // shared so a dispatch can hold it while it runs
  // Set by removeListener, because a running dispatch still holds this registration in its own
  // copy and must skip it.
  bool removed = false;
};

struct Bus {
  ListenerHandle next = 1;
  // name -> registrations, kept sorted by priority, then by registration order.
  std::unordered_map<std::string, std::vector<std::shared_ptr<Registration>>> byName;
  std::unordered_map<ListenerHandle, std::pair<std::string, std::weak_ptr<Registration>>> byHandle;
};

Bus& bus() {
  static Bus b;
  return b;
}

}  // namespace

ListenerHandle addListener(const std::string& name, qv::QvListener listener, int priority) {
  qv::log::debug("uifunc::addListener", name);
  auto& b = bus();
  auto reg = std::make_shared<Registration>();
  reg->handle = b.next++;
  reg->priority = priority;
  reg->listener = std::make_shared<qv::QvListener>(std::move(listener));
  auto& list = b.byName[name];
  // upper_bound lands behind entries of equal priority, which keeps them in registration order.
  // With priorities 1, 1, 5 in the list, a new 1 goes in at index 2, before the 5.
  auto at = std::upper_bound(list.begin(), list.end(), priority,
                             [](int p, const std::shared_ptr<Registration>& r) { return p < r->priority; });
  list.insert(at, reg);
  b.byHandle.emplace(reg->handle, std::make_pair(name, std::weak_ptr<Registration>(reg)));
  return reg->handle;
}

void removeListener(ListenerHandle handle) {
  auto& b = bus();
  auto found = b.byHandle.find(handle);
  if (found == b.byHandle.end()) return;
  // Name and pointer are moved out first, since the erase below destroys the entry they stand in.
  auto [name, weak] = std::move(found->second);
  b.byHandle.erase(found);
  if (auto reg = weak.lock()) reg->removed = true;
  auto list = b.byName.find(name);
  if (list == b.byName.end()) return;
  std::erase_if(list->second, [handle](const std::shared_ptr<Registration>& r) { return r->handle == handle; });
  // Erasing the emptied list is possible even during a dispatch of this name, which iterates over
  // its own copy.
  if (list->second.empty()) b.byName.erase(list);
}

void dispatchEvent(const std::string& name) { dispatchEventPayload(name, std::any()); }

void dispatchEventPayload(const std::string& name, std::any payload) {
  if (qv::log::enabled(qv::log::kDebug)) qv::log::debug("uifunc::dispatchEvent " + name);
  auto& b = bus();
  auto list = b.byName.find(name);
  if (list == b.byName.end()) return;
  // A copy of the registrations of this moment: listeners may change the bus.
  std::vector<std::shared_ptr<Registration>> targets = list->second;
  qv::QvEvent event{name, std::move(payload)};
  for (auto& reg : targets) {
    if (reg->removed) continue;
    auto listener = reg->listener;
    // An empty std::function would throw std::bad_function_call when called, so it is passed over,
    // though listenerCount still counts it.
    if (*listener) (*listener)(event);
  }
}

int listenerCount(const std::string& name) {
  auto& b = bus();
  auto list = b.byName.find(name);
  return list == b.byName.end() ? 0 : static_cast<int>(list->second.size());
}

}  // namespace uifunc
