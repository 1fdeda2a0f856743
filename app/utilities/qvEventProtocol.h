#pragma once
// Listeners by event name for any object that derives from it. Names are
// upper-cased; handles are "HANDLE_1", "HANDLE_2", ... counted per object. A
// dispatch calls each listener of the name with an event carrying the data in
// _usedata; a listener answers kStop to end the dispatch there and kRemove to
// be removed. A name nobody listens to is dispatched to nobody.

#include <any>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/utilities/QvEvent.h"

class qvEventProtocol {
 public:
  enum Reply { kContinue, kStop, kRemove };
  using Listener = std::function<Reply(const qv::QvEvent&)>;

  virtual ~qvEventProtocol() = default;

  std::string addEventListener(const std::string& name, Listener listener);
  void dispatchEventPayload(const std::string& name, std::any data);
  template <class T>
  void dispatchEvent(const std::string& name, T&& data) {
    dispatchEventPayload(name, qv::toPayload(std::forward<T>(data)));
  }
  void dispatchEvent(const std::string& name) { dispatchEventPayload(name, std::any()); }
  // Removes the listener of that handle (listeners have no identity in C++).
  void removeEventListener(const std::string& name, const std::string& handle);
  void removeAllEventListenersForEvent(const std::string& name);
  void removeAllEventListeners() { listeners_.clear(); }
  int listenerCount(const std::string& name) const;

 private:
  std::map<std::string, std::vector<std::pair<std::string, Listener>>> listeners_;
  int nextHandle_ = 0;
};
