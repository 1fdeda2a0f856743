#pragma once
// The event component ("components.behavior.Event"): named events on one
// host. Names are upper-cased on every call, so "onCheckinStateChanged" and
// "ONCHECKINSTATECHANGED" are one event (the global bus, by contrast, matches
// names exactly). Handles are the texts "HANDLE_1", "HANDLE_2", ... counted
// per component from its binding, shared by both kinds of listeners.
//
// Through the typed accessor:
//   auto* events = host.component<components::Event>();
//   std::string h = events->addEventListener("onFoo", [](const qv::QvEvent& e) { ... });
//   events->dispatchEvent("onFoo", nlohmann::json{{"itemid", 101003001}, {"dnum", 5}});
// The same operations are exported onto the host's table of members.

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/components/Component.h"
#include "app/utilities/QvEvent.h"

namespace components {

class Event : public Component {
 public:
  static constexpr const char* kName = "components.behavior.Event";

  Event();

  // Stores the listener under the upper-cased name; gives its handle.
  std::string addEventListener(const std::string& name, qv::QvListener listener);
  // The same among the once-listeners, which the next dispatch of the name
  // calls and then drops.
  std::string addEventListenerOnce(const std::string& name, qv::QvListener listener);
  // Removes the first regular listener of the name whose handle equals the
  // argument (once-listeners are not searched). A std::function has no
  // identity in C++, so listeners are removed by their handle.
  void removeEventListener(const std::string& name, const std::string& handle);
  // Drops every regular listener of the name.
  void removeAllEventListenersForEvent(const std::string& name);
  // Drops every regular listener of every name; once-listeners stay.
  void removeAllEventListeners();

  // Calls every regular listener of the upper-cased name with an event whose
  // _usedata holds the data, then every once-listener of the name, which are
  // then dropped. With no regular listener map for the name it logs the
  // warning "EventComponent -- event listeners %s not found" and goes on.
  // A listener added during a dispatch is not called by it; one removed
  // during a dispatch (itself too) is not called from then on. Listeners may
  // dispatch events of their own.
  void dispatchEventPayload(std::string_view name, std::any data);
  void dispatchEvent(std::string_view name) { dispatchEventPayload(name, std::any()); }
  template <class T>
  void dispatchEvent(std::string_view name, T&& data) {
    dispatchEventPayload(name, qv::toPayload(std::forward<T>(data)));
  }

  // True when the name has a regular or a once-listener.
  bool hasListeners(std::string_view name) const;
  // False only when no name has ever had a listener since the binding (or
  // the last removal of all names): then no dispatch reaches anything.
  bool mayHaveListeners() const { return !listeners_.slots.empty() || !listenersOnce_.slots.empty(); }

  // Number of regular (and once) listeners of a name, for tests.
  int listenerCount(const std::string& name) const;
  int onceListenerCount(const std::string& name) const;

 protected:
  std::vector<std::string> _exportedMethods() override;
  void onBind_() override;
  void onUnbind_() override;

 private:
  struct Entry {
    int id;  // the number of its handle
    std::string handle;
    qv::QvListener listener;
    // Set when the listener is removed: a dispatch that still holds the
    // entry skips it.
    bool removed = false;
  };
  // Entries stay where they are while their list grows or shrinks, so a
  // running dispatch may hold them by plain pointer.
  using EntryPtr = std::unique_ptr<Entry>;
  struct Slot {
    std::uint32_t key;    // a digest of the name in any case, tried before the name
    std::string upper;    // the upper-cased name
    std::string spelled;  // the name as first added, which callers mostly repeat
    std::vector<EntryPtr> entries;
  };
  // The slots of one kind of listeners, in the order their names came, and
  // an open-addressing table of keys and slot numbers (slot -1: free), at
  // most a quarter full and rebuilt whenever slots come or go, so a lookup
  // mostly finds its slot, or a free place, at the first try.
  struct Place {
    std::uint32_t key;
    int slot;
  };
  struct ListenerMap {
    std::vector<Slot> slots;
    std::vector<Place> table;
    int shift = 32;  // 32 - log2 of the table's size
    void reindex();
    void clear() {
      slots.clear();
      table.clear();
    }
  };

  // The slot of a name in any case; `key` is the name's digest.
  static Slot* find(ListenerMap& map, std::string_view name, std::uint32_t key);
  static const Slot* find(const ListenerMap& map, std::string_view name, std::uint32_t key);
  std::string add(ListenerMap& map, const std::string& name, qv::QvListener listener);
  // Marks a removed entry and, while a dispatch runs, keeps it alive until
  // the outermost dispatch has finished.
  void retire(EntryPtr entry);
  void retireAll(ListenerMap& map);
  // The once-listeners' half of a dispatch.
  void dispatchOnce(const qv::QvEvent& event, std::uint32_t key);

  ListenerMap listeners_;
  ListenerMap listenersOnce_;
  int listenerHandleIndex_ = 0;
  // Dispatches running now (listeners may dispatch in turn), and the entries
  // removed meanwhile, freed when the count is back to zero.
  int dispatchDepth_ = 0;
  std::vector<EntryPtr> graveyard_;
};

// Upper-cases an ASCII name the way the event component does.
std::string upperName(std::string_view name);

}  // namespace components
