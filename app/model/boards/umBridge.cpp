#include "app/model/boards/umBridge.h"

#include <vector>

#include "app/model/boards/TileEvent.h"
#include "app/utilities/AssertionError.h"
#include "app/utilities/qvLog.h"

std::shared_ptr<umBridge> umBridge::create() { return std::make_shared<umBridge>(); }

umBridge::umBridge() {
  // The bridge owns the set, so the listener never outlives the bridge.
  mutong.addEventListener("onEmpty", [this](const qv::QvEvent&) { tryReleaseBatch(); });
}

void umBridge::registerHandler(const std::string& name, Handler handler) {
  if (name.empty()) throw qv::AssertionError("umBridge:register() - name is required");
  if (!handler) throw qv::AssertionError("umBridge:register() - handler is required");
  map[name] = std::make_shared<const Handler>(std::move(handler));
}

void umBridge::setBatchDoneEvent(const std::string& name) {
  if (!map.count(name)) throw qv::AssertionError("umBridge:setBatchDoneEvent() - no handler for " + name);
  batchDoneEvent_ = name;
}

const std::string& umBridge::eventName(const qv::QvEvent& event) {
  static const std::string none;
  if (const TileEvent* payload = TileEvent::of(event)) return payload->name;
  return none;
}

qv::QvListener umBridge::listener() {
  std::weak_ptr<umBridge> self = weak_from_this();
  return [self](const qv::QvEvent& e) {
    if (auto bridge = self.lock()) bridge->onEventArrived(e);
  };
}

void umBridge::onEventArrived(const qv::QvEvent& event) {
  if (!batchDoneEvent_) {
    qv::log::error("Plese setBatchDoneEvent first");
    return;
  }
  auto held = std::make_shared<const qv::QvEvent>(event);  // the bridge's reference
  const bool closesStep = eventName(*held) == *batchDoneEvent_;
  queue.push(std::move(held));
  if (closesStep) tryReleaseBatch();
}

void umBridge::tryReleaseBatch() {
  if (!mutong.empty() || queue.isEmpty()) return;
  qv::log::debug("Previous batch has done, begin new batch");
  std::vector<EventPtr> batch;
  batch.reserve(static_cast<std::size_t>(queue.size()));
  while (auto next = queue.pop()) {
    EventPtr e = std::move(*next);
    mutong.gen(e);
    const bool last = batchDoneEvent_ && eventName(*e) == *batchDoneEvent_;
    batch.push_back(std::move(e));
    if (last) break;
  }
  // Every event is in flight before the first is handed out, so a batch
  // cannot end before its last event has been handed out.
  for (const EventPtr& e : batch) {
    const std::string& name = eventName(*e);
    auto it = map.find(name);
    if (it == map.end()) {
      qv::log::warn("Handler not found for event " + name);
      onEventDone(e);  // nothing will report it: done at once
      continue;
    }
    std::shared_ptr<const Handler> handler = it->second;
    (*handler)(e);
  }
}

void umBridge::onEventDone(const EventPtr& event) {
  if (!event) throw qv::AssertionError("umBridge:onEventDone() - event is required");
  mutong.remove(event);  // "onEmpty" starts the next batch from here
}

void umBridge::clear() {
  mutong.forceClear();
  queue.clear();
}
