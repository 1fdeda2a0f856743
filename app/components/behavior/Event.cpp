#include "app/components/behavior/Event.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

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
  return {"addEventListener",        "removeEventListener", "dispatchEvent", "removeAllEventListenersForEvent",
          "removeAllEventListeners", "addEventListenerOnce"};
}

void Event::onBind_() {
  retireAll(listeners_);
  listenersOnce_.clear();
  listenerHandleIndex_ = 0;
}

void Event::onUnbind_() { retireAll(listeners_); }

namespace {

// Whether `upper` (upper-cased already) is `name` upper-cased; spares the
// dispatch an upper-cased copy of every name it looks up.
bool sameUpper(const std::string& upper, std::string_view name) {
  if (upper.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (upperAscii(name[i]) != upper[i]) return false;
  return true;
}

// Byte equality of two texts of `n` bytes, in word-sized loads: the names
// are short, and a call to memcmp costs more than comparing them.
template <class Word>
Word load(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

bool sameBytes(const char* a, const char* b, std::size_t n) {
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 <= n; i += 8)
      if (load<std::uint64_t>(a + i) != load<std::uint64_t>(b + i)) return false;
    return load<std::uint64_t>(a + n - 8) == load<std::uint64_t>(b + n - 8);
  }
  if (n >= 4)
    return load<std::uint32_t>(a) == load<std::uint32_t>(b) &&
           load<std::uint32_t>(a + n - 4) == load<std::uint32_t>(b + n - 4);
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

bool sameSpelling(const std::string& spelled, std::string_view name) {
  return spelled.size() == name.size() && sameBytes(spelled.data(), name.data(), name.size());
}

std::uint32_t byteAt(std::string_view name, std::size_t i) { return static_cast<unsigned char>(upperAscii(name[i])); }

// Where a key starts its probe in a table of 2^(32 - shift) places: the top
// bits of a multiplicative hash.
std::size_t home(std::uint32_t key, int shift) { return static_cast<std::size_t>((key * 0x9E3779B1u) >> shift); }

template <class Map>
auto findIn(Map& map, std::string_view name, std::uint32_t key) -> decltype(&map.slots[0]) {
  const std::size_t size = map.table.size();
  if (size == 0) return nullptr;
  for (std::size_t i = home(key, map.shift);; i = (i + 1) & (size - 1)) {
    const auto place = map.table[i];
    if (place.slot < 0) return nullptr;
    if (place.key != key) continue;
    auto& slot = map.slots[static_cast<std::size_t>(place.slot)];
    if (sameSpelling(slot.spelled, name) || sameUpper(slot.upper, name)) return &slot;
  }
}

// A cheap digest of a name in any case (equal names have equal keys): the
// length, the first, middle and last letters. The game's names of one host
// nearly always differ in one of them; the name itself decides.
std::uint32_t nameKey(std::string_view name) {
  const std::size_t n = name.size();
  if (n == 0) return 0;
  return static_cast<std::uint32_t>(n & 0xff) | byteAt(name, 0) << 8 | byteAt(name, n / 2) << 16 |
         byteAt(name, n - 1) << 24;
}

}  // namespace

void Event::ListenerMap::reindex() {
  std::size_t size = 16;
  shift = 28;
  while (size < 4 * slots.size()) {
    size *= 2;
    --shift;
  }
  table.assign(size, Place{0, -1});
  for (std::size_t s = 0; s < slots.size(); ++s) {
    std::size_t i = home(slots[s].key, shift);
    while (table[i].slot >= 0) i = (i + 1) & (size - 1);
    table[i] = Place{slots[s].key, static_cast<int>(s)};
  }
}

Event::Slot* Event::find(ListenerMap& map, std::string_view name, std::uint32_t key) { return findIn(map, name, key); }

const Event::Slot* Event::find(const ListenerMap& map, std::string_view name, std::uint32_t key) {
  return findIn(map, name, key);
}

void Event::retire(EntryPtr entry) {
  entry->removed = true;
  if (dispatchDepth_ > 0) graveyard_.push_back(std::move(entry));
}

void Event::retireAll(ListenerMap& map) {
  ListenerMap old = std::exchange(map, ListenerMap{});
  for (auto& slot : old.slots)
    for (auto& entry : slot.entries) retire(std::move(entry));
}

std::string Event::add(ListenerMap& map, const std::string& name, qv::QvListener listener) {
  const int id = ++listenerHandleIndex_;
  std::string handle = fmt::format("HANDLE_{}", id);
  const std::uint32_t key = nameKey(name);
  Slot* slot = find(map, name, key);
  if (!slot) {
    map.slots.push_back(Slot{key, upperName(name), name, {}});
    map.reindex();
    slot = &map.slots.back();
  }
  slot->entries.push_back(std::make_unique<Entry>(Entry{id, handle, std::move(listener)}));
  return handle;
}

std::string Event::addEventListener(const std::string& name, qv::QvListener listener) {
  return add(listeners_, name, std::move(listener));
}

std::string Event::addEventListenerOnce(const std::string& name, qv::QvListener listener) {
  return add(listenersOnce_, name, std::move(listener));
}

void Event::removeEventListener(const std::string& name, const std::string& handle) {
  Slot* slot = find(listeners_, name, nameKey(name));
  if (!slot) return;
  auto& entries = slot->entries;
  auto it = std::find_if(entries.begin(), entries.end(), [&](const EntryPtr& e) { return e->handle == handle; });
  if (it == entries.end()) return;
  EntryPtr entry = std::move(*it);
  entries.erase(it);
  retire(std::move(entry));
}

void Event::removeAllEventListenersForEvent(const std::string& name) {
  const std::uint32_t key = nameKey(name);
  ListenerMap dropped;
  auto& slots = listeners_.slots;
  for (auto it = slots.begin(); it != slots.end();) {
    if (it->key == key && sameUpper(it->upper, name)) {
      dropped.slots.push_back(std::move(*it));
      it = slots.erase(it);
    } else {
      ++it;
    }
  }
  if (dropped.slots.empty()) return;
  listeners_.reindex();
  retireAll(dropped);
}

void Event::removeAllEventListeners() { retireAll(listeners_); }

void Event::dispatchEventPayload(std::string_view name, std::any data) {
  const std::uint32_t key = nameKey(name);
  Slot* slot = find(listeners_, name, key);
  if (!slot) {
    if (qv::log::enabled(qv::log::kWarn))
      qv::log::warn(fmt::format("EventComponent -- event listeners {} not found", upperName(name)));
    const Slot* once = find(listenersOnce_, name, key);
    if (once && !once->entries.empty()) dispatchOnce(qv::QvEvent{upperName(name), std::move(data)}, key);
    return;
  }
  // The caller's name may belong to something a listener changes, and the
  // slot moves when a listener adds a name: from here on, only the event's
  // own copy of the name and the entries taken now are used.
  const qv::QvEvent event{slot->upper, std::move(data)};
  // Removed entries outlive every dispatch that may still hold them.
  struct Depth {
    Event& self;
    explicit Depth(Event& e) : self(e) { ++self.dispatchDepth_; }
    ~Depth() {
      if (--self.dispatchDepth_ == 0 && !self.graveyard_.empty()) {
        std::vector<EntryPtr> dead;
        dead.swap(self.graveyard_);
      }
    }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
  } depth(*this);
  // The listeners of this moment: one added during the dispatch is not
  // called by it. Most names have a few, which fit on the stack.
  constexpr std::size_t kInline = 8;
  Entry* inlineEntries[kInline];
  std::vector<Entry*> heapEntries;
  const std::size_t count = slot->entries.size();
  Entry** calling = inlineEntries;
  if (count > kInline) {
    heapEntries.resize(count);
    calling = heapEntries.data();
  }
  for (std::size_t i = 0; i < count; ++i) calling[i] = slot->entries[i].get();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *calling[i];
    if (!entry.removed && entry.listener) entry.listener(event);
  }
  dispatchOnce(event, key);
}

void Event::dispatchOnce(const qv::QvEvent& event, std::uint32_t key) {
  if (listenersOnce_.slots.empty()) return;
  Slot* once = find(listenersOnce_, event.name, key);
  if (!once || once->entries.empty()) return;
  std::vector<EntryPtr> calling = std::move(once->entries);
  once->entries.clear();
  // Once-listeners added while these run are dropped with them.
  for (auto& e : calling)
    if (e->listener) e->listener(event);
  if (Slot* after = find(listenersOnce_, event.name, key)) after->entries.clear();
}

bool Event::hasListeners(std::string_view name) const {
  if (listeners_.slots.empty() && listenersOnce_.slots.empty()) return false;
  const std::uint32_t key = nameKey(name);
  const Slot* slot = find(listeners_, name, key);
  if (slot && !slot->entries.empty()) return true;
  const Slot* once = find(listenersOnce_, name, key);
  return once && !once->entries.empty();
}

int Event::listenerCount(const std::string& name) const {
  const Slot* slot = find(listeners_, name, nameKey(name));
  return slot ? static_cast<int>(slot->entries.size()) : 0;
}

int Event::onceListenerCount(const std::string& name) const {
  const Slot* slot = find(listenersOnce_, name, nameKey(name));
  return slot ? static_cast<int>(slot->entries.size()) : 0;
}

}  // namespace components

QV_REGISTER_COMPONENT(components::Event)
