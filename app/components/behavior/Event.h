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
  void dispatchEventPayload(const std::string& name, std::any data);
  void dispatchEvent(const std::string& name) { dispatchEventPayload(name, std::any()); }
  template <class T>
  void dispatchEvent(const std::string& name, T&& data) {
    dispatchEventPayload(name, qv::toPayload(std::forward<T>(data)));
  }

  // True when the name has a regular or a once-listener.
  bool hasListeners(std::string_view name) const;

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
  };
  using ListenerMap = std::vector<std::pair<std::string, std::vector<Entry>>>;

  // The entries of a name in any case (the map holds upper-cased names).
  static std::vector<Entry>* find(ListenerMap& map, std::string_view name);
  static const std::vector<Entry>* find(const ListenerMap& map, std::string_view name);
  std::string add(ListenerMap& map, const std::string& name, qv::QvListener listener);
  // The once-listeners' half of a dispatch.
  void dispatchOnce(std::string_view name, std::any data);

  ListenerMap listeners_;
  ListenerMap listenersOnce_;
  int listenerHandleIndex_ = 0;
  // Counts changes to the regular listeners, so a dispatch knows when a
  // listener it called has added or removed some.
  unsigned listenerEdits_ = 0;
};

// Upper-cases an ASCII name the way the event component does.
std::string upperName(std::string_view name);

}  // namespace components
