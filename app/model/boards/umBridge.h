#pragma once
// The event batcher between a tap-mode model and its board view.
//
// The scene listens to every model event it follows with onEventArrived,
// registers one handler per event name and names the event that closes a
// step ("onBatchDone") with setBatchDoneEvent. The events of one step are
// held until the step's closing event has arrived and every event of the
// previous step has been reported done (onEventDone, once per event, when its
// animation has ended); then they are handed to their handlers together, in
// the order they came. Pending events without a closing event among them are
// released at once when the previous batch ends.
//
// An event's name is the one the model emitted, read from its payload
// (TileEvent::name). An event whose name has no handler is logged and counts
// as done at once, so it never holds its batch open.
//
// A report of done made inside a handler can start the next batch before the
// handler returns.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/utilities/Mutong.h"
#include "app/utilities/Queue.h"
#include "app/utilities/QvEvent.h"

class umBridge : public std::enable_shared_from_this<umBridge> {
 public:
  using EventPtr = Mutong::EventPtr;
  using Handler = std::function<void(const EventPtr& event)>;

  static std::shared_ptr<umBridge> create();
  umBridge();

  // A name and a handler are required (qv::AssertionError); registering a
  // name again replaces its handler.
  void registerHandler(const std::string& name, Handler handler);
  // The name must be registered (qv::AssertionError).
  void setBatchDoneEvent(const std::string& name);
  // The listener the scene gives the model for every event it follows.
  void onEventArrived(const qv::QvEvent& event);
  // A listener that forwards to onEventArrived while the bridge lives.
  qv::QvListener listener();
  // Called by a handler when the event's work has finished.
  void onEventDone(const EventPtr& event);
  // Forgets the in-flight set (without "onEmpty") and drops every pending
  // event. A late report of an event that was in flight still releases what
  // is pending.
  void clear();

  // The event's name as the model emitted it; empty when the payload has none.
  static const std::string& eventName(const qv::QvEvent& event);

  int pendingCount() const { return static_cast<int>(queue.size()); }
  int inFlightCount() const { return mutong.size(); }
  const std::optional<std::string>& batchDoneEvent() const { return batchDoneEvent_; }

 private:
  void tryReleaseBatch();

  // Held by shared pointers so a handler that registers another while it
  // runs stays alive, without copying it for every event.
  std::map<std::string, std::shared_ptr<const Handler>, std::less<>> map;
  std::optional<std::string> batchDoneEvent_;
  Queue<EventPtr> queue;
  Mutong mutong;
};
