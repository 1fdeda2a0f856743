#include "app/components/behavior/Event.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "app/utilities/qvLog.h"

namespace components {

namespace {
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string upperName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = upperAscii(c);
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
  ++listenerEdits_;
  listeners_.clear();
  listenersOnce_.clear();
  listenerHandleIndex_ = 0;
}

void Event::onUnbind_() {
  ++listenerEdits_;
  listeners_.clear();
}

namespace {

// Whether `upper` (upper-cased already) is `name` upper-cased; spares the
// dispatch an upper-cased copy of every name it looks up.
bool sameUpper(const std::string& upper, std::string_view name) {
  if (upper.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (upperAscii(name[i]) != upper[i]) return false;
  return true;
}

}  // namespace

std::vector<Event::Entry>* Event::find(ListenerMap& map, std::string_view name) {
  for (auto& [upper, entries] : map)
    if (sameUpper(upper, name)) return &entries;
  return nullptr;
}

const std::vector<Event::Entry>* Event::find(const ListenerMap& map, std::string_view name) {
  for (const auto& [upper, entries] : map)
    if (sameUpper(upper, name)) return &entries;
  return nullptr;
}

std::string Event::add(ListenerMap& map, const std::string& name, qv::QvListener listener) {
  const int id = ++listenerHandleIndex_;
  if (&map == &listeners_) ++listenerEdits_;
  std::string handle = fmt::format("HANDLE_{}", id);
  auto* entries = find(map, name);
  if (!entries) {
    map.emplace_back(upperName(name), std::vector<Entry>());
    entries = &map.back().second;
  }
  entries->push_back(Entry{id, handle, std::move(listener)});
  return handle;
}

std::string Event::addEventListener(const std::string& name, qv::QvListener listener) {
  return add(listeners_, name, std::move(listener));
}

std::string Event::addEventListenerOnce(const std::string& name, qv::QvListener listener) {
  return add(listenersOnce_, name, std::move(listener));
}

void Event::removeEventListener(const std::string& name, const std::string& handle) {
  if (auto* entries = find(listeners_, name)) {
    auto it = std::find_if(entries->begin(), entries->end(), [&](const Entry& e) { return e.handle == handle; });
    if (it != entries->end()) {
      ++listenerEdits_;
      entries->erase(it);
    }
  }
}

void Event::removeAllEventListenersForEvent(const std::string& name) {
  ++listenerEdits_;
  std::erase_if(listeners_, [&](const auto& pair) { return sameUpper(pair.first, name); });
}

void Event::removeAllEventListeners() {
  ++listenerEdits_;
  listeners_.clear();
}

void Event::dispatchEventPayload(const std::string& nameArg, std::any data) {
  // The caller's name may belong to something a listener changes: once
  // listeners have run, lookups use the event's own copy.
  std::string_view name = nameArg;
  if (auto* entries = find(listeners_, name)) {
    qv::QvEvent event{upperName(nameArg), data};
    // Handles of this moment: a listener may remove listeners (itself too);
    // one added during the dispatch is not called by it. Most names have a
    // few listeners, whose numbers fit on the stack.
    constexpr std::size_t kInline = 8;
    int inlineIds[kInline];
    std::vector<int> heapIds;
    const std::size_t count = entries->size();
    int* ids = inlineIds;
    if (count > kInline) {
      heapIds.resize(count);
      ids = heapIds.data();
    }
    for (std::size_t i = 0; i < count; ++i) ids[i] = (*entries)[i].id;
    // While no listener changes the listeners, the list stands as it was and
    // entry i is listener i; after a change it is looked up again.
    unsigned edits = listenerEdits_;
    bool changed = false;
    for (std::size_t i = 0; i < count; ++i) {
      if (listenerEdits_ != edits) {
        edits = listenerEdits_;
        changed = true;
        entries = find(listeners_, event.name);
        if (!entries) break;
      }
      const Entry* entry = nullptr;
      if (!changed) {
        entry = &(*entries)[i];
      } else {
        auto it = std::find_if(entries->begin(), entries->end(), [id = ids[i]](const Entry& e) { return e.id == id; });
        if (it == entries->end()) continue;
        entry = &*it;
      }
      qv::QvListener listener = entry->listener;  // the listener may remove itself
      if (listener) listener(event);
    }
    dispatchOnce(event.name, std::move(data));
    return;
  }
  if (qv::log::enabled(qv::log::kWarn))
    qv::log::warn(fmt::format("EventComponent -- event listeners {} not found", upperName(nameArg)));
  dispatchOnce(name, std::move(data));
}

void Event::dispatchOnce(std::string_view name, std::any data) {
  auto* once = find(listenersOnce_, name);
  if (!once || once->empty()) return;
  qv::QvEvent event{upperName(name), std::move(data)};
  std::vector<Entry> calling = std::move(*once);
  once->clear();
  // Once-listeners added while these run are dropped with them.
  for (auto& e : calling)
    if (e.listener) e.listener(event);
  if (auto* after = find(listenersOnce_, event.name)) after->clear();
}

bool Event::hasListeners(std::string_view name) const {
  const auto* entries = find(listeners_, name);
  if (entries && !entries->empty()) return true;
  const auto* once = find(listenersOnce_, name);
  return once && !once->empty();
}

int Event::listenerCount(const std::string& name) const {
  const auto* entries = find(listeners_, name);
  return entries ? static_cast<int>(entries->size()) : 0;
}

int Event::onceListenerCount(const std::string& name) const {
  const auto* entries = find(listenersOnce_, name);
  return entries ? static_cast<int>(entries->size()) : 0;
}

}  // namespace components

QV_REGISTER_COMPONENT(components::Event)
