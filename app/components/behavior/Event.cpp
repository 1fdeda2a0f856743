#include "app/components/behavior/Event.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "app/utilities/qvLog.h"

namespace components {

std::string upperName(const std::string& name) {
  std::string upper = name;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

Event::Event() {
  defineMethod("addEventListener", this, &Event::addEventListener);
  defineMethod("removeEventListener", this, &Event::removeEventListener);
  defineMethod("dispatchEvent", [this](qv::MethodArgs& args) -> std::any {
    std::string name = args.empty() ? std::string() : qv::detail::takeArg<std::string>(args, 0);
    dispatchEventPayload(name, args.size() > 1 ? args[1] : std::any());
    return {};
  });
  defineMethod("removeAllEventListenersForEvent", this, &Event::removeAllEventListenersForEvent);
  defineMethod("removeAllEventListeners", this, &Event::removeAllEventListeners);
  defineMethod("addEventListenerOnce", this, &Event::addEventListenerOnce);
}

std::vector<std::string> Event::_exportedMethods() {
  return {"addEventListener",          "removeEventListener",     "dispatchEvent",
          "removeAllEventListenersForEvent", "removeAllEventListeners", "addEventListenerOnce"};
}

void Event::onBind_() {
  listeners_.clear();
  listenersOnce_.clear();
  listenerHandleIndex_ = 0;
}

void Event::onUnbind_() { listeners_.clear(); }

std::vector<Event::Entry>* Event::find(ListenerMap& map, const std::string& upper) {
  for (auto& [name, entries] : map)
    if (name == upper) return &entries;
  return nullptr;
}

const std::vector<Event::Entry>* Event::find(const ListenerMap& map, const std::string& upper) {
  for (const auto& [name, entries] : map)
    if (name == upper) return &entries;
  return nullptr;
}

std::string Event::nextHandle() { return fmt::format("HANDLE_{}", ++listenerHandleIndex_); }

std::string Event::add(ListenerMap& map, const std::string& name, qv::QvListener listener) {
  std::string upper = upperName(name);
  std::string handle = nextHandle();
  auto* entries = find(map, upper);
  if (!entries) {
    map.emplace_back(upper, std::vector<Entry>());
    entries = &map.back().second;
  }
  entries->push_back(Entry{handle, std::move(listener)});
  return handle;
}

std::string Event::addEventListener(const std::string& name, qv::QvListener listener) {
  return add(listeners_, name, std::move(listener));
}

std::string Event::addEventListenerOnce(const std::string& name, qv::QvListener listener) {
  return add(listenersOnce_, name, std::move(listener));
}

void Event::removeEventListener(const std::string& name, const std::string& handle) {
  if (auto* entries = find(listeners_, upperName(name))) {
    auto it = std::find_if(entries->begin(), entries->end(), [&](const Entry& e) { return e.handle == handle; });
    if (it != entries->end()) entries->erase(it);
  }
}

void Event::removeAllEventListenersForEvent(const std::string& name) {
  const std::string upper = upperName(name);
  std::erase_if(listeners_, [&](const auto& pair) { return pair.first == upper; });
}

void Event::removeAllEventListeners() { listeners_.clear(); }

void Event::dispatchEventPayload(const std::string& name, std::any data) {
  const std::string upper = upperName(name);
  if (const auto* entries = find(listeners_, upper)) {
    qv::QvEvent event{upper, data};
    // Handles of this moment: a listener may remove listeners (itself too);
    // one added during the dispatch is not called by it.
    std::vector<std::string> handles;
    handles.reserve(entries->size());
    for (const auto& e : *entries) handles.push_back(e.handle);
    for (const auto& handle : handles) {
      auto* now = find(listeners_, upper);
      if (!now) break;
      auto it = std::find_if(now->begin(), now->end(), [&](const Entry& e) { return e.handle == handle; });
      if (it == now->end()) continue;
      qv::QvListener listener = it->listener;  // the listener may remove itself
      if (listener) listener(event);
    }
  } else {
    if (qv::log::enabled(qv::log::kWarn))
      qv::log::warn(fmt::format("EventComponent -- event listeners {} not found", upper));
  }
  auto* once = find(listenersOnce_, upper);
  if (once && !once->empty()) {
    qv::QvEvent event{upper, std::move(data)};
    std::vector<Entry> calling = std::move(*once);
    once->clear();
    // Once-listeners added while these run are dropped with them.
    for (auto& e : calling)
      if (e.listener) e.listener(event);
    if (auto* after = find(listenersOnce_, upper)) after->clear();
  }
}

int Event::listenerCount(const std::string& name) const {
  const auto* entries = find(listeners_, upperName(name));
  return entries ? static_cast<int>(entries->size()) : 0;
}

int Event::onceListenerCount(const std::string& name) const {
  const auto* entries = find(listenersOnce_, upperName(name));
  return entries ? static_cast<int>(entries->size()) : 0;
}

}  // namespace components

QV_REGISTER_COMPONENT(components::Event)
