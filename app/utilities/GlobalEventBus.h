#pragma once
// The global event bus: the three bus operations of uifunc.
//
// Components, screens, managers and native bridges that hold no reference to
// one another exchange named events here. Names are matched exactly and
// case-sensitively (unlike a host's event component, which upper-cases them).
// Delivery is synchronous: every listener of the name is called before
// dispatchEvent returns, lower priority values first and, at equal priority, in
// the order of registration. A listener may dispatch, add or remove listeners;
// a nested dispatch runs to its end before the outer one goes on. A listener
// added during a dispatch is not called by that dispatch; one removed during
// it is not called afterwards.
//
// A registration lasts until removeListener is called with its handle; the bus
// never ends one because the registering object went away, so owners remove
// their handles when they leave (views in onExit or through pluginEvent).

#include <cstdint>
#include <string>
#include <utility>

#include "app/utilities/QvEvent.h"

namespace uifunc {

// The record of one registration; 0 is never a valid handle.
using ListenerHandle = std::uint64_t;

ListenerHandle addListener(const std::string& name, qv::QvListener listener, int priority = 1);
// Removes that registration; an unknown or already removed handle does nothing.
void removeListener(ListenerHandle handle);

// Sends the event with _usedata empty.
void dispatchEvent(const std::string& name);
// Sends the event with the payload in _usedata (see qv::toPayload).
void dispatchEventPayload(const std::string& name, std::any payload);
template <class T>
void dispatchEvent(const std::string& name, T&& data) {
  dispatchEventPayload(name, qv::toPayload(std::forward<T>(data)));
}

// Number of live registrations for a name (for tests and diagnostics).
int listenerCount(const std::string& name);

}  // namespace uifunc
